// Every text of the plug-in shows whole on the box's screen: the box marks a
// widget whose text does not fit it "clipped" in the widget tree, and these
// runs walk every window and screen of the plug-in (the list in each mode and
// without a server, the settings window at every buffer size, the stream and
// help windows, the infobar with long file names, the volume bar, the pause
// box, the confirmation and error boxes) and fail on any such mark, except on
// the texts listed below that the layout cannot hold by design. The info line
// is looked at by the window test, which waits the minute it needs.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "support/boxsandbox.h"
#include "support/freeport.h"
#include "support/snapshottext.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

namespace
{
// Longer than any field: the infobar shows the names of the file playing and
// the next, and scrolls a name its field cannot hold.
const std::string longName =
	"The Extraordinarily Long Title of a Film That Never Seems to End - Director's Cut (1998) Remastered.mpg";
const std::string accentedName = "\xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl \xe2\x80\x93 \xc3\x87""a va.avi";

// Widgets that show a file's name in a field of the skin's infobar: a name
// longer than the field is cut there by design.
const std::map<std::string, const char *> nameFields = {
	{"e_now_title", "the name of the file playing, which the infobar scrolls"},
	{"e_next_title", "the name of the next file, which the infobar scrolls"},
};

// Whether a clipped text is one the layout cannot hold by design: the long
// file name in a name field of the infobar, or in its row of the file list,
// which shows the name's start (the status bar below shows it whole).
bool clippedByDesign(const SnapshotWidget &w)
{
	bool isLongName = w.text.find("Director's Cut (1998) Remastered.mpg") != std::string::npos;
	return isLongName && (nameFields.count(w.name) || w.className == "entry");
}

// Every clipped widget or list entry of the snapshot that is not clipped by
// design, as lines for a failure message. A list is marked when one of its
// entries is; the entries say which.
std::string unexpectedClips(const std::string &snapshot)
{
	std::string out;
	for (const SnapshotWidget &w : snapshotWidgets(snapshot))
		if (w.clipped && w.className != "eListBox" && !clippedByDesign(w))
			out += w.line + "\n";
	return out;
}

void expectEveryTextFits(const BoxSandbox &box, const std::vector<std::string> &shots, const ProcessResult &run)
{
	for (const std::string &shot : shots)
	{
		std::string snapshot = box.snapshot(shot);
		if (snapshot.empty())
		{
			ADD_FAILURE() << "no snapshot " << shot << "\n" << run.output;
			continue;
		}
		EXPECT_EQ(unexpectedClips(snapshot), "") << "in snapshot " << shot << ":\n" << snapshot;
	}
}

bool overlaps(const eRect &a, const eRect &b)
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
} // namespace

TEST(BoxTextFit, WithoutAServerTheListTheSettingsAtEveryBufferSizeAndTheHelpShowEveryTextWhole)
{
	BoxSandbox box("boxtextfit");
	std::string error;
	ASSERT_TRUE(box.create(error)) << error;
	BoxSettings settings;
	settings.webPort = freePort();
	settings.streamPort = freePort();
	settings.fileTypes = {"MPG", "AVI"};
	settings.bufferSize = 4;
	box.writeSettings(settings);

	std::vector<std::string> shots = {"noserver"};
	std::string script = "wait 1500\n"
						 "snapshot noserver\n"
						 "blue\n"
						 "wait 1000\n"
						 "snapshot buffer-4\n";
	for (int blocks = 5; blocks <= 25; ++blocks)
		script += "right\nwait 150\nsnapshot buffer-" + std::to_string(blocks) + "\n";
	script += "exit\nwait 1000\nhelp\nwait 1000\nsnapshot help\nexit\nwait 800\nexit\n";
	for (int blocks = 4; blocks <= 25; ++blocks)
		shots.push_back("buffer-" + std::to_string(blocks));
	shots.push_back("help");

	ProcessResult run = box.run(script, 240);
	ASSERT_FALSE(run.timedOut) << run.output;
	expectEveryTextFits(box, shots, run);
	EXPECT_EQ(run.output.find("text does not fit"), std::string::npos) << run.output;

	// The settings window shows each buffer size with its percentage, and the
	// resume switch in the row under the server set.
	std::optional<SnapshotWidget> resume = widgetWithText(snapshotWidgets(box.snapshot("buffer-4")), "Resume Play");
	ASSERT_TRUE(resume) << box.snapshot("buffer-4");
	EXPECT_FALSE(resume->clipped) << resume->line;
	for (int blocks = 4; blocks <= 25; ++blocks)
	{
		std::string text = "Buffersize [" + std::to_string(4 * blocks) + "%]:";
		std::vector<SnapshotWidget> widgets = snapshotWidgets(box.snapshot("buffer-" + std::to_string(blocks)));
		std::optional<SnapshotWidget> label = widgetWithText(widgets, text);
		ASSERT_TRUE(label) << "no label " << text;
		EXPECT_FALSE(label->clipped) << label->line;
	}

	// The volume graphic of the start-up covers none of the colour labels.
	std::vector<SnapshotWidget> list = snapshotWidgets(box.snapshot("noserver"));
	std::optional<SnapshotWidget> volume;
	for (const SnapshotWidget &w : list)
		if (w.depth == 0 && w.pixmap.find("volume.png") != std::string::npos)
			volume = w;
	ASSERT_TRUE(volume) << "no volume graphic at start-up:\n" << box.snapshot("noserver");
	for (const char *key : {"File", "DVD", "(S)VCD", "Settings"})
	{
		std::optional<SnapshotWidget> label = widgetWithText(list, key);
		ASSERT_TRUE(label) << "no colour label " << key;
		EXPECT_FALSE(overlaps(volume->rect, label->rect)) << volume->line << "\ncovers\n" << label->line;
	}
}

