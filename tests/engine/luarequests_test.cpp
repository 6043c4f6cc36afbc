// The engine's own requests to a VLC 3: its password in every one, its HTTP/1.1
// answers taken as success, and the output chain in an option of its own.

#include <gtest/gtest.h>


#include "config/configkeys.h"
#include "engine/engine.h"
#include "host/eavswitch.h"
#include "host/econfig.h"
#include "support/testfiles.h"
#include "support/hostfixture.h"
#include "support/vlcdouble.h"
#include "vlc/vlcdialect.h"

namespace
{
eString vlc3Answer(const char *name)
{
	eString text = readSourceFile(eString("tests/fixtures/vlc3/") + name);
	EXPECT_FALSE(text.empty()) << name << " not found; run through ctest";
	return text;
}

class LuaRequestsTest : public ::testing::Test
{
protected:
	void TearDown() override { setActiveVlcDialect(classicDialect()); }

	// Loads settings naming the dialect, as a start of playback does, with
	// transcoding setups for AVI files and DVDs.
	void load(const char *api)
	{
		const char *transcoding = "Videorate=\"1024\" Videotranscode=\"1\" Videocodec=\"mpeg2\" "
								  "Videosize=\"704x576\" Audiorate=\"192\" Audiotranscode=\"1\" fps=\"25\" "
								  "soutadd=\"\"";
		host.writeFile("/var/tuxbox/config/quelt.xml",
			eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\" "
							"user=\"\" pass=\"secret\" api=\"%s\"/>"
							"<config name=\"set1\" startdir=\"/films\" cddrive=\"D:\"/>"
							"<setup name=\"File\" pic=\"avi.png\" ext=\"AVI\" %s/>"
							"<setup name=\"DVD\" pic=\"dvd.png\" ext=\"NONE\" %s/></vlc>",
				vlc.webPort(), vlc.streamPort(), api, transcoding, transcoding));
		eConfig::getInstance()->setKey(configkey::buffersize, 4);
		engine->control("start", "nofile", 1);
		ASSERT_STREQ(api, activeVlcDialect().name());
		vlc.clearRequests();
	}

	HostFixture host;
	VlcDouble vlc;
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	Watchdog watchdog{60, "lua requests test"};
};

TEST_F(LuaRequestsTest, CommandsCarryThePasswordAndAcceptVlc3sAnswer)
{
	vlc.setRawAnswer(vlc3Answer("raw-command-answer.txt"));
	load("lua");
	EXPECT_EQ(0, engine->sendRequest2VLC_stream("requests/status.xml?command=pl_pause"));
	ASSERT_EQ(1u, vlc.requests().size());
	EXPECT_EQ("GET /requests/status.xml?command=pl_pause HTTP/1.0", vlc.requests()[0].line);
	EXPECT_EQ("Basic OnNlY3JldA==", vlc.requests()[0].header("Authorization"));

	// VLC 3's refusal is no success.
	vlc.setRawAnswer(vlc3Answer("raw-command-no-auth.txt"));
	EXPECT_EQ(-1, engine->sendRequest2VLC_stream("requests/status.xml?command=pl_pause"));
}

TEST_F(LuaRequestsTest, TheClassicDialectSendsItsCommandsBare)
{
	vlc.setRawAnswer(vlc3Answer("raw-command-answer.txt"));
	load("classic");
	EXPECT_EQ(-1, engine->sendRequest2VLC_stream("requests/status.xml?command=pl_pause"));
	ASSERT_EQ(1u, vlc.requests().size());
	EXPECT_EQ("", vlc.requests()[0].header("Authorization"));
}

struct PlayRequestCase
{
	const char *what;
	const char *api;
	const char *mrl;
	int startSeconds;
	eString options; // what follows the output chain's option
};

