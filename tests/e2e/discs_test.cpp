// Disc chapters against Debian's VLC 3, on disc images made with dvdauthor,
// genisoimage and vcdimager (scripts/disc-images), each chapter in a colour of
// its own: the chapter chosen is the chapter on the screen, the eighth and
// tenth included (VLC would read 08 as a bad octal number); a chapter the disc
// lacks is named and the chapters come back; a VCD's second entry plays its
// second track, and a seek of a minute lands a minute on.

#include <cstdlib>

#include "support/endtoend.h"
#include "support/markedclip.h"

namespace
{
namespace fs = std::filesystem;

// The chapters' colours in the order scripts/disc-images gives them.
const std::vector<NamedColour> palette = {{"red", 0xff0000}, {"orange", 0xffa500}, {"blue", 0x0000ff},
	{"purple", 0x800080}, {"magenta", 0xff00ff}, {"cyan", 0x00ffff}, {"white", 0xffffff}, {"lime", 0x00ff00},
	{"gray", 0x808080}, {"yellow", 0xffff00}};

// VLC 3 alone: the classic double plays one recorded stream for any chapter
// (its exact addresses are checked by the dialect's and the listing's tests).
class DiscsOnVlc3 : public EndToEnd
{
protected:
	void SetUp() override
	{
		EndToEnd::SetUp();
		if (IsSkipped() || HasFatalFailure())
			return;
		m_discs = m_box.dir() / "discs";
		ProcessResult made =
			runProcess({(testSourceDir() / "scripts/disc-images").string(), m_discs.string()}, 600);
		ASSERT_EQ(0, made.exitStatus) << made.output;
		RealVlc::allowAccess(m_discs.string());
	}

	// The script's part that chooses entry n of the disc list that key opens
	// and shows its first picture in a snapshot.
	static std::string chooseEntry(const std::string &key, int n, const std::string &shot)
	{
		std::string script = key + "         # the disc's chapters, the first one chosen\n";
		for (int i = 1; i < n; ++i)
			script += "down\n";
		script += "ok\n"
				  "await 60000 [box] video: first picture\n"
				  "wait 1000     # the screen takes up a picture a moment after its log line\n"
				  "snapshot " +
			shot + "\n";
		return script;
	}
	std::string colourOf(const std::string &shot) const
	{
		return nearestColour(m_box.shots() / (shot + ".png"), palette);
	}

	fs::path m_discs;
};

TEST_P(DiscsOnVlc3, TheDvdChapterChosenIsOnTheScreenAndAMissingOneIsNamed)
{
	writeSettings(media(), password(), (m_discs / "dvd.iso").string());
	const std::string backToList = "wait 4000     # the start's volume display (4 s) goes: an Exit would only close it\n"
								   "exit\n"
								   "await 30000 [box] LCD: QUELT-MAIN  # the list is back\n";
	ProcessResult r = runBox("await 60000 server response is valid\n" + chooseEntry("green", 3, "chapter3") +
							 backToList + "snapshot list\n" + chooseEntry("green", 8, "chapter8") + backToList +
							 chooseEntry("green", 10, "chapter10") + backToList +
							 "green\n"
							 "down\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\n"
							 "ok            # chapter 12 of a title of 10\n"
							 "await 60000 [quelt]: the disc has no chapter 12\n"
							 "wait 1000     # the box comes up a moment after the line\n"
							 "snapshot missing\n"
							 "ok            # closes the box\n"
							 "await 30000 [box] LCD: QUELT-MAIN\n"
							 "snapshot after\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;

	EXPECT_EQ("blue", colourOf("chapter3"));
	EXPECT_EQ("lime", colourOf("chapter8"));
	EXPECT_EQ("yellow", colourOf("chapter10"));
	EXPECT_NE(snapshot("list").find("Play Chapter (if it exists) 03"), std::string::npos) << snapshot("list");
	EXPECT_NE(snapshot("missing").find("This disc has no chapter 12."), std::string::npos) << snapshot("missing");
	std::string after = snapshot("after");
	EXPECT_EQ(after.find("This disc has no chapter"), std::string::npos) << after;
	EXPECT_NE(after.find("Play Chapter (if it exists) 12"), std::string::npos) << after;
	// One start for the missing chapter, no error box.
	EXPECT_EQ(std::string::npos, r.output.find("retry")) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("An Error occured")) << r.output;
}

TEST_P(DiscsOnVlc3, AVcdEntryPlaysItsTrackAndSeeksByPercent)
{
	writeSettings(media(), password(), (m_discs / "vcd.cue").string());
	// The second track is lime for a minute, then white.
	ProcessResult r = runBox("await 60000 server response is valid\n" + chooseEntry("yellow", 2, "track2") +
							 "wait 5000     # past the supervision's first tick: now blue seeks\n"
							 "0             # the seek distance: one minute\n"
							 "blue          # a minute on, into the white part\n"
							 "await 30000 [quelt]: seek to\n"
							 // What the buffer held from before the seek plays first; a
							 // few looks cover how long that takes.
							 "wait 4000\nsnapshot sought1\n"
							 "wait 4000\nsnapshot sought2\n"
							 "wait 4000\nsnapshot sought3\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;

	EXPECT_EQ("lime", colourOf("track2"));
	// The length estimated from VLC's time and position is the track's 90 s,
	// not the thousands of seconds VLC claims.
	size_t at = r.output.find("[quelt]: seek to ");
	ASSERT_NE(at, std::string::npos);
	size_t about = r.output.find("of about ", at);
	ASSERT_NE(about, std::string::npos);
	int length = atoi(r.output.c_str() + about + 9);
	EXPECT_GT(length, 75) << r.output.substr(at, 60);
	EXPECT_LT(length, 105) << r.output.substr(at, 60);
	EXPECT_TRUE(colourOf("sought1") == "white" || colourOf("sought2") == "white" || colourOf("sought3") == "white")
		<< colourOf("sought1") << " " << colourOf("sought2") << " " << colourOf("sought3");
}

INSTANTIATE_TEST_SUITE_P(Backends, DiscsOnVlc3, ::testing::Values(Backend::vlc3), backendName);
} // namespace
