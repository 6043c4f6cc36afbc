// Directory listings through VLC's double and the disc chapter lists: what is
// asked, what is listed in which order, the titles, the remembered directories,
// the fallback to the start directory and the placeholders.

#include <unistd.h>

#include <cstring>
#include <functional>
#include <iterator>

#include "config/configkeys.h"
#include "host/xmltree.h"
#include "support/browserfixture.h"
#include "support/freeport.h"

namespace
{
using namespace browsertest;

// Each directory request the double records is this prefix followed by the directory,
// percent-encoded with lower-case hex, so "/media/films" is asked as "%2fmedia%2ffilms".
const eString browse = "/requests/browse.xml?dir=";

using ListingTest = BrowserTest;

TEST_F(ListingTest, ADirectoryIsAskedOfVlcAndListedInOrder)
{
	// Each entry is type, name, path and size in bytes. The mix checks the sorting, the
	// drive-letter names, the ".." row and a file type that has no setup.
	vlc.setBrowse("/media/films/new", VlcDouble::browseXml({
											  {"file", "b.avi", "/media/films/new/b.avi", 700LL * 1048576},
											  {"directory", "x", "/media/films/new/x", 4096},
											  {"directory", "..", "/media/films/new/..", 4096},
											  {"file", "readme.txt", "/media/films/new/readme.txt", 10},
											  {"directory", "Y", "/media/films/new/Y", 4096},
											  {"file", "2.AVI", "/media/films/new/2.AVI", 1048575},
											  {"directory", "A:", "/media/films/new/A:", 0},
											  {"file", "10.mpg", "/media/films/new/10.mpg", 1048576},
											  {"directory", "a:", "/media/films/new/a:", 0},
											  {"directory", "d:", "/media/films/new/d:", 0},
										  }));
	auto window = openWindow();
	// Opening the window already talks to the double. Clearing its requests and the log here
	// leaves only what loadList does to be checked.
	vlc.clearRequests();
	host.clearLog();

	window->loadList(LIST_FILE, "/media/films/new");

	// Exactly one request: a listing that answers validly needs no fallback.
	EXPECT_EQ(std::vector<eString>{browse + "%2fmedia%2ffilms%2fnew"}, vlc.targets());
	EXPECT_EQ("File: /media/films/new", window->getText());
	// The ".." entry first, then directories, then files, each by the bytes of
	// their names; "A:" and the disc drive are left out, as is a type without setup.
	EXPECT_EQ((std::vector<eString>{"", "Y", "a:", "x", "10.mpg", "2.AVI", "b.avi"}), rows(*window));
	// The kinds run in the same order as the rows. The ".." row is the only ENTRY_PARENT.
	EXPECT_EQ((std::vector<int>{ENTRY_PARENT, ENTRY_DIRECTORY, ENTRY_DIRECTORY, ENTRY_DIRECTORY, ENTRY_PLAYABLE,
				  ENTRY_PLAYABLE, ENTRY_PLAYABLE}),
		types(*window));
	// Stored paths are the ones VLC sent, so the parent row keeps its "/.." ending rather than a
	// resolved parent.
	EXPECT_EQ((std::vector<eString>{"/media/films/new/..", "/media/films/new/Y", "/media/films/new/a:",
				  "/media/films/new/x", "/media/films/new/10.mpg", "/media/films/new/2.AVI", "/media/films/new/b.avi"}),
		paths(*window));
	// The parent row has an empty name and label, which is why it shows as the empty first row.
	const PLAYLIST &parent = window->playList[0];
	EXPECT_EQ("", parent.name);
	EXPECT_EQ("", parent.label);
	const PLAYLIST &b = window->playList[6];
	EXPECT_EQ("b.avi", b.name);
	EXPECT_EQ("b.avi", b.label);
	EXPECT_EQ("avi.png", b.picture);
	EXPECT_EQ(0, b.startOffset);
	// Sizes count whole mebibytes, truncated. 700 × 1048576 bytes gives 700, 1048576 gives 1, and
	// 1048575 (index 5) gives 0.
	EXPECT_EQ(700, b.sizeMB);
	EXPECT_EQ(1, window->playList[4].sizeMB);
	EXPECT_EQ("mpg.png", window->playList[4].picture);
	EXPECT_EQ(0, window->playList[5].sizeMB);

	// A valid listing sets the shared globals: the connection flag, the start directory and the
	// remembered folder.
	EXPECT_TRUE(CONNECTION);
	EXPECT_EQ("/media/films/new", startdir);
	// The folder to open at the next start is the listed one, not its last subfolder.
	EXPECT_EQ("/media/films/new", l_path);
	EXPECT_EQ(LIST_FILE, window->listMode);
	// The mode is also written to the configuration under lastmode, so it outlasts the window.
	EXPECT_EQ(LIST_FILE, intKey(configkey::lastmode, -1));
	EXPECT_EQ(0, window->fileList->getCurrentIndex());
	EXPECT_EQ("Go up one directory level", window->statusBar->getText());
	// Both log lines are expected for one valid answer.
	EXPECT_TRUE(host.logContains("[quelt_RC]: received server response"));
	EXPECT_TRUE(host.logContains("[quelt_RC]: server response is valid!"));
}

TEST_F(ListingTest, BackslashesAreDoubledAndSentBackSo)
{
	// A PC with Windows paths; VLC writes some names escaped.
	vlc.setBrowse("C:\\Movies", "<root>\n"
								"<element type=\"directory\" name=\"..\" path=\"C:\\Movies\\..\" size=\"0\"/>\n"
								"<element type=\"directory\" name=\"Kids\" path=\"C:\\Movies\\Kids\" size=\"0\"/>\n"
								"<element type=\"file\" name=\"A%20b.avi\" path=\"C:\\Movies\\A%20b.avi\" size=\"0\"/>\n"
								"</root>\n");
	// This answer is keyed by the doubled form. Selecting "Kids" sends the path as the row stores
	// it, with every backslash doubled.
	vlc.setBrowse("C:\\\\Movies\\\\Kids", VlcDouble::browseXml({{"directory", "..", "C:\\Movies\\Kids\\..", 0}}));
	auto window = openWindow();
	vlc.clearRequests();

	window->loadList(LIST_FILE, "C:\\Movies");

	// "A%20b.avi" is shown decoded as "A b.avi", and its stored path is decoded too.
	EXPECT_EQ((std::vector<eString>{"", "Kids", "A b.avi"}), rows(*window));
	EXPECT_EQ((std::vector<eString>{"C:\\\\Movies\\\\..", "C:\\\\Movies\\\\Kids", "C:\\\\Movies\\\\A b.avi"}),
		paths(*window));
	EXPECT_EQ("C:\\\\Movies\\", l_path);

	// Selecting a directory row lists it through the same loadList path, so a second request
	// follows the first.
	window->fileList->setCurrent(1);
	window->listSelected(window->fileList->getCurrent());

	// Each backslash is sent as %5c. The first request has one, the second has the doubled pair.
	EXPECT_EQ((std::vector<eString>{browse + "C:%5cMovies", browse + "C:%5c%5cMovies%5c%5cKids"}), vlc.targets());
	EXPECT_EQ("File: C:\\\\Movies\\\\Kids", window->getText());
	EXPECT_EQ("C:\\\\Movies\\\\Kids", startdir);
	// Three characters come off the ".." path: with its separator doubled, one
	// backslash of it stays.
	EXPECT_EQ("C:\\\\Movies\\\\Kids\\", l_path);
}

// One case of the remembered-folder rule. When answer is set, it is served as raw text and entries
// are ignored.
struct LastPathCase
{
	const char *name;
	std::vector<VlcDouble::Entry> entries;
	const char *lastPath;
	const char *answer = nullptr; // the answer as it stands, instead of entries
};

class LastPathTest : public BrowserTest, public ::testing::WithParamInterface<LastPathCase>
{
};

TEST_P(LastPathTest, IsTheListedFolder)
{
	const LastPathCase &c = GetParam();
	vlc.setBrowse("/home/films", c.answer ? eString(c.answer) : VlcDouble::browseXml(c.entries));
	auto window = openWindow();
	// Presetting l_path makes a listing that leaves it alone visible, as in the broken-answer
	// case.
	l_path = "earlier";
	window->loadList(LIST_FILE, "/home/films");
	EXPECT_EQ(c.lastPath, l_path);
}

// With a ".." entry, l_path is its path less three characters: "/home/films/.." gives
// "/home/films" and "/.." gives "". A ".." path of only two characters stays whole. Without a ".."
// entry, l_path is the listed folder.
INSTANTIATE_TEST_SUITE_P(Answers, LastPathTest,
	::testing::Values(LastPathCase{"parentOnly", {{"directory", "..", "/home/films/..", 0}}, "/home/films"},
		LastPathCase{"parentThenSubdirectory",
			{{"directory", "..", "/home/films/..", 0}, {"directory", "new", "/home/films/new", 0}}, "/home/films"},
		LastPathCase{"subdirectoryThenParent",
			{{"directory", "new", "/home/films/new", 0}, {"directory", "..", "/home/films/..", 0}}, "/home/films"},
		LastPathCase{"filesOnly", {{"file", "a.avi", "/home/films/a.avi", 0}}, "/home/films"},
		LastPathCase{"subdirectoryOnly", {{"directory", "new", "/home/films/new", 0}}, "/home/films"},
		LastPathCase{"shortParentPath", {{"directory", "..", "..", 0}}, ".."},
		LastPathCase{"rootParentPath", {{"directory", "..", "/..", 0}}, ""},
		// Only the root's own children are entries; a ".." deeper down names nothing.
		LastPathCase{"nestedParent", {}, "/home/films",
			"<root><element type=\"directory\" name=\"x\" path=\"/home/films/x\">"
			"<element type=\"directory\" name=\"..\" path=\"/elsewhere/..\"/></element></root>"},
		// An answer that breaks after its ".." lists nothing and changes nothing.
		LastPathCase{"brokenAfterTheParent", {}, "earlier",
			"<root><element type=\"directory\" name=\"..\" path=\"/home/films/..\"/>"
			"<element type=\"file\" name=\"a.avi\" path=\"/home/films/a.avi\"></root>"}),
	[](const ::testing::TestParamInfo<LastPathCase> &info) { return eString(info.param.name); });

TEST_F(ListingTest, AValidListingBecomesTheStartDirectory)
{
	// A valid listing of "new" makes it the start directory. The later failure then falls back to
	// it, not to the configured one.
	vlc.setBrowse("/media/films/new", VlcDouble::browseXml({{"directory", "..", "/media/films/new/..", 0}}));
	auto window = openWindow();
	window->loadList(LIST_FILE, "/media/films/new");
	vlc.clearRequests();

	// Later fallbacks go to the new start directory.
	window->loadList(LIST_FILE, "/media/films/gone");

	EXPECT_EQ((std::vector<eString>{browse + "%2fmedia%2ffilms%2fgone", browse + "%2fmedia%2ffilms%2fnew"}),
		vlc.targets());
	// After a fallback the title is the bare directory, without the "File: " prefix.
	EXPECT_EQ("/media/films/new", window->getText());
	EXPECT_EQ("/media/films/new", startdir);
}

TEST_F(ListingTest, ADirectoryVlcCannotListFallsBackToTheStartDirectory)
{
	// No answer is set for "/media/films/gone", so the first request fails validation and a second
	// asks for the start directory.
	auto window = openWindow();
	vlc.clearRequests();
	host.clearLog();

	window->loadList(LIST_FILE, "/media/films/gone");

	EXPECT_EQ((std::vector<eString>{browse + "%2fmedia%2ffilms%2fgone", browse + "%2fmedia%2ffilms"}), vlc.targets());
	// The title names the start directory alone.
	EXPECT_EQ("/media/films", window->getText());
	EXPECT_EQ(std::vector<eString>{""}, rows(*window));
	EXPECT_EQ("/media/films", startdir);
	EXPECT_TRUE(CONNECTION);
	// The log texts are matched character for character, spelling included, so they must not be
	// changed.
	EXPECT_TRUE(host.logContains(
		"[quelt_RC]: server response is'nt valid, or startpath doesnt exists. trying to get initial path"));
	EXPECT_TRUE(host.logContains("[quelt_RC: connection to vlc server successfully established with xml dest. path"));
}

TEST_F(ListingTest, AFallbackThatIsNotValidEitherLosesTheConnection)
{
	auto window = openWindow();
	// The start directory itself answers with a page that is no listing, so the fallback fails as
	// well.
	vlc.setBrowse("/media/films", "<html><title>Error 404</title></html>");
	vlc.clearRequests();
	host.clearLog();

	window->loadList(LIST_FILE, "/media/films/gone");

	EXPECT_EQ(2u, vlc.targets().size());
	EXPECT_FALSE(CONNECTION);
	EXPECT_EQ(noConnectionTitle(), window->getText());
	EXPECT_EQ(placeholderRows(), rows(*window));
	EXPECT_TRUE(host.logContains("[quelt_RC]: cant establish connection to vlc server"));

	// Lost once, the connection is not tried again.
	vlc.clearRequests();
	// With the connection flag cleared, even the start directory is not asked for; the
	// placeholders are shown again.
	window->loadList(LIST_FILE, "/media/films");
	EXPECT_TRUE(vlc.targets().empty());
	EXPECT_EQ(placeholderRows(), rows(*window));
}

TEST_F(ListingTest, AnEmptyFallbackAnswerKeepsTheConnectionAndListsNothing)
{
	auto window = openWindow();
	// A root with no elements counts as invalid and triggers the fallback. The fallback's empty
	// answer then fails to parse ("No Root Node").
	vlc.setBrowse("/media/films/odd", "<root>nothing here</root>");
	vlc.setBrowse("/media/films", "");
	vlc.clearRequests();

	::testing::internal::CaptureStdout();
	window->loadList(LIST_FILE, "/media/films/odd");
	eString printed = ::testing::internal::GetCapturedStdout();

	EXPECT_EQ(2u, vlc.targets().size());
	EXPECT_TRUE(CONNECTION);
	// That parse failure keeps the connection, leaves the title on the first directory and lists
	// nothing. It does not clear the connection the way an invalid fallback does.
	EXPECT_EQ("File: /media/films/odd", window->getText());
	EXPECT_TRUE(rows(*window).empty());
	EXPECT_EQ("Error: No Root Node\n", printed);
}

TEST_F(ListingTest, AnEmptyPathInFileModeShowsThePlaceholdersWithoutAsking)
{
	auto window = openWindow();
	vlc.clearRequests();
	window->statusBar->setText("before");

	// An empty path in file mode sends no request and goes straight to the no-server state.
	window->loadList(LIST_FILE, "");

	EXPECT_TRUE(vlc.targets().empty());
	EXPECT_FALSE(CONNECTION);
	EXPECT_EQ(noConnectionTitle(), window->getText());
	EXPECT_EQ(placeholderRows(), rows(*window));
	// The placeholder list has 21 rows, all of kind ENTRY_NO_SERVER.
	EXPECT_EQ(std::vector<int>(21, ENTRY_NO_SERVER), types(*window));
	EXPECT_EQ(window->fileList, window->getFocus());
	// The status text ends with the configured start directory, so the user can check the path.
	EXPECT_EQ("NO SERVER CONNECTION, please check your Settings and ensure that VLC is startet on the PC\n"
			  "Check also your startpath settings! /media/films",
		window->statusBar->getText());
}

// A refused password is the commonest set-up mistake with VLC 3: the status
// line says so; other failures keep the general text.
TEST_F(ListingTest, ARefusedPasswordIsNamedInTheNoServerList)
{
	// Each status code gets a new window, whose opening request meets that code and fails.
	for (int status : {401, 500})
	{
		SCOPED_TRACE(status);
		vlc.setStatusCode(status);
		auto window = openWindow();
		EXPECT_FALSE(CONNECTION);
		EXPECT_EQ(placeholderRows(), rows(*window));
		bool named = window->statusBar->getText().find("VLC refused the password") != eString::npos;
		EXPECT_EQ(status == 401, named) << window->statusBar->getText();
	}
}

// One disc mode: the configured drive, the mode and path passed to loadList, and the expected
// title, first and last chapter paths and picture.
struct DiscCase
{
	const char *name;
	const char *cddrive;
	int mode;
	const char *path;
	const char *title;
	const char *firstPath;
	const char *lastPath;
	const char *picture;
};

class DiscListingTest : public BrowserTest, public ::testing::WithParamInterface<DiscCase>
{
};

TEST_P(DiscListingTest, ListsTwentyChaptersWithoutAskingVlc)
{
	const DiscCase &c = GetParam();
	// Only the drive setting changes; the rest stays at the fixture's defaults.
	writeBrowserSettings(c.cddrive);
	auto window = openWindow();
	vlc.clearRequests();

	window->loadList(c.mode, c.path);

	// Chapter lists are built locally; VLC is never asked.
	EXPECT_TRUE(vlc.targets().empty());
	EXPECT_EQ(c.title, window->getText());
	ASSERT_EQ(20u, window->playList.size());
	for (int n = 1; n <= 20; ++n)
	{
		const PLAYLIST &chapter = window->playList[size_t(n - 1)];
		EXPECT_EQ(ENTRY_PLAYABLE, chapter.type);
		EXPECT_EQ(eString::format("Play Chapter (if it exists) %02d", n), chapter.name);
		EXPECT_EQ(chapter.name, chapter.label);
		EXPECT_EQ(c.picture, chapter.picture);
	}
	// Chapter paths are scheme, drive, "@1:" and the two-digit chapter number ending in "-", from
	// 01 to 20.
	EXPECT_EQ(c.firstPath, window->playList.front().path);
	EXPECT_EQ(c.lastPath, window->playList.back().path);
	EXPECT_EQ(c.mode, window->listMode);
	EXPECT_EQ(c.mode, intKey(configkey::lastmode, -1));
	EXPECT_EQ(window->fileList, window->getFocus());
	// The status line describes the highlighted first chapter, which has offset 0 and size 0.
	EXPECT_EQ("Startoffset: 00min.\nFile: Play Chapter (if it exists) 01\nSize: 0 MB", window->statusBar->getText());
}

INSTANTIATE_TEST_SUITE_P(Discs, DiscListingTest,
	::testing::Values(DiscCase{"dvd", "D:", LIST_DVD, "", "QUELT: DVD Drive -D:", "dvdsimple://D:@1:01-",
						  "dvdsimple://D:@1:20-", "dvd.png"},
		DiscCase{"vcd", "D:", LIST_VCD, "", "QUELT: (S)VCD Drive -D:", "vcd://D:@1:01-", "vcd://D:@1:20-", "vcd.png"},
		DiscCase{"svcd", "D:", LIST_SVCD, "", "QUELT: (S)SVCD Drive -D:", "svcd://D:@1:01-", "svcd://D:@1:20-",
			"vcd.png"},
		DiscCase{"lowerCaseDrive", "d:", LIST_DVD, "", "QUELT: DVD Drive -d:", "dvdsimple://d:@1:01-",
			"dvdsimple://d:@1:20-", "dvd.png"},
		// The drive is compared upper-cased, so "/media" in lower case matches only
		// when the path names a floppy and the drive keeps its case.
		DiscCase{"mediaDrive", "/media/cdrom", LIST_VCD, "", "QUELT: (S)VCD Drive -/media/cdrom",
			"vcd:///media/cdrom@1:01-", "vcd:///media/cdrom@1:20-", "vcd.png"},
		DiscCase{"mediaDriveAfterAFloppyPath", "/media/cdrom", LIST_DVD, "a:", "QUELT: DVD Drive -/media/cdrom",
			"dvdsimple:////media/cdrom@1:01-", "dvdsimple:////media/cdrom@1:20-", "dvd.png"}),
	[](const ::testing::TestParamInfo<DiscCase> &info) { return eString(info.param.name); });

TEST_F(ListingTest, DiscChaptersWithoutADiscSetupHaveNoPicture)
{
	// The second argument is false, so discs get no setup, and chapters then carry an empty
	// picture name.
	writeBrowserSettings("D:", false);
	auto window = openWindow();
	window->loadList(LIST_DVD, "");
	ASSERT_EQ(20u, window->playList.size());
	EXPECT_EQ("", window->playList[0].picture);
}

struct GuardCase
{
	const char *name;
	int mode;
	const char *path;
	bool listed;
};

class DriveGuardTest : public BrowserTest, public ::testing::WithParamInterface<GuardCase>
{
};

TEST_P(DriveGuardTest, FloppiesAndTheDiscDriveAreNotBrowsedAsFiles)
{
	const GuardCase &c = GetParam();
	auto window = openWindow();
	// Setting lastmode to 5 beforehand shows whether loadList stored its mode: a refused path
	// leaves the 5.
	eConfig::getInstance()->setKey(configkey::lastmode, 5);
	vlc.clearRequests();
	std::vector<eString> before = rows(*window);

	// In file mode, a path on the disc drive or on A: or B: is refused in either letter case.
	// Nothing is asked and the window is left as it was.
	window->loadList(c.mode, c.path);

	if (c.listed)
		EXPECT_EQ(c.mode, intKey(configkey::lastmode, -1));
	else
	{
		EXPECT_TRUE(vlc.targets().empty());
		EXPECT_EQ("File: /media/films", window->getText());
		EXPECT_EQ(before, rows(*window));
		EXPECT_EQ(5, intKey(configkey::lastmode, -1));
	}
}

// The disc modes on the same drives pass the guard, as does file mode on any other drive letter.
INSTANTIATE_TEST_SUITE_P(Paths, DriveGuardTest,
	::testing::Values(GuardCase{"discDriveLowerCase", LIST_FILE, "d:\\films", false},
		GuardCase{"discDrive", LIST_FILE, "D:", false}, GuardCase{"floppyA", LIST_FILE, "a:\\", false},
		GuardCase{"floppyB", LIST_FILE, "B:", false}, GuardCase{"otherDrive", LIST_FILE, "E:\\films", true},
		GuardCase{"discModeOnTheDrive", LIST_DVD, "d:", true}, GuardCase{"discModeOnAFloppy", LIST_VCD, "A:", true}),
	[](const ::testing::TestParamInfo<GuardCase> &info) { return eString(info.param.name); });

TEST_F(ListingTest, AnUnknownModeListsNothingButIsStored)
{
	auto window = openWindow();
	vlc.clearRequests();
	// Mode 7 matches no listing: the play list and rows stay empty and the title keeps its old
	// text, yet 7 is still stored as lastmode.
	window->loadList(7, "/media/films");
	EXPECT_TRUE(vlc.targets().empty());
	EXPECT_TRUE(window->playList.empty());
	EXPECT_TRUE(rows(*window).empty());
	EXPECT_EQ("File: /media/films", window->getText());
	EXPECT_EQ(7, intKey(configkey::lastmode, -1));
}

// -- What VLC's answers may hold: sizes, broken elements, odd bytes, great length.

TEST_F(ListingTest, SizesAreLeadingDecimalDigitsInWholeMebibytes)
{
	// A raw size attribute and the mebibytes expected from it. Only leading decimal digits count,
	// so "12abc" is 12 bytes (0 MiB) and "5242880kB" is 5 MiB. A leading blank is skipped. A sign
	// or "0x" reads as 0, and values past an int are capped at 2147483647.
	struct SizeCase
	{
		const char *attribute; // null: no size attribute
		int sizeMB;
	};
	const SizeCase cases[] = {
		{"0", 0},
		{"1048575", 0},
		{"1048576", 1},
		{"734003200", 700},
		{"4294967296000", 4096000},
		{"2251799813685248000", 2147483647}, // more MiB than an int holds
		{"99999999999999999999999999999", 2147483647},
		{"12abc", 0},
		{"5242880kB", 5},
		{" 2097152", 2},
		{"abc", 0},
		{"", 0},
		{"-1048576", 0},
		{"0x100000", 0},
		{nullptr, 0},
	};
	// The ".." element takes play list index 0, so case i is found at index i + 1.
	eString xml = "<root>\n<element type=\"directory\" name=\"..\" path=\"/s/..\"/>\n";
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		eString size = cases[i].attribute ? eString::format(" size=\"%s\"", cases[i].attribute) : eString();
		// Names s00.avi, s01.avi and so on keep the cases in bytewise order, the order the list
		// sorts files.
		xml += eString::format("<element type=\"file\" name=\"s%02zu.avi\" path=\"/s/s%02zu.avi\"%s/>\n", i, i, size.c_str());
	}
	vlc.setBrowse("/s", xml + "</root>\n");
	auto window = openWindow();

