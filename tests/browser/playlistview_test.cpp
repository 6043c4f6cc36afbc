// The play list's order, the list view with its pictures and highlight, the two
// list signals, and which files count as playable with which picture.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "host/actions.h"
#include "host/ezaplcd.h"
#include "host/mainloop.h"
#include "support/browserfixture.h"

namespace
{
using namespace browsertest;

// Builds an entry whose name and label are the same and whose path is "/pc/" plus the name, so
// record(ENTRY_DIRECTORY, "films") has the path "/pc/films". The OK test depends on that path to
// predict the browse request. The picture is left empty unless one is given.
PLAYLIST record(int type, const eString &name, const eString &picture = eString())
{
	PLAYLIST r;
	r.type = type;
	r.name = r.label = name;
	r.path = "/pc/" + name;
	r.picture = picture;
	return r;
}

// Collects the names in list order, so a test can compare the order viewList leaves the play list
// in.
std::vector<eString> names(const std::vector<PLAYLIST> &list)
{
	std::vector<eString> out;
	for (const PLAYLIST &r : list)
		out.push_back(r.name);
	return out;
}

// sortByName compares raw bytes. "Zoo" comes before "apple" because 'Z' is below 'a'. "Movie 10"
// comes before "Movie 2" because '1' is below '2'. A prefix comes before its longer name. An
// embedded NUL counts as a byte, so the three-byte "a\0b" sorts after "a".
TEST(SortByName, ComparesTheBytesWithoutCaseOrLocale)
{
	// before is whether a sorts strictly before b. Equal pairs expect false, which std::sort needs
	// from its comparison.
	struct Case
	{
		eString a, b;
		bool before;
	};
	const Case cases[] = {
		{"Zoo", "apple", true},
		{"apple", "Zoo", false},
		{"Movie 10", "Movie 2", true},
		{"", "B", true},
		{"B", "", false},
		{"abc", "abcd", true},
		{"abcd", "abc", false},
		{"same", "same", false},
		{"", "", false},
		{"z", "\xe4", true}, // bytes above 127 order after ASCII
		{"\xe4", "z", false},
		{eString("a\0b", 3), "a", false},
		{"a", eString("a\0b", 3), true},
	};
	for (const Case &c : cases)
	{
		// Both entries have the same kind, so only the names can decide.
		PLAYLIST a = record(ENTRY_PLAYABLE, c.a), b = record(ENTRY_PLAYABLE, c.b);
		EXPECT_EQ(c.before, sortByName(a, b)) << c.a << " / " << c.b;
	}
}

TEST(SortByType, OrdersByKindThenByName)
{
	// The expected order puts the parent first, then the directories, then the playable files,
	// with ENTRY_NO_SERVER last. Within one kind the names follow byte order, so "" comes before
	// "B", which comes before "a".
	std::vector<PLAYLIST> list = {record(ENTRY_PLAYABLE, "2.avi"), record(ENTRY_NO_SERVER, "A"),
		record(ENTRY_DIRECTORY, "x"), record(ENTRY_PLAYABLE, "10.avi"), record(ENTRY_PARENT, ""),
		record(ENTRY_DIRECTORY, "Y"), record(ENTRY_DIRECTORY, "b"), record(ENTRY_DIRECTORY, "B"),
		record(ENTRY_DIRECTORY, "a"), record(ENTRY_DIRECTORY, "")};
	std::sort(list.begin(), list.end(), sortByType);
	EXPECT_EQ((std::vector<eString>{"", "", "B", "Y", "a", "b", "x", "10.avi", "2.avi", "A"}), names(list));
	// The parent and one directory are both named "". This check shows that the kind, not the
	// name, puts the parent ahead.
	EXPECT_EQ(ENTRY_PARENT, list[0].type);
}

using ListViewTest = BrowserTest;

TEST_F(ListViewTest, FillsTheListInSortedOrderWithIndexes)
{
	auto window = openWindow();
	window->playList = {record(ENTRY_PLAYABLE, "2.avi"), record(ENTRY_DIRECTORY, "x"),
		record(ENTRY_PLAYABLE, "10.avi"), record(ENTRY_PARENT, ""), record(ENTRY_DIRECTORY, "Y")};

	window->viewList(0);

	EXPECT_EQ((std::vector<eString>{"", "Y", "x", "10.avi", "2.avi"}), names(window->playList));
	EXPECT_EQ(rows(*window), (std::vector<eString>{"", "Y", "x", "10.avi", "2.avi"}));
	// Each row's index equals its position, so a row leads back to its record in playList.
	for (int i = 0; i < window->fileList->getCount(); ++i)
		EXPECT_EQ(i, window->fileList->getEntry(i)->getIndex());
	// A fresh list highlights its first entry; the status line follows.
	EXPECT_EQ(0, window->fileList->getCurrentIndex());
	// Index 0 is the parent entry, and this is its status text.
	EXPECT_EQ("Go up one directory level", window->statusBar->getText());
}

TEST_F(ListViewTest, SortsABigListAsSortByTypeOrdersItAndKeepsEveryRecord)
{
	// Names of every kind in a scrambled order: duplicates, prefixes of each
	// other, bytes above 127, the empty name.
	const char *const stems[] = {"", "a", "ab", "abc", "B", "\xe4x", "\xc3\xa9t\xc3\xa9", "Movie 10", "Movie 2", "z"};
	std::vector<PLAYLIST> list;
	// A fixed seed makes the scrambled list the same on every run.
	unsigned seed = 7;
	for (int i = 0; i < 600; ++i)
	{
		// A linear congruential step. The bits above 8 pick a type from 0 to 3, and the bits above
		// 16 pick a stem.
		seed = seed * 1103515245u + 12345u;
		PLAYLIST r = record(int(seed >> 8) % 4, stems[(seed >> 16) % std::size(stems)]);
		// The path and startOffset both carry i, so a record torn apart by the sort would show a
		// path that disagrees with its offset. For example, the fifth record has "/pc/4" and
		// offset 4.
		r.path = eString::format("/pc/%d", i);
		r.startOffset = i;
		list.push_back(r);
	}
	auto window = openWindow();
	window->playList = list;

	window->viewList(0);

	const std::vector<PLAYLIST> &sorted = window->playList;
	ASSERT_EQ(list.size(), sorted.size());
	EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), sortByType));
	// Every record once, whole: its path and offset still belong together.
	std::vector<int> offsets;
	for (const PLAYLIST &r : sorted)
	{
		EXPECT_EQ(eString::format("/pc/%d", r.startOffset), r.path);
		offsets.push_back(r.startOffset);
	}
	// Once sorted, the offsets must be exactly 0 to 599, so each record is present exactly once.
	std::sort(offsets.begin(), offsets.end());
	for (int i = 0; i < int(offsets.size()); ++i)
		ASSERT_EQ(i, offsets[size_t(i)]);
	// Every row shows the label of the record at its position.
	for (int i = 0; i < window->fileList->getCount(); ++i)
		ASSERT_EQ(sorted[size_t(i)].label, window->fileList->getEntry(i)->getText());
}

