// Disc chapters on VLC's Lua interface (VLC 3): VLC silently plays a disc from
// its beginning when the chapter asked for is not there, so the engine asks
// where VLC plays; and an (S)VCD track, whose length VLC misreports, is
// sought by percent of a length estimated from VLC's time and position.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/decoder.h"
#include "support/enginefixture.h"
#include "vlc/quote.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlcstatus.h"

namespace
{
const TsClock tenthSeconds{100, 2700000};

eString placeJson(int title, int chapter)
{
	return eString::format("{\"state\":\"playing\",\"information\":{\"title\":%d,\"titles\":[0,1],\"chapter\":%d,"
						   "\"chapters\":[0,1,2,3]}}",
		title, chapter);
}

eString statusXml(int time, const char *position)
{
	return eString::format("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><apiversion>3</apiversion>"
						   "<time>%d</time><length>1625</length><position>%s</position><state>playing</state></root>",
		time, position);
}

class DiscChapterTest : public EngineFixture
{
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		host.writeFile("/var/tuxbox/config/quelt.xml",
			eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\" "
							"user=\"\" pass=\"quelt\" api=\"lua\"/>"
							"<config name=\"set1\" startdir=\"/films\" cddrive=\"/dev/sr0\"/></vlc>",
				vlc.webPort(), vlc.streamPort()));
		engine->control("start", "nofile", 1);
		ASSERT_TRUE(activeVlcDialect().takesInputOptions());
		host.writeFile("/dev/pvr", "");
		vlc.setStreamRate(4 * 1000 * 1000);
		vlc.setStreamSource([] { return std::make_unique<EndlessStream>(0x64, 0xC8, tenthSeconds); });
		vlc.clearRequests();
		Decoder::clearHistory();
	}
	void TearDown() override
	{
		if (engine->stream())
			engine->control("stop", "nofile", 1);
		EngineFixture::TearDown();
		setActiveVlcDialect(classicDialect());
	}

	// The start of chapter n as the main window asks for it: the address in
	// VLC 3's form, quoted.
	void startChapter(VlcDialect::Disc disc, int n, int minutes = 0)
	{
		eString address = luaDialect().discChapterAddress(disc, "/dev/sr0", n, false);
		if (minutes > 0)
			engine->control("start3", quoteUrl(address), minutes);
		else
			engine->control("start2", quoteUrl(address), 0);
	}

	// The commands VLC got, each cut at its first parameter's end.
	std::vector<eString> commands()
	{
		std::vector<eString> out;
		for (const eString &target : vlc.targets(VlcDouble::Port::web))
		{
			size_t at = target.find("command=");
			if (at == eString::npos)
			{
				out.push_back(target);
				continue;
			}
			eString command = target.mid(at + 8);
			out.push_back(command.left(command.find('&')));
		}
		return out;
	}
	eString seekValue()
	{
		for (const eString &target : vlc.targets(VlcDouble::Port::web))
			if (target.find("command=seek") != eString::npos)
				return target.mid(target.find("val=") + 4);
		return eString();
	}
};

TEST_F(DiscChapterTest, AChapterTheDiscLacksStopsVlcAfterOneStartAndIsNamed)
{
	using Disc = VlcDialect::Disc;
	const struct
	{
		Disc disc;
		int n;
		int title, chapter;
	} cases[] = {
		{Disc::dvd, 9, 0, 0},  // VLC plays title 1 from its start instead
		{Disc::svcd, 4, 0, 0}, // the first track instead of the fourth
	};
	size_t connections = vlc.connections(VlcDouble::Port::stream);
	for (const auto &c : cases)
	{
		vlc.setStatusJson(placeJson(c.title, c.chapter));
		vlc.clearRequests();
		Decoder::clearHistory();
		startChapter(c.disc, c.n);
		EXPECT_EQ(STATUS_IDLE, engine->status.load());
		EXPECT_EQ(c.n, engine->takeMissingChapter());
		EXPECT_EQ(0, engine->takeMissingChapter()) << "told once";
		EXPECT_EQ((std::vector<eString>{"pl_stop", "pl_empty", "in_play", "/requests/status.json", "pl_stop",
					  "pl_empty", "pl_empty"}),
			commands())
			<< "one start, then VLC stops as on a stop during a start";
		EXPECT_EQ(connections + 1, vlc.connections(VlcDouble::Port::stream));
		for (const std::string &call : Decoder::history())
			EXPECT_NE(0u, call.rfind("Set", 0)) << "the decoder never got the wrong chapter";
		expectCollected();
		connections = vlc.connections(VlcDouble::Port::stream);
	}
}

