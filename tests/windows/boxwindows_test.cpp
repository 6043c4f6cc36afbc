// Every window of the plug-in in the real box, as a person opens and closes them
// with the remote control: the settings and the help window while browsing; the
// stream window, the infobar with its logo and the help window while a file
// plays; and the timed info line, which comes up a minute after the start. The
// box runs headless from the staged box root against VLC's double, which serves
// a real transport stream without end. Everything runs on the real clock, so the
// waits leave generous room around the windows they wait for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/boxsandbox.h"
#include "support/snapshottext.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

namespace
{
// What VLC reports while the file plays: 20 of its 60 minutes are over.
const int fileSeconds = 3600;
const int playedSeconds = 1200;
// The clip's own rate is about 153 kB a second; a little more keeps the
// pre-buffer full without letting the double race ahead of the decoder.
const long streamBytesPerSecond = 200000;

eString statusXml()
{
	return eString::format("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n"
						   "<volume>256</volume>\n<length>%d</length>\n<time>%d</time>\n<state>playing</state>\n"
						   "<position>33</position>\n<information>\n"
						   "<category name=\"Stream 1\">\n<info name=\"Codec\">mpga</info>\n</category>\n"
						   "<category name=\"Stream 0\">\n<info name=\"Type\">Video</info>\n"
						   "<info name=\"Codec\">mp2v</info>\n<info name=\"Aufl\xc3\xb6sung\">704x576</info>\n"
						   "</category>\n</information>\n</root>\n",
		fileSeconds, playedSeconds);
}

// The text of the widget of that name in a snapshot, or nothing when the
// snapshot shows no such widget with a text.
eString widgetText(const eString &snapshot, const char *name)
{
	size_t at = snapshot.find(eString("\"") + name + "\" ");
	if (at == eString::npos)
		return eString();
	eString line = snapshot.mid(at, snapshot.find('\n', at) - at);
	size_t text = line.find(" text=\"");
	return text == eString::npos ? eString() : line.mid(text + 7, line.find('"', text + 7) - text - 7);
}

// Minutes since midnight of an "HH:MM" text; -1 for anything else.
int clockMinutes(const eString &text)
{
	int hour = 0, minute = 0;
	char rest = 0;
	if (text.size() != 5 || text[2] != ':' ||
		std::sscanf(text.c_str(), "%2d:%2d%c", &hour, &minute, &rest) != 2 || hour > 23 || minute > 59)
		return -1;
	return hour * 60 + minute;
}

// Whether a snapshot shows the info line: the receiver's time and the minutes
// VLC has left, "HH:MM -- 40min.", as the text of a widget.
bool showsInfoLine(const eString &snapshot)
{
	const eString tail = eString::format(" -- %dmin.\"", (fileSeconds - playedSeconds) / 60);
	for (size_t at = snapshot.find(tail); at != eString::npos; at = snapshot.find(tail, at + 1))
		if (at >= 12 && snapshot.mid(at - 12, 7) == " text=\"" && clockMinutes(snapshot.mid(at - 5, 5)) >= 0)
			return true;
	return false;
}

class BoxWindows : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string error;
		ASSERT_TRUE(m_box.create(error)) << error;
		std::string clip = recordedStream();
		ASSERT_GT(clip.size(), 100000u);

		BoxSettings settings;
		settings.webPort = m_vlc.webPort();
		settings.streamPort = m_vlc.streamPort();
		settings.pass = "quelt";
		settings.fileTypes = {"MPG", "AVI"};
		// The smallest pre-buffer, so the clip starts the file at once; the info
		// line on, after the shortest delay there is.
		settings.bufferSize = 4;
		settings.autoInfo = 1;
		settings.infoDelay = 1;
		m_box.writeSettings(settings);
		m_vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
											{"file", "a.mpg", "/media/films/a.mpg", 700},
											{"file", "b.avi", "/media/films/b.avi", 700}}));
		m_vlc.setStatusXml(statusXml());
		// The clip over and over, as VLC sends a long file; the connection ends
		// only when the player leaves.
		m_vlc.setStreamSource([clip] { return std::make_unique<RepeatedBytes>(clip); });
		m_vlc.setStreamRate(streamBytesPerSecond);
	}

	ProcessResult runBox(const eString &script) { return m_box.run(script, 300); }

	eString snapshot(const eString &name) const { return m_box.snapshot(name); }

	BoxSandbox m_box{"boxwindows"};
	VlcDouble m_vlc;
};

// A window's texts, all on screen in the snapshot taken after it opened and none
// of them in the one taken after it closed.
struct WindowCase
{
	const char *window; // the snapshots are window-open and window-closed
	std::vector<eString> texts;
};