TEST_F(ListViewTest, HighlightsTheChosenEntryButNeverTheParent)
{
	struct Case
	{
		// select is the index passed to viewList, and current is the row expected to be
		// highlighted.
		int select;
		int current;
	};
	// Two ".." entries, so one of them stands at an index a caller may ask for.
	const Case cases[] = {{0, 0}, {3, 3}, {4, 4}, {1, 0}, {-2, 0}, {5, 0}, {99, 0}};
	auto window = openWindow();
	for (const Case &c : cases)
	{
		// The list is rebuilt for each case in sortByType order already, so the sort leaves each
		// index on the record the case means.
		window->playList = {record(ENTRY_PARENT, ""), record(ENTRY_PARENT, "p"), record(ENTRY_DIRECTORY, "d"),
			record(ENTRY_PLAYABLE, "a.avi"), record(ENTRY_PLAYABLE, "b.avi")};
		// This offset shows up in the status line as "05min.", padded to two digits.
		window->playList[3].startOffset = 5;
		window->viewList(c.select);
		// An index on the second parent (1), a negative index, or one past the five rows (5, 99)
		// all fall back to row 0.
		EXPECT_EQ(c.current, window->fileList->getCurrentIndex()) << "select " << c.select;
	}
	window->viewList(3);
	// The size reads 0 MB because record leaves sizeMB unset.
	EXPECT_EQ("Startoffset: 05min.\nFile: a.avi\nSize: 0 MB", window->statusBar->getText());
}

TEST_F(ListViewTest, AnEmptyListKeepsTheStatusLine)
{
	auto window = openWindow();
	// An empty list highlights nothing, so the status bar still shows the help text set here
	// before the refill.
	window->fileList->setHelpText("before");
	window->playList.clear();
	window->viewList(0);
	EXPECT_EQ(0, window->fileList->getCount());
	EXPECT_EQ("before", window->statusBar->getText());
}