TEST_F(DiscChapterTest, TheChapterAskedForOrOnePastItPlays)
{
	using Disc = VlcDialect::Disc;
	const struct
	{
		Disc disc;
		int n;
		eString json;
	} cases[] = {
		{Disc::dvd, 3, placeJson(0, 2)},
		{Disc::dvd, 3, placeJson(0, 3)}, // VLC went on into chapter 4 while the buffer filled
		{Disc::vcd, 2, placeJson(1, 0)},
		{Disc::dvd, 9, eString()}, // no status.json: an older VLC, nothing to compare
	};
	for (const auto &c : cases)
	{
		vlc.setStatusJson(c.json);
		startChapter(c.disc, c.n);
		EXPECT_EQ(STATUS_STARTED, engine->status.load()) << c.n << " " << c.json;
		EXPECT_EQ(0, engine->takeMissingChapter());
		engine->control("stop", "nofile", 1);
		expectCollected();
	}
}

TEST_F(DiscChapterTest, AVideoCdTrackSeeksByPercentOfItsEstimatedLength)
{
	vlc.setStatusJson(placeJson(1, 0));
	vlc.setStatusXml(statusXml(30, "0.25"));
	startChapter(VlcDialect::Disc::vcd, 2);
	ASSERT_EQ(STATUS_STARTED, engine->status.load());

	// 30.5 s played of a quarter: about 122 s; a minute on is 90 s of it.
	vlc.clearRequests();
	engine->control("ffw", "nofile", 1);
	EXPECT_EQ("73.77%25", seekValue());
	vlc.clearRequests();
	engine->control("rew", "nofile", 5);
	EXPECT_EQ("0.00%25", seekValue()) << "not before the track's start";
	// The infobar shows the estimate, kept while VLC's answer tells none.
	VlcStatus early;
	EXPECT_EQ(122, engine->videoCdTrackLength(early));

	// Too early in the track to tell: no seek rather than a wild one.
	engine->control("stop", "nofile", 1);
	vlc.setStatusXml(statusXml(0, "0.02"));
	startChapter(VlcDialect::Disc::vcd, 2);
	vlc.clearRequests();
	engine->control("ffw", "nofile", 1);
	EXPECT_EQ("", seekValue());
}

TEST_F(DiscChapterTest, AVideoCdStartOffsetSeeksByTheRateThePositionMoves)
{
	vlc.setStatusJson(placeJson(1, 0));
	vlc.setStatusXml(statusXml(0, "0.0200"));
	// Right after the engine's first look VLC moves on by an eightieth of the
	// track, which in the 1.5 s between the looks makes a track of 120 s.
	std::thread mover([this] {
		auto looked = [this] {
			for (const eString &target : vlc.targets(VlcDouble::Port::web))
				if (target == "/requests/status.xml")
					return true;
			return false;
		};
		while (!looked())
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		vlc.setStatusXml(statusXml(1, "0.0325"));
	});
	startChapter(VlcDialect::Disc::vcd, 2, 1);
	mover.join();
	ASSERT_EQ(STATUS_STARTED, engine->status.load());
	for (const eString &target : vlc.targets(VlcDouble::Port::web))
		EXPECT_EQ(eString::npos, target.find("start-time")) << "VLC ignores a start time on an (S)VCD";
	eString value = seekValue();
	ASSERT_FALSE(value.empty());
	// 60 s of a track of about 120 s (the interval by the clock runs a little long).
	double percent = atof(value.c_str());
	EXPECT_GT(percent, 42.0) << value;
	EXPECT_LE(percent, 50.5) << value;
}
} // namespace