TEST_F(BoxWindows, EveryWindowOpensWithItsTextsAndClosesWhileBrowsingAndWhilePlaying)
{
	// The playing part starts at "ok"; the info line is looked for a minute later.
	eString script = "wait 1500\n"
					 "blue          # settings\n"
					 "wait 1000\n"
					 "snapshot settings-open\n"
					 "exit\n"
					 "wait 1000\n"
					 "snapshot settings-closed\n"
					 "help\n"
					 "wait 1000\n"
					 "snapshot help-open\n"
					 "exit\n"
					 "wait 1000\n"
					 "snapshot help-closed\n"
					 "down\n"
					 "ok            # a.mpg plays\n"
					 "wait 4000\n"
					 "up            # stream window\n"
					 "wait 1000\n"
					 "snapshot stream-open\n"
					 "exit\n"
					 "wait 1000\n"
					 "snapshot stream-closed\n"
					 "ok            # infobar\n"
					 "wait 1000\n"
					 "snapshot infobar-open\n"
					 "ok\n"
					 "wait 1000\n"
					 "snapshot infobar-closed\n"
					 "help\n"
					 "wait 1000\n"
					 "snapshot playinghelp-open\n"
					 "exit\n"
					 "wait 1000\n"
					 "snapshot playinghelp-closed\n";
	// The info line comes a minute after "ok", about 50 seconds from here, and
	// stays six seconds.
	script += "await 90000 [quelt]: info line shown\n"
			  "snapshot infoline\n"
			  "await 20000 [quelt]: info line hidden\n"
			  "snapshot infoline-gone\n";

	ProcessResult r = runBox(script);
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("key script finished"), std::string::npos) << "the plug-in ended before the script did";

	const std::vector<eString> help = {"\"Help\"", "\"RC21\"", "\"OK: Show/hide Infobar\"",
		"\"Blue: Enter Settings/Start skipping/seeking forward / VolUp(Streambar)\"",
		"\"9: Activate Skip Mode/disabling SkipMode \"", "\"0: Set Jump value to 1min.\""};
	const WindowCase cases[] = {
		{"settings", {"\"QUELT Settings\"", "\"Buffersize [16%]:\"", "\"Continous Play\"",
						 "\"Interval Infos. Timeinterval\"", "\"Current Server Set:\"", "\"Resume Play\"",
						 "\"Audio language:\"", "\"the file's own\"", "\"Subtitles\""}},
		{"help", help},
		{"stream", {"\"StreamInfo\"", "Stream 1:\\ta.mpg\\n\\nFiletype:\\t - MPEG - Layer 1/2",
					   "Stream 2:\\tb.avi\\n\\nFiletype:\\t - DivX / XVID"}},
		{"infobar", {"\"e_now_title\"", "text=\"a.mpg\"", "text=\"b.avi\"", "\"CODEC: mp2v\"", "\"704x576\"",
						"\"+40 min\"", "\"VLC Mode\"", "\"Seek Mode activated\"", "\"REW 1 min.\"", "\"Vol Up\"",
						"pictures/quelt/quelt.png"}},
		{"playinghelp", help},
	};
	for (const WindowCase &c : cases)
	{
		eString open = snapshot(eString(c.window) + "-open");
		eString closed = snapshot(eString(c.window) + "-closed");
		ASSERT_FALSE(open.empty()) << "no snapshot of the open " << c.window << " window\n" << r.output;
		for (const eString &text : c.texts)
		{
			EXPECT_NE(open.find(text), eString::npos) << c.window << " open lacks " << text << "\n" << open;
			EXPECT_EQ(closed.find(text), eString::npos) << c.window << " closed still shows " << text << "\n"
														<< closed;
		}
	}

	// The infobar's times: the start is the receiver's clock when the file
	// began; the projected end lies the file's length later.
	eString infobar = snapshot("infobar-open");
	int started = clockMinutes(widgetText(infobar, "e_now_time"));
	int ends = clockMinutes(widgetText(infobar, "e_next_time"));
	ASSERT_GE(started, 0) << infobar;
	EXPECT_EQ((started + fileSeconds / 60) % (24 * 60), ends) << infobar;

	// No window let the key that closed it through to the main window, where
	// Exit stops the stream: the file was asked for once and played on until
	// the info line asked VLC for its status, long after the last window. The
	// stop at the very end is the plug-in's own, as the script runs out.
	std::vector<std::string> steps;
	for (const eString &target : m_vlc.targets())
		steps.push_back(target);
	auto isPlay = [](const std::string &s) { return s.find("command=in_play") != s.npos; };
	auto isStop = [](const std::string &s) { return s.find("command=pl_stop") != s.npos; };
	EXPECT_EQ(1, std::count_if(steps.begin(), steps.end(), isPlay)) << ::testing::PrintToString(steps);
	auto play = std::find_if(steps.begin(), steps.end(), isPlay);
	auto pastInfoLine = std::find(steps.rbegin(), steps.rend(), "/requests/status.xml").base();
	EXPECT_TRUE(play < pastInfoLine && std::none_of(play, pastInfoLine, isStop)) << ::testing::PrintToString(steps);

	// The info line: the receiver's time and the minutes VLC has left, once,
	// then gone again.
	EXPECT_TRUE(showsInfoLine(snapshot("infoline"))) << snapshot("infoline") << r.output;
	EXPECT_FALSE(showsInfoLine(snapshot("infoline-gone"))) << snapshot("infoline-gone");
	EXPECT_FALSE(showsInfoLine(snapshot("playinghelp-closed"))) << "the info line came early";

	// Every text of every window, the info line's too, shows whole (the other
	// windows and screens: boxtextfit_test.cpp).
	for (const char *shot : {"settings-open", "help-open", "stream-open", "infobar-open", "playinghelp-open", "infoline"})
		for (const SnapshotWidget &w : snapshotWidgets(snapshot(shot)))
			EXPECT_FALSE(w.clipped) << shot << ": " << w.line;
}
} // namespace
