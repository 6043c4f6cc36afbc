// On VLC's Lua interface a start asks for its offset as the input's start
// time, and a seek starts the input anew at the position the viewer sees: on a
// new connection, with nothing of the old position left for the decoder.

#include <gtest/gtest.h>

#include <atomic>

#include <cstdio>

#include "host/decoder.h"
#include "host/paths.h"
#include "support/enginefixture.h"
#include "vlc/vlcdialect.h"

namespace
{
const TsClock tenthSeconds{100, 2700000};
constexpr long streamRate = 4 * 1000 * 1000;

class RestartTest : public EngineFixture
{
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		host.writeFile("/var/tuxbox/config/quelt.xml",
			eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\" "
							"user=\"\" pass=\"quelt\" api=\"lua\"/>"
							"<config name=\"set1\" startdir=\"/films\" cddrive=\"D:\"/></vlc>",
				vlc.webPort(), vlc.streamPort()));
		engine->control("start", "nofile", 1);
		ASSERT_TRUE(activeVlcDialect().takesInputOptions());
		host.writeFile("/dev/pvr", "");
		// Each connection its own video PID, to tell whose bytes the decoder got.
		vlc.setStreamRate(streamRate);
		vlc.setStreamSource([this] {
			return std::make_unique<EndlessStream>(connection++ == 0 ? 0x64 : 0x65, 0xC8, tenthSeconds);
		});
		vlc.clearRequests();
	}
	void TearDown() override
	{
		EngineFixture::TearDown();
		setActiveVlcDialect(classicDialect());
	}

	// The commands VLC got, the in_play requests cut to their start-time
	// options.
	std::vector<eString> commands()
	{
		std::vector<eString> out;
		for (const eString &target : vlc.targets(VlcDouble::Port::web))
		{
			eString command = target.mid(target.find("command=") + 8);
			if (command.left(7) == "in_play")
			{
				eString kept = "in_play";
				size_t at = command.find("&option=");
				while (at != eString::npos)
				{
					size_t next = command.find("&option=", at + 1);
					eString option = command.mid(at, next == eString::npos ? eString::npos : next - at);
					if (option.find(":start-time") != eString::npos || option.find(":input-fast-seek") != eString::npos)
						kept += option;
					at = next;
				}
				command = kept;
			}
			out.push_back(command);
		}
		return out;
	}

	bool positionPassed(double seconds)
	{
		return waitUntil([&] {
			double at = 0;
			return engine->viewerPosition(at) && at > seconds;
		});
	}

	std::atomic<int> connection{0};
};

TEST_F(RestartTest, AStartOffsetIsTheInputsStartTimeAndThePositionCountsFromIt)
{
	engine->control("start3", "Movie%2eavi", 2);
	ASSERT_EQ(engine->status.load(), STATUS_STARTED);
	// No seek after the start: VLC begins at minute 2.
	EXPECT_EQ((std::vector<eString>{"pl_stop", "pl_empty", "in_play&option=:start-time%3D120&option=:input-fast-seek"}),
		commands());
	// The position is minute 2 plus the stream's clock the decoder was given.
	ASSERT_TRUE(positionPassed(120.0));
	double at = 0;
	EXPECT_TRUE(engine->viewerPosition(at));
	EXPECT_TRUE(positionPassed(123.0));
}

