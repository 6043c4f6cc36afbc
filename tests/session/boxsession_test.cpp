// The playback session in the box as a person runs it: the real quelt-box with
// the plug-in from the staged box root, a key script, and VLC's double serving
// a real transport stream. Everything runs on the real clock here, so the waits
// of the scripts leave generous room around the boxes they wait for.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>

#include "support/boxsandbox.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

namespace
{

class BoxSession : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string error;
		ASSERT_TRUE(m_box.create(error)) << error;
		m_clip = recordedStream();
		ASSERT_GT(m_clip.size(), 100000u);

		// The smallest pre-buffer, so a few seconds of the clip start a file.
		m_box.writeSettings(BoxSettings::forDouble(m_vlc));
		m_vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
											{"file", "a.mpg", "/media/films/a.mpg", 700},
											{"file", "b.mpg", "/media/films/b.mpg", 700}}));
	}

	eString clipTimes(int n) const
	{
		eString out;
		for (int i = 0; i < n; ++i)
			out += m_clip;
		return out;
	}

	ProcessResult runBox(const eString &script) { return m_box.run(script, 240); }

	eString snapshot(const char *name) const { return m_box.snapshot(name); }

	// The web requests in order, each shortened to its command, or to "browse".
	std::vector<eString> webSteps() const
	{
		std::vector<eString> out;
		for (const eString &target : m_vlc.targets())
		{
			size_t command = target.find("command=");
			if (command != eString::npos)
			{
				eString step = target.mid(command + 8);
				if (step.left(7) == "in_play")
					step = step.left(step.find("%20%3Asout"));
				out.push_back(step);
			}
			else if (target.find("browse.xml") != eString::npos)
				out.push_back("browse");
		}
		return out;
	}

	BoxSandbox m_box{"boxsession"};
	eString m_clip;
	VlcDouble m_vlc;
};

TEST_F(BoxSession, PlaysPausesSeeksSkipsAndPlaysOnToTheEndOfTheList)
{
	// The first file lasts long enough for every key; after the resume the
	// stream comes again over a new connection, and the second file is short.
	std::atomic<int> connections{0};
	eString longFile = clipTimes(6), shortFile = clipTimes(2);
	m_vlc.setStreamSource([&] {
		return std::make_unique<VlcDouble::FixedSource>(++connections == 1 ? longFile : shortFile);
	});

	ProcessResult r = runBox("wait 1500\n"
							 "down\n"
							 "ok            # a.mpg plays\n"
							 "wait 2500\n"
							 "green         # at the end of the list: restart the GUI\n"
							 "wait 5500\n"
							 "yellow        # pause\n"
							 "snapshot paused\n"
							 "wait 1500\n"
							 "yellow        # resume\n"
							 "wait 2500\n"
							 "blue          # seek a minute on\n"
							 "wait 4500\n"
							 "9             # skip mode\n"
							 "wait 4500\n"
							 "blue          # skip to b.mpg\n"
							 "wait 180000   # continuous play ends the run before this wait does\n"
							 "snapshot never\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(12, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("restarted the GUI"), std::string::npos) << r.output;
	// The plug-in took the shortened waits from the box's environment.
	EXPECT_NE(r.output.find("[quelt]: engine timings: play-out 1500 ms"), std::string::npos) << r.output;

	std::vector<eString> steps = webSteps();
	std::vector<eString> wanted = {"browse", "in_play&input=%2fmedia%2ffilms%2fa%2empg", "pl_pause", "pl_pause",
		"seek&val=%2B1m", "pl_stop", "in_play&input=%2fmedia%2ffilms%2fb%2empg"};
	EXPECT_TRUE(inOrder(steps, wanted)) << ::testing::PrintToString(steps);
	EXPECT_EQ(2, std::count_if(steps.begin(), steps.end(), [](const eString &s) { return s.left(7) == "in_play"; }));
	EXPECT_EQ(3, connections.load()) << "a, a again after the resume, b";

	EXPECT_NE(snapshot("paused").find("Stream paused. Press yellow or green to release."), eString::npos);
	EXPECT_NE(r.output.find("[quelt]: end of stream"), std::string::npos);
	// Both files reached the screen: several seconds of 25 frames a second.
	EXPECT_GT(decodedVideoFrames(r.output), 150u) << r.output.substr(r.output.find("[box] decoder"), 120);
}

// A stream that trickles in a byte at a time would hold the pre-buffering, and
// with it the remote control, without end: Exit ends the start, and the list
// is back, as after an Exit during play-back.
TEST_F(BoxSession, ExitDuringAStartThatTricklesBringsTheListBack)
{
	m_vlc.setStreamData(clipTimes(2));
	m_vlc.setFailure(VlcDouble::Failure::slowAnswer, VlcDouble::Port::stream);
	ProcessResult r = runBox("wait 1500\n"
							 "down\n"
							 "ok            # a.mpg: the stream trickles in\n"
							 "wait 2000\n"
							 "exit          # taken while the start pre-buffers\n"
							 "wait 1500\n"
							 "snapshot after\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("[box] key exit, taken while the plug-in was busy"), std::string::npos) << r.output;
	EXPECT_NE(r.output.find("[quelt]: start cancelled"), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find("stream could not be started"), std::string::npos) << r.output;

	eString after = snapshot("after");
	EXPECT_EQ(after.find("messagebox"), eString::npos) << after;
	EXPECT_NE(after.find("\"a.mpg\""), eString::npos) << after;
	std::vector<eString> steps = webSteps();
	EXPECT_TRUE(inOrder(steps, {"in_play&input=%2fmedia%2ffilms%2fa%2empg", "pl_stop"})) << ::testing::PrintToString(steps);
	EXPECT_EQ(1, std::count_if(steps.begin(), steps.end(), [](const eString &s) { return s.left(7) == "in_play"; }));
}

TEST_F(BoxSession, ARecordingFiveMinutesAheadClosesThePlugin)
{
	m_box.write("var/tuxbox/config/enigma/timer.epl",
		eString::format("#SERVICE: 1:0:1:6dca:44d:1:c00000:0:0:0:\n#TIME_BEGIN %ld\n#DURATION 3600\n#TYPE 2\n",
			long(time(nullptr)) + 300));

	ProcessResult r = runBox("wait 3000\n"
							 "snapshot guard\n"
							 "wait 60000\n"
							 "snapshot never\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("plugin_exec returned 0"), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find("key script finished"), std::string::npos) << "the plug-in closed before the script ended";
	EXPECT_NE(snapshot("guard").find("A Timerevent will occur within the next 8 mins. The plugin will shutdown NOW!"),
		eString::npos);
}
} // namespace