TEST_F(ListViewTest, ShowsThePictureOfEachEntrysKindDecodedOncePerFile)
{
	const eString dir = "/var/tuxbox/config/enigma/pictures/quelt/";
	// writePicture stores decodable pictures of the given sizes where the list looks for its
	// pictures.
	writePicture(dir + "goup.png", 16, 16);
	writePicture(dir + "folder.png", 16, 12);
	writePicture(dir + "avi.png", 32, 24);
	writePicture(dir + "mpg.png", 24, 24);
	writePicture(dir + "default.png", 20, 20);
	auto window = openWindow();
	// The parent gets goup.png and directories get folder.png. A playable file gets its own
	// picture, or none when that file is missing or the picture is empty. ENTRY_NO_SERVER gets
	// default.png. The list is already sorted, so row i is record i.
	window->playList = {record(ENTRY_PARENT, ""), record(ENTRY_DIRECTORY, "d"), record(ENTRY_DIRECTORY, "e"),
		record(ENTRY_PLAYABLE, "a.avi", "avi.png"), record(ENTRY_PLAYABLE, "b.mpg", "mpg.png"),
		record(ENTRY_PLAYABLE, "c.avi", "avi.png"), record(ENTRY_PLAYABLE, "d.xyz", "missing.png"),
		record(ENTRY_PLAYABLE, "e.xyz", ""), record(ENTRY_PLAYABLE, "f.xyz", "missing.png"),
		record(ENTRY_NO_SERVER, "n")};

	window->viewList(0);

	struct Expected
	{
		const char *file; // null: no picture
		eSize size;
	};
	const Expected expected[] = {{"goup.png", {16, 16}}, {"folder.png", {16, 12}}, {"folder.png", {16, 12}},
		{"avi.png", {32, 24}}, {"mpg.png", {24, 24}}, {"avi.png", {32, 24}}, {nullptr, {}}, {nullptr, {}},
		{nullptr, {}}, {"default.png", {20, 20}}};
	ASSERT_EQ(std::size(expected), size_t(window->fileList->getCount()));
	std::map<eString, gPixmap *> pictureOfFile;
	for (size_t i = 0; i < std::size(expected); ++i)
	{
		gPixmap *picture = window->fileList->getEntry(int(i))->getPixmap();
		if (!expected[i].file)
		{
			EXPECT_EQ(nullptr, picture) << "row " << i;
			continue;
		}
		ASSERT_NE(nullptr, picture) << "row " << i;
		// The pixmap's source must end with the full path of the expected file.
		EXPECT_EQ(dir + expected[i].file, picture->source.right(dir.size() + strlen(expected[i].file)));
		EXPECT_EQ(expected[i].size, picture->size());
		// Entries of one picture file share its one decoded picture.
		auto known = pictureOfFile.emplace(expected[i].file, picture).first;
		EXPECT_EQ(known->second, picture) << "row " << i;
	}
	// Five distinct files are used: goup, folder, avi, mpg and default.
	EXPECT_EQ(5u, pictureOfFile.size());
	// In this filling, the last row's picture is the one eQUELT::icon holds.
	EXPECT_EQ(window->fileList->getEntry(9)->getPixmap(), eQUELT::icon);
	// listIcons keeps one decoded picture per distinct file, five in all.
	EXPECT_EQ(5u, window->listIcons.size());

	// A refill releases the old pictures.
	window->playList = {record(ENTRY_DIRECTORY, "d")};
	window->viewList(0);
	// Only folder.png is left after the refill, so listIcons holds one picture.
	EXPECT_EQ(1u, window->listIcons.size());
	EXPECT_EQ(window->fileList->getEntry(0)->getPixmap(), eQUELT::icon);
}

TEST_F(ListViewTest, APictureFileChangedBetweenTwoListingsIsReadAgain)
{
	const eString dir = "/var/tuxbox/config/enigma/pictures/quelt/";
	writePicture(dir + "avi.png", 32, 24);
	auto window = openWindow();
	// Refills with two rows that share avi.png and checks that they share one pixmap. It returns
	// that pixmap's size, or an empty eSize when there is no picture.
	auto list = [&] {
		window->playList = {record(ENTRY_PLAYABLE, "a.avi", "avi.png"), record(ENTRY_PLAYABLE, "b.avi", "avi.png")};
		window->viewList(0);
		gPixmap *first = window->fileList->getEntry(0)->getPixmap();
		EXPECT_EQ(first, window->fileList->getEntry(1)->getPixmap());
		return first ? first->size() : eSize();
	};
	EXPECT_EQ(eSize(32, 24), list());

	// A new size proves that the file is decoded again rather than taken from the earlier listing.
	writePicture(dir + "avi.png", 16, 16);
	EXPECT_EQ(eSize(16, 16), list());
	host.removeFile(dir + "avi.png");
	// With the file gone, neither row has a picture.
	EXPECT_EQ(eSize(), list());
	writePicture(dir + "avi.png", 20, 10);
	EXPECT_EQ(eSize(20, 10), list());
}