	window->loadList(LIST_FILE, "/s");

	ASSERT_EQ(std::size(cases) + 1, window->playList.size());
	for (size_t i = 0; i < std::size(cases); ++i)
		EXPECT_EQ(cases[i].sizeMB, window->playList[i + 1].sizeMB)
			<< "size " << (cases[i].attribute ? cases[i].attribute : "(none)");
}

// The outcome decides which group of checks the switch below runs.
enum class Outcome
{
	placeholders, // the connection is lost
	fallback,     // the start directory is listed instead
	emptyList,    // the connection holds, nothing is listed
	listed,       // entries as expected
};

struct BadInputCase
{
	const char *name;
	std::function<void(VlcDouble &)> arrange;
	Outcome outcome;
	std::vector<eString> rows; // for Outcome::listed
	// The number of requests the double saw, including a fallback request when there is one.
	size_t requests;
	// Only this many leading characters of the captured output are compared, so an empty text
	// accepts any output.
	const char *printed = ""; // the start of what goes to standard output
};

class BadInputTest : public BrowserTest, public ::testing::WithParamInterface<BadInputCase>
{
};

TEST_P(BadInputTest, GetsItsReaction)
{
	const BadInputCase &c = GetParam();
	auto window = openWindow();
	vlc.clearRequests();
	c.arrange(vlc);

	::testing::internal::CaptureStdout();
	// Each case lists the same directory; arrange decides what the double answers for it, or
	// whether it answers at all.
	window->loadList(LIST_FILE, "/media/films/bad");
	eString printed = ::testing::internal::GetCapturedStdout();

	EXPECT_EQ(c.requests, vlc.targets().size());
	EXPECT_EQ(c.printed, printed.left(strlen(c.printed)));
	switch (c.outcome)
	{
	case Outcome::placeholders:
		EXPECT_FALSE(CONNECTION);
		EXPECT_EQ(noConnectionTitle(), window->getText());
		EXPECT_EQ(placeholderRows(), rows(*window));
		break;
	case Outcome::fallback:
		EXPECT_TRUE(CONNECTION);
		EXPECT_EQ("/media/films", window->getText());
		EXPECT_EQ(std::vector<eString>{""}, rows(*window));
		break;
	case Outcome::emptyList:
		EXPECT_TRUE(CONNECTION);
		EXPECT_EQ("File: /media/films/bad", window->getText());
		EXPECT_TRUE(rows(*window).empty());
		break;
	case Outcome::listed:
		EXPECT_TRUE(CONNECTION);
		EXPECT_EQ("File: /media/films/bad", window->getText());
		EXPECT_EQ(c.rows, rows(*window));
		break;
	}
	// The mode is stored whatever the outcome, even when the connection is lost.
	EXPECT_EQ(LIST_FILE, intKey(configkey::lastmode, -1));

	// The window's close-down talks to VLC too.
	vlc.setFailure(VlcDouble::Failure::none);
	vlc.setStatusCode(0);
}