TEST(BoxTextFit, WhileBrowsingAndPlayingLongNamesEveryWindowAndBoxShowsItsTextsWhole)
{
	VlcDouble vlc;
	BoxSandbox box("boxtextfit");
	std::string error;
	ASSERT_TRUE(box.create(error)) << error;
	std::string clip = recordedStream();
	ASSERT_GT(clip.size(), 100000u);
	BoxSettings settings;
	settings.webPort = vlc.webPort();
	settings.streamPort = vlc.streamPort();
	settings.pass = "quelt";
	settings.fileTypes = {"MPG", "AVI"};
	settings.discs = true;
	settings.bufferSize = 4;
	box.writeSettings(settings);
	vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
									  {"directory", "A folder whose name is far too long for any list row",
										  "/media/films/A folder whose name is far too long for any list row", 0},
									  {"file", longName, "/media/films/" + longName, 700},
									  {"file", accentedName, "/media/films/" + accentedName, 700}}));
	vlc.setStatusXml("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n"
					 "<volume>256</volume>\n<length>7199</length>\n<time>61</time>\n<state>playing</state>\n"
					 "<information>\n<category name=\"Stream 0\">\n<info name=\"Type\">Video</info>\n"
					 "<info name=\"Codec\">mp2v</info>\n<info name=\"Aufl\xc3\xb6sung\">720x576</info>\n"
					 "</category>\n</information>\n</root>\n");
	vlc.setStreamSource([clip] { return std::make_unique<RepeatedBytes>(clip); });
	vlc.setStreamRate(200000);

	const std::string script = "wait 1500\n"
							   "snapshot files\n"
							   "green\n"
							   "wait 1000\n"
							   "snapshot dvd\n"
							   "yellow\n"
							   "wait 1000\n"
							   "snapshot vcd\n"
							   "red\n"
							   "wait 1000\n"
							   "down\n"
							   "down\n"
							   "ok              # the long name plays\n"
							   "await 20000 [box] video: first picture\n"
							   "wait 2500\n"
							   "ok              # the infobar\n"
							   "wait 1000\n"
							   "snapshot infobar\n"
							   "ok\n"
							   "wait 500\n"
							   "up              # the stream window\n"
							   "wait 1000\n"
							   "snapshot stream\n"
							   "exit\n"
							   "wait 500\n"
							   "help\n"
							   "wait 1000\n"
							   "snapshot help-playing\n"
							   "exit\n"
							   "wait 500\n"
							   "vol+\n"
							   "wait 300\n"
							   "snapshot volume\n"
							   "5               # a new seek distance: its confirmation\n"
							   "await 3000 [host] message box shown\n"
							   "snapshot confirm-seek\n"
							   "ok\n"
							   "wait 500\n"
							   "9               # skip mode\n"
							   "await 3000 [host] message box shown\n"
							   "snapshot confirm-skip\n"
							   "ok\n"
							   "wait 500\n"
							   "green           # the shut-down mode\n"
							   "await 3000 [host] message box shown\n"
							   "snapshot confirm-shutdown\n"
							   "ok\n"
							   "wait 500\n"
							   "yellow          # pause\n"
							   "wait 1000\n"
							   "snapshot pause\n"
							   "yellow\n"
							   "wait 2500\n"
							   "exit\n"
							   "wait 1500\n"
							   "exit\n";
	ProcessResult run = box.run(script, 240);
	ASSERT_FALSE(run.timedOut) << run.output;
	expectEveryTextFits(box,
		{"files", "dvd", "vcd", "infobar", "stream", "help-playing", "volume", "confirm-seek", "confirm-skip",
			"confirm-shutdown", "pause"},
		run);
	// Each snapshot shows what it was taken for; the infobar the long name,
	// which is what the exception above is for.
	const std::pair<const char *, const char *> shown[] = {
		{"infobar", "Director's Cut"},
		{"stream", "StreamInfo"},
		{"help-playing", "RC21"},
		{"volume", "volume.png"},
		{"confirm-seek", "eMessageBox"},
		{"confirm-skip", "eMessageBox"},
		{"confirm-shutdown", "eMessageBox"},
		{"pause", "Stream paused. Press yellow or green to release."},
	};
	for (const auto &[shot, text] : shown)
		EXPECT_NE(box.snapshot(shot).find(text), std::string::npos) << shot << " lacks " << text << "\n"
																	  << box.snapshot(shot);
}

TEST(BoxTextFit, TheErrorBoxOfAFailedStartShowsItsTextWhole)
{
	VlcDouble vlc;
	BoxSandbox box("boxtextfit");
	std::string error;
	ASSERT_TRUE(box.create(error)) << error;
	box.writeSettings(BoxSettings::forDouble(vlc));
	vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
									  {"file", "broken.mpg", "/media/films/broken.mpg", 700}}));
	// No transport stream at all: every attempt of the start fails.
	vlc.setStreamData("this is no transport stream");

	ProcessResult run = box.run("wait 1500\n"
								"down\n"
								"ok\n"
								"await 60000 [host] message box shown\n"
								"wait 500\n"
								"snapshot error\n"
								"ok\n"
								"wait 1000\n"
								"exit\n",
		240);
	ASSERT_FALSE(run.timedOut) << run.output;
	std::string shot = box.snapshot("error");
	ASSERT_NE(shot.find("An Error occured"), std::string::npos) << shot << run.output;
	expectEveryTextFits(box, {"error"}, run);
}