TEST_F(ListViewTest, ARefreshWhileARecordingIsDueClosesTheWindow)
{
	auto window = openWindow();
	window->playList = {record(ENTRY_DIRECTORY, "d")};

	// Without a recording due the window stays until something else closes it.
	TIMEREVENT = 0;
	window->viewList(0);
	// The close is posted to the loop so that exec runs first and then returns 42.
	host.loop().post([&] { window->close(42); });
	EXPECT_EQ(42, window->exec());

	// With a recording due, viewList still fills the list, and exec returns 0 at once.
	TIMEREVENT = 1;
	window->viewList(0);
	EXPECT_EQ(1, window->fileList->getCount());
	EXPECT_EQ(0, window->exec());
}

TEST_F(ListViewTest, TheStatusLineAndTheLcdFollowTheHighlight)
{
	auto window = openWindow();
	window->playList = {record(ENTRY_PARENT, ""), record(ENTRY_DIRECTORY, "films"), record(ENTRY_PLAYABLE, "a.avi")};
	window->viewList(0);
	KeyQueue keys(&host.loop());
	eZapLCDMain *lcd = eZapLCD::getInstance()->lcdMain;

	// Two presses of down move the highlight from the parent at row 0 to a.avi at row 2.
	keys.push({RcKey::down, RcKey::down});
	eTimer closer(&host.loop());
	// A one-shot timer ends exec once the keys have been handled.
	closer.timeout.connect([&] { window->close(0); });
	closer.start(100, true);
	EXPECT_EQ(0, window->exec());
	// Nothing is left pending, so both keys reached the list.
	EXPECT_EQ(0u, keys.pending());

	EXPECT_EQ(2, window->currentIndex);
	EXPECT_EQ("Startoffset: 00min.\nFile: a.avi\nSize: 0 MB", window->statusBar->getText());
	// The LCD shows the highlighted entry's name.
	EXPECT_EQ("a.avi", lcd->serviceName());

	// Parked, or without VLC, the highlight changes nothing.
	lcd->setServiceName("QUELT");
	// menuVisible false is the parked state. The window ignores highlight changes while parked.
	window->menuVisible = false;
	window->listSelChanged(window->fileList->getEntry(1));
	window->menuVisible = true;
	CONNECTION = false;
	window->listSelChanged(window->fileList->getEntry(1));
	// A null entry is ignored as well.
	window->listSelChanged(nullptr);
	EXPECT_EQ(2, window->currentIndex);
	EXPECT_EQ("QUELT", lcd->serviceName());

	CONNECTION = true;
	window->listSelChanged(window->fileList->getEntry(1));
	// With VLC back, the same call moves currentIndex, and the status line and LCD follow the
	// directory row.
	EXPECT_EQ(1, window->currentIndex);
	EXPECT_EQ("Enter directory", window->statusBar->getText());
	EXPECT_EQ("films", lcd->serviceName());
}

// The listing requests among what VLC received.
std::vector<eString> browseTargets(const VlcDouble &vlc)
{
	std::vector<eString> out;
	// find returning 0 means the target starts with the browse path, so status requests are left
	// out.
	for (const eString &target : vlc.targets())
		if (target.find("/requests/browse.xml") == 0)
			out.push_back(target);
	return out;
}