// The output chain in an option of its own; where VLC takes input options, a
// file's lead (file-caching) and a start time; the classic request as it was.
TEST_F(LuaRequestsTest, ThePlayRequestCarriesTheChainTheLeadAndTheStart)
{
	// Every start on VLC 3 sends one audio track and no subtitles (the
	// viewer's preferences are unset here).
	const eString one = "&option=:no-sout-all&option=:no-sub-autodetect-file&option=:no-spu";
	const PlayRequestCase cases[] = {
		{"a file", "lua", "%2ffilms%2fa%2eavi", -1, "&option=:file-caching%3D6886" + one},
		{"a file from 12 minutes on", "lua", "%2ffilms%2fa%2eavi", 720,
			"&option=:file-caching%3D6886" + one + "&option=:start-time%3D720&option=:input-fast-seek"},
		// VLC would send the lead of an input it only remuxes, or of pure audio,
		// before the stream's connection could take it.
		{"a file without transcoding", "lua", "%2ffilms%2fa%2empg", -1, one},
		{"pure audio", "lua", "%2ffilms%2fa%2emp3", 60, one + "&option=:start-time%3D60&option=:input-fast-seek"},
		// A disc keeps VLC's own caching.
		{"a disc chapter", "lua", "dvdsimple:D:@1:03-", -1, one},
		{"the classic interface", "classic", "%2ffilms%2fa%2empg", 720, ""},
	};
	for (const PlayRequestCase &c : cases)
	{
		SCOPED_TRACE(c.what);
		load(c.api);
		eString path = engine->sout_stream(c.mrl, c.startSeconds);
		eString chain = eString::format("std{access=http,mux=ts,dst=:%d/dboxstream}", vlc.streamPort());
		size_t transcode = path.find("transcode{");
		if (transcode != eString::npos)
			chain = path.mid(transcode, path.find("}:", transcode) + 2 - transcode) + chain;
		if (eString(c.api) == "lua")
		{
			eString quotedChain = chain;
			for (size_t at = 0; (at = quotedChain.find('=', at)) != eString::npos; at += 3)
				quotedChain.replace(at, 1, "%3D");
			EXPECT_EQ("requests/status.xml?command=in_play&input=" + eString(c.mrl) + "&option=:sout%3D%23" +
						  quotedChain + c.options,
				path);
		}
		else
			EXPECT_EQ("requests/status.xml?command=in_play&input=" + eString(c.mrl) + "%20%3Asout%3D#" + chain, path);
	}
}

// VLC 3 is asked for the viewer's audio language, subtitles when they are on,
// 48 kHz sound and the picture padded to the television's shape; the classic
// chain has none of it.
TEST_F(LuaRequestsTest, ThePlayRequestCarriesTheViewersLanguageSubtitlesAndShape)
{
	const struct
	{
		const char *audiolang;
		int subtitles;
		eAVSwitch::Aspect aspect;
		const char *options;
		const char *shape;
	} cases[] = {
		{"ger", 0, eAVSwitch::Aspect::fourThree,
			"&option=:no-sout-all&option=:audio-language%3Dger&option=:no-sub-autodetect-file&option=:no-spu",
			"aspect=4:3"},
		{"eng", 1, eAVSwitch::Aspect::sixteenNine, "&option=:no-sout-all&option=:audio-language%3Deng", "aspect=16:9"},
		// A stored value that is no language code never reaches VLC's options.
		{"ger&option=:sout", 1, eAVSwitch::Aspect::fourThree, "&option=:no-sout-all", "aspect=4:3"},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.audiolang);
		eConfig::getInstance()->setKey(configkey::audiolang, c.audiolang);
		eConfig::getInstance()->setKey(configkey::subtitles, c.subtitles);
		eAVSwitch::getInstance()->aspect = c.aspect;
		load("lua");
		eString path = engine->sout_stream("%2ffilms%2fa%2eavi", -1);
		EXPECT_EQ(c.options, path.mid(path.find("&option=:no-sout-all")));
		EXPECT_NE(eString::npos, path.find("acodec%3Dmpga,ab%3D192,channels%3D2,samplerate%3D48000")) << path;
		EXPECT_NE(eString::npos,
			path.find(eString("width%3D704,height%3D576,fps%3D25,vfilter%3Dcanvas{width%3D704,height%3D576,") +
					  eString(c.shape).replace(6, 1, "%3D") + ",padd},soverlay"))
			<< path;

		load("classic");
		path = engine->sout_stream("%2ffilms%2fa%2eavi", -1);
		EXPECT_EQ(eString::npos, path.find("canvas")) << path;
		EXPECT_EQ(eString::npos, path.find("samplerate")) << path;
		EXPECT_EQ(eString::npos, path.find("audio-language")) << path;
	}
	eAVSwitch::getInstance()->aspect = eAVSwitch::Aspect::fourThree;
}

// The lead fills the pre-buffer at the transcoding's rate, but VLC's output
// keeps only 5 MB for a client that lags: even at twice the rate the lead
// stays within the buffer and that room.
TEST(StartLeadTest, FillsTheTargetWithinWhatVlcKeeps)
{
	const struct
	{
		int target, rate, lead;
	} cases[] = {
		{16 * videoBlockSize, 1216, 27546}, // the default buffer, MPEG-2 at 1024 and audio at 192
		{4 * videoBlockSize, 1216, 6886},
		{25 * videoBlockSize, 1216, 36323}, // held back by VLC's room for a lagging client
		{25 * videoBlockSize, 100, 60000},  // VLC takes at most 60 s
		{videoBlockSize / 2, 192, 5452},    // a small target
		{16 * videoBlockSize, 0, -1},      // no rate: VLC's own caching
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(eString::format("%d bytes at %d kbit/s", c.target, c.rate));
		EXPECT_EQ(c.lead, startLeadMs(c.target, c.rate));
		// Twice as many bytes as the rate says still fit.
		EXPECT_LE(2.0 * c.lead * c.rate / 8.0, c.target + 4500000.0 + 1);
	}
}
} // namespace