// Every byte value from `from` up to 255, once each in ascending order.
eString allBytes(int from)
{
	eString out;
	for (int b = from; b < 256; ++b)
		out += char(b);
	return out;
}

// The answer for the directory that BadInputTest lists.
void answerBad(VlcDouble &vlc, const eString &xml)
{
	vlc.setBrowse("/media/films/bad", xml);
}

// "absent" points send_parms[1] at a port from freePort(), so no request reaches the double. HTTP
// errors, garbage and stalls each cost one request and lose the connection. "errorPage" sets no
// answer, so it falls back with two.
INSTANTIATE_TEST_SUITE_P(Answers, BadInputTest,
	::testing::Values(BadInputCase{"absent", [](VlcDouble &) { send_parms[1] = eString::format("%d", freePort()); },
						  Outcome::placeholders, {}, 0},
		BadInputCase{"refused400", [](VlcDouble &v) { v.setStatusCode(400); }, Outcome::placeholders, {}, 1},
		BadInputCase{"refused401", [](VlcDouble &v) { v.setStatusCode(401); }, Outcome::placeholders, {}, 1},
		BadInputCase{"refused500", [](VlcDouble &v) { v.setStatusCode(500); }, Outcome::placeholders, {}, 1},
		BadInputCase{"closedAtOnce", [](VlcDouble &v) { v.setFailure(VlcDouble::Failure::refuse); },
			Outcome::placeholders, {}, 0},
		BadInputCase{"garbage", [](VlcDouble &v) { v.setFailure(VlcDouble::Failure::garbage); },
			Outcome::placeholders, {}, 1},
		BadInputCase{"pastTheTimeout", [](VlcDouble &v) { v.setFailure(VlcDouble::Failure::stall); },
			Outcome::placeholders, {}, 1},
		BadInputCase{"errorPage", [](VlcDouble &) {}, Outcome::fallback, {}, 2},
		BadInputCase{"noElements", [](VlcDouble &v) { answerBad(v, "<root></root>"); }, Outcome::fallback, {}, 2},
		BadInputCase{"notXml",
			[](VlcDouble &v) { answerBad(v, "this is <element type= no XML"); }, Outcome::emptyList, {}, 1,
			"Error parsing \"VLC Answer\": syntax error at line 1"},
		BadInputCase{"noRoot", [](VlcDouble &v) { answerBad(v, "<?xml version=\"1.0\"?><!-- <element type= -->"); },
			Outcome::emptyList, {}, 1, "Error: No Root Node\n"},
		BadInputCase{"elementsWithoutAttributes",
			[](VlcDouble &v) {
				// Six root children, none with both a usable type and a name, yield only a single
				// empty row.
				answerBad(v, "<root><element/><element type=\"directory\"/><element type=\"file\"/>"
							 "<element type=\"link\" name=\"l\"/><element name=\"n.avi\"/><other/></root>");
			},
			Outcome::listed, {""}, 1},
		BadInputCase{"nestedElements",
			[](VlcDouble &v) {
				// Only the root's direct children are listed. "b" and "d.avi" nested inside are
				// ignored, and the directory comes before the file.
				answerBad(v, "<root><element type=\"directory\" name=\"a\" path=\"/a\">"
							 "<element type=\"directory\" name=\"b\" path=\"/b\"/></element>"
							 "<element type=\"file\" name=\"c.avi\" path=\"/c.avi\" size=\"1\">"
							 "<element type=\"file\" name=\"d.avi\" path=\"/d.avi\"/></element></root>");
			},
			Outcome::listed, {"a", "c.avi"}, 1},
		BadInputCase{"rawNamesOfEveryByte",
			[](VlcDouble &v) {
				// Raw bytes 1 to 255 inside a name give an XML parse error: nothing is listed, and
				// there is no fallback request.
				answerBad(v, VlcDouble::browseXml({{"directory", "..", "/media/films/bad/..", 0},
								 {"file", allBytes(1) + ".avi", "/media/films/bad/x.avi", 0}}));
			},
			Outcome::emptyList, {}, 1, "Error parsing \"VLC Answer\": "},
		BadInputCase{"escapedNamesOfEveryByte",
			[](VlcDouble &v) {
				// Every byte escaped as %xx still ends in a parse error. Escapes are decoded
				// before the XML is parsed, so a decoded "<" or quote breaks the answer.
				eString escaped;
				for (unsigned char b : allBytes(0))
					escaped += eString::format("%%%02x", b);
				answerBad(v, VlcDouble::browseXml({{"directory", "..", "/media/films/bad/..", 0},
								 {"file", escaped + ".avi", "/media/films/bad/x.avi", 0}}));
			},
			Outcome::emptyList, {}, 1, "Error parsing \"VLC Answer\": "},
		BadInputCase{"escapedNamesOfEveryHarmlessByte",
			[](VlcDouble &v) {
				// Every byte that XML can carry in an attribute, escaped by VLC.
				eString escaped;
				// Bytes below 0x20, '<', '&', '"' and everything from 0x80 up are left out. The
				// decoded backslash then shows doubled in the row.
				for (unsigned char b : allBytes(0x20))
					if (b != '<' && b != '&' && b != '"' && b < 0x80)
						escaped += eString::format("%%%02x", b);
				answerBad(v, VlcDouble::browseXml({{"directory", "..", "/media/films/bad/..", 0},
								 {"directory", escaped, "/media/films/bad/x", 0}}));
			},
			Outcome::listed,
			{"",
				" !#$%'()*+,-./0123456789:;=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f"},
			1},
		BadInputCase{"tenMegabytes",
			[](VlcDouble &v) {
				// Ten mebibytes of padding in a non-element node does not stop the listing; only
				// the two elements become rows.
				eString padding(10 * 1024 * 1024, 'x');
				answerBad(v, "<root>\n<element type=\"directory\" name=\"..\" path=\"/media/films/bad/..\"/>\n"
							 "<element type=\"file\" name=\"big.avi\" path=\"/media/films/bad/big.avi\" size=\"1\"/>\n"
							 "<pad>" + padding + "</pad>\n</root>\n");
			},
			Outcome::listed, {"", "big.avi"}, 1}),
	[](const ::testing::TestParamInfo<BadInputCase> &info) { return eString(info.param.name); });
} // namespace