TEST_F(ListViewTest, OkOnADirectoryListsItAndOnAFileNamesItAndTheNext)
{
	// The double answers only for the paths record() builds and for the ".." path that VLC gave
	// back.
	vlc.setBrowse("/pc/films", VlcDouble::browseXml({{"directory", "..", "/pc/films/..", 0}}));
	vlc.setBrowse("/pc/films/..",
		VlcDouble::browseXml({{"directory", "..", "/pc/films/../..", 0}, {"directory", "films", "/pc/films", 0}}));
	auto window = openWindow();
	window->playList = {record(ENTRY_PARENT, ""), record(ENTRY_DIRECTORY, "films"), record(ENTRY_PLAYABLE, "a.avi"),
		record(ENTRY_PLAYABLE, "b.avi")};
	window->viewList(0);
	vlc.clearRequests();

	// Files are played, not listed; playing parks the window.
	window->listSelected(window->fileList->getEntry(2));
	// loadFile gets the chosen file's name, and nextFile gets the name of the entry after it.
	EXPECT_EQ("a.avi", loadFile);
	EXPECT_EQ("b.avi", nextFile);
	// Playing parks the window, so it is shown again before the next OK.
	window->menuVisible = true;
	window->listSelected(window->fileList->getEntry(3));
	EXPECT_EQ(3, window->currentIndex);
	EXPECT_EQ("b.avi", loadFile);
	// The last file has no successor, so nextFile becomes "Playlist End".
	EXPECT_EQ("Playlist End", nextFile);
	EXPECT_TRUE(browseTargets(vlc).empty());
	window->menuVisible = true;

	// Parked, without VLC or without an entry, OK does nothing.
	vlc.clearRequests();
	window->menuVisible = false;
	window->listSelected(window->fileList->getEntry(1));
	window->menuVisible = true;
	CONNECTION = false;
	window->listSelected(window->fileList->getEntry(1));
	CONNECTION = true;
	window->listSelected(nullptr);
	EXPECT_EQ("b.avi", loadFile);
	// None of the three calls sent any request.
	EXPECT_TRUE(vlc.targets().empty());

	window->playList = {record(ENTRY_PARENT, ""), record(ENTRY_DIRECTORY, "films"), record(ENTRY_PLAYABLE, "a.avi")};
	window->viewList(0);
	window->listSelected(window->fileList->getEntry(1));
	EXPECT_EQ(1, window->currentIndex);
	// OK on a directory also sets loadFile and nextFile, to "films" and the entry after it.
	EXPECT_EQ("films", loadFile);
	EXPECT_EQ("a.avi", nextFile);
	// The path goes out percent-encoded with lower-case hex, so "/" becomes "%2f".
	EXPECT_EQ(std::vector<eString>{"/requests/browse.xml?dir=%2fpc%2ffilms"}, browseTargets(vlc));
	EXPECT_EQ("File: /pc/films", window->getText());
	// The answer for /pc/films has only "..", which shows as one empty row.
	EXPECT_EQ(std::vector<eString>{""}, rows(*window));

	// ".." lists the path as VLC gave it; VLC resolves the dots.
	vlc.clearRequests();
	window->listSelected(window->fileList->getEntry(0));
	// The dots are encoded too, as "%2e".
	EXPECT_EQ(std::vector<eString>{"/requests/browse.xml?dir=%2fpc%2ffilms%2f%2e%2e"}, browseTargets(vlc));
	EXPECT_EQ("File: /pc/films/..", window->getText());
	EXPECT_EQ((std::vector<eString>{"", "films"}), rows(*window));
}

TEST_F(ListViewTest, PlayableTypesAndPicturesComeFromTheFileSetups)
{
	struct Case
	{
		const char *name;
		bool playable;
		const char *picture;
	};
	const Case cases[] = {
		{"movie.AVI", true, "avi.png"},
		{"movie.avi", true, "avi.png"},
		{"MOVIE.Avi", true, "avi.png"},
		{"trailer.mpg", true, "mpg.png"},
		{"trailer.MPG", true, "mpg.png"},
		{"README", true, "text.png"},     // no dot: the whole name is the extension
		{"archive.tar.gz", true, ""},      // the last dot counts; the setup has no picture
		{"archive.tar", false, ""},
		{"movie.", false, ""},             // an empty extension
		{"avi", true, "avi.png"},
		{"movie.avi.txt", false, ""},
		{"", false, ""},
	};
	auto window = openWindow();
	for (const Case &c : cases)
	{
		// The extension is what follows the last dot, compared without case. A name without a dot
		// is its own extension.
		EXPECT_EQ(c.playable, window->checkExtensions(c.name)) << c.name;
		EXPECT_EQ(c.picture, window->getPicture(eString(c.name))) << c.name;
	}
	// getPicture with an int maps 3 to dvd.png and 1 or 2 to vcd.png. Every other value, including
	// 0, 4 and -1, gives error.png.
	EXPECT_EQ("dvd.png", window->getPicture(3));
	EXPECT_EQ("vcd.png", window->getPicture(1));
	EXPECT_EQ("vcd.png", window->getPicture(2));
	for (int kind : {0, 4, -1})
		EXPECT_EQ("error.png", window->getPicture(kind)) << kind;
}
} // namespace