TEST_F(RestartTest, ASeekStartsTheInputAnewAndNoOldByteReachesTheDecoder)
{
	engine->control("start2", "Movie%2eavi", 0);
	ASSERT_EQ(engine->status.load(), STATUS_STARTED);
	engine->handle(EngineEvent::supervised);
	ASSERT_TRUE(positionPassed(3.0));
	vlc.clearRequests();
	Decoder::clearHistory();
	// The old stream's feeder keeps writing into the file it opened; what the
	// new one writes lands in a fresh one.
	ASSERT_EQ(0, rename(hostPath("/dev/pvr").c_str(), hostPath("/dev/pvr.old").c_str()));
	host.writeFile("/dev/pvr", "");

	engine->control("ffw", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_STARTED);
	EXPECT_EQ(2u, vlc.connections(VlcDouble::Port::stream));
	std::vector<eString> steps = commands();
	ASSERT_EQ(3u, steps.size()) << ::testing::PrintToString(steps);
	EXPECT_EQ("pl_stop", steps[0]);
	EXPECT_EQ("pl_empty", steps[1]);
	// A minute on from where the picture was.
	int startTime = atoi(steps[2].c_str() + steps[2].find("start-time%3D") + 13);
	EXPECT_GE(startTime, 63) << steps[2];
	EXPECT_LT(startTime, 90) << steps[2];
	double at = 0;
	ASSERT_TRUE(waitUntil([&] { return engine->viewerPosition(at) && at >= startTime; }));
	// The decoder dropped what it held before it got the new stream.
	std::vector<std::string> calls = Decoder::history();
	auto flush = std::find(calls.begin(), calls.end(), "Flush");
	auto set = std::find_if(calls.begin(), calls.end(), [](const std::string &c) { return c.rfind("Set", 0) == 0; });
	EXPECT_LT(flush, set) << ::testing::PrintToString(calls);

	// The decoder gets the new stream, and nothing of the old one.
	const eString oldVideo("\x47\x00\x64", 3), newVideo("\x47\x00\x65", 3);
	ASSERT_TRUE(waitUntil([&] { return pvrFileSize() > 1000000; }));
	eString written = readPvrFile();
	EXPECT_NE(written.find(newVideo), eString::npos);
	EXPECT_EQ(written.find(oldVideo), eString::npos);
}

// The tracks the viewer chose hold for the play: a seek's restart asks VLC for
// them again once the input plays.
TEST_F(RestartTest, TheChosenTracksAreAskedForAgainAfterASeek)
{
	engine->control("start2", "Movie%2eavi", 0);
	ASSERT_EQ(engine->status.load(), STATUS_STARTED);
	engine->handle(EngineEvent::supervised);
	ASSERT_TRUE(positionPassed(1.0));
	vlc.clearRequests();
	EXPECT_TRUE(engine->chooseAudioTrack(2, "ger"));
	EXPECT_EQ(std::vector<eString>{"audio_track&val=2"}, commands());
	vlc.clearRequests();
	engine->control("ffw", "nofile", 1);
	std::vector<eString> steps = commands();
	ASSERT_EQ(4u, steps.size()) << ::testing::PrintToString(steps);
	EXPECT_EQ("in_play", steps[2].left(7));
	EXPECT_EQ("audio_track&val=2", steps[3]);
	// The restart asks for the track's language from its first second.
	eString restart;
	for (const eString &target : vlc.targets(VlcDouble::Port::web))
		if (target.find("in_play") != eString::npos)
			restart = target;
	EXPECT_NE(eString::npos, restart.find("&option=:audio-language%3Dger")) << restart;

	// The next play starts afresh.
	engine->control("stop", "nofile", 1);
	vlc.clearRequests();
	engine->control("start2", "Movie%2eavi", 0);
	for (const eString &step : commands())
		EXPECT_EQ(eString::npos, step.find("audio_track")) << step;
}

TEST_F(RestartTest, ARestartThatGetsNoStreamEndsInAnErrorAndADiscSeeksInVlc)
{
	engine->control("start2", "Movie%2eavi", 0);
	engine->handle(EngineEvent::supervised);
	ASSERT_TRUE(positionPassed(1.0));
	vlc.setFailure(VlcDouble::Failure::refuse, VlcDouble::Port::stream);
	engine->control("rew", "nofile", 5);
	// Three attempts, from the beginning since 5 minutes back is before it.
	EXPECT_EQ(engine->status.load(), STATUS_ERROR);
	EXPECT_EQ(4u, vlc.connections(VlcDouble::Port::stream));
	for (const eString &step : commands())
	{
		if (step.left(7) == "in_play")
		{
			EXPECT_EQ("in_play", step);
		}
	}
	engine->control("terminate", "nofile", 1);
	expectCollected();

	// A disc chapter seeks through VLC's own command.
	vlc.setFailure(VlcDouble::Failure::none, VlcDouble::Port::stream);
	engine->control("start2", "dvdsimple:D:@1:03-", 0);
	ASSERT_EQ(engine->status.load(), STATUS_STARTED);
	engine->handle(EngineEvent::supervised);
	vlc.clearRequests();
	engine->control("ffw", "nofile", 1);
	EXPECT_EQ(std::vector<eString>{"seek&val=%2B1m"}, commands());
}
} // namespace
