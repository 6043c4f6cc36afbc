// Browsing a VLC 3: the main window finds out from VLC's status that it speaks
// the Lua dialect and reads its listings, whose entries VLC 3 writes with other
// types, quoting and attribute order; its error page for a directory it cannot
// list leads to the start directory as the classic 404 page does.


#include <algorithm>

#include "browser/browseanswer.h"
#include "support/browserfixture.h"
#include "support/pieces.h"
#include "support/testfiles.h"
#include "vlc/vlcdialect.h"

namespace
{
using namespace browsertest;

eString vlc3Answer(const char *name)
{
	eString text = readSourceFile(eString("tests/fixtures/vlc3/") + name);
	EXPECT_FALSE(text.empty()) << name << " not found; run through ctest";
	return text;
}

class LuaBrowseTest : public BrowserTest
{
protected:
	void SetUp() override
	{
		BrowserTest::SetUp();
		vlc.setStatusXml(vlc3Answer("status-playing.xml"));
	}
	void TearDown() override
	{
		setActiveVlcDialect(classicDialect());
		BrowserTest::TearDown();
	}
};

TEST_F(LuaBrowseTest, ListsTheEntriesOfAVlc3Listing)
{
	vlc.setBrowse("/media/films", vlc3Answer("browse-dir.xml"));
	auto window = openWindow();
	EXPECT_STREQ("lua", activeVlcDialect().name());
	EXPECT_EQ("/requests/status.xml", vlc.targets().at(0)) << "the dialect is asked before the first listing";

	EXPECT_TRUE(CONNECTION);
	// song.mp3 has no setup in these settings.
	EXPECT_EQ((std::vector<eString>{"", "Series", "Clip One.mpg", "film.avi"}), rows(*window));
	EXPECT_EQ((std::vector<int>{ENTRY_PARENT, ENTRY_DIRECTORY, ENTRY_PLAYABLE, ENTRY_PLAYABLE}), types(*window));
	EXPECT_EQ((std::vector<eString>{"/srv/videos/..", "/srv/videos/Series", "/srv/videos/Clip One.mpg",
				  "/srv/videos/film.avi"}),
		paths(*window));
	EXPECT_EQ(0, window->playList[3].sizeMB);
	EXPECT_EQ("avi.png", window->playList[3].picture);
}

TEST_F(LuaBrowseTest, ADirectoryVlc3CannotListFallsBackToTheStartDirectory)
{
	vlc.setBrowse("/media/films", vlc3Answer("browse-dir.xml"));
	vlc.setBrowse("/gone", vlc3Answer("browse-missing.html"));
	auto window = openWindow();
	vlc.clearRequests();

	window->loadList(LIST_FILE, "/gone");
	EXPECT_EQ((std::vector<eString>{"/requests/browse.xml?dir=%2fgone", "/requests/browse.xml?dir=%2fmedia%2ffilms"}),
		vlc.targets());
	EXPECT_TRUE(CONNECTION);
	EXPECT_EQ(4u, rows(*window).size());

	// With the start directory unreadable too, the viewer gets the placeholders.
	vlc.setBrowse("/media/films", vlc3Answer("browse-missing.html"));
	window->loadList(LIST_FILE, "/gone");
	EXPECT_FALSE(CONNECTION);
	EXPECT_EQ(placeholderRows(), rows(*window));
	EXPECT_EQ(noConnectionTitle(), window->getText());
}
// VLC 3 writes names and paths as they are (XML-escaped, UTF-8): a "+", a "%"
// and an accent stay what they are, and a path goes back to VLC as the same
// bytes, quoted, for the next listing.
TEST_F(LuaBrowseTest, OddNamesAreListedAsVlc3WritesThemAndGoBackAsTheSameBytes)
{
	vlc.setBrowse("/media/films", vlc3Answer("browse-odd-names.xml"));
	auto window = openWindow();
	std::vector<eString> shown = rows(*window), sent = paths(*window);
	for (const char *name : {"dir +\xc3\xa9", "100%.avi", "a+b.avi", "caf\xc3\xa9.avi", "it's & <x>.avi"})
		EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), eString(name))) << name;
	for (const char *path : {"/srv/names/dir +\xc3\xa9", "/srv/names/100%.avi", "/srv/names/a+b.avi"})
		EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), eString(path))) << path;

	vlc.clearRequests();
	window->loadList(LIST_FILE, "/srv/names/dir +\xc3\xa9");
	EXPECT_EQ("/requests/browse.xml?dir=%2fsrv%2fnames%2fdir%20%2b%c3%a9", vlc.targets().at(0));
}

// VLC 3 on Windows: backslashes are single, and stay so on the way back.
TEST_F(LuaBrowseTest, WindowsPathsKeepTheirSingleBackslashes)
{
	vlc.setBrowse("/media/films", vlc3Answer("browse-windows-paths.xml"));
	auto window = openWindow();
	std::vector<eString> sent = paths(*window);
	for (const char *path : {"C:\\films\\..", "C:\\films\\a+b.avi", "C:\\films\\Serien 100%",
			 "C:\\films\\\xc3\x9crlaub.mpg"})
		EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), eString(path))) << path;
	EXPECT_EQ(2, window->playList[std::find(sent.begin(), sent.end(), eString("C:\\films\\a+b.avi")) - sent.begin()].sizeMB);

	vlc.clearRequests();
	window->loadList(LIST_FILE, "C:\\films\\Serien 100%");
	EXPECT_EQ("/requests/browse.xml?dir=C:%5cfilms%5cSerien%20100%25", vlc.targets().at(0));
}
// A listing is read as VLC sends it, piece by piece: wherever the pieces cut
// it, the list, the folder remembered and what is printed are those of the
// whole answer, in both dialects, for an answer with every kind of name and
// for a broken one.
TEST_F(LuaBrowseTest, AnAnswerReadInPiecesListsWhatTheWholeAnswerLists)
{
	struct Answer
	{
		const VlcDialect &dialect;
		eString text;
	};
	const Answer answers[] = {
		{luaDialect(), vlc3Answer("browse-odd-names.xml")},
		{luaDialect(), vlc3Answer("browse-windows-paths.xml")},
		{luaDialect(), "<root><element type='file' name='a.avi' path='/a.avi' size='9'/>\n<element type="},
		{classicDialect(),
			VlcDouble::browseXml({{"directory", "..", "C%3a%5cfilms%5c..", 0}, {"file", "a%2bb+c.avi", "C%3a%5ca", 3 << 20},
				{"file", "100%25.mpg", "/f/100%25.mpg", 1}})},
	};
	auto window = openWindow();
	auto listed = [&] {
		eString summary = "folder " + l_path + "\n";
		for (const PLAYLIST &entry : window->playList)
			summary += eString::format("%d|%s|%s|%s|%s|%d\n", entry.type, entry.name.c_str(), entry.label.c_str(),
				entry.path.c_str(), entry.picture.c_str(), entry.sizeMB);
		return summary;
	};
	for (const Answer &answer : answers)
	{
		setActiveVlcDialect(answer.dialect);
		window->playList.clear();
		l_path = "/before";
		::testing::internal::CaptureStdout();
		appendListing(*window, answer.dialect.listingText(answer.text), "/listed");
		const eString printed = ::testing::internal::GetCapturedStdout();
		const eString whole = listed();
		// Entries listed, or an error printed.
		ASSERT_TRUE(whole.size() > 20 || !printed.empty()) << answer.text;
		for (const std::vector<std::string_view> &pieces : everySplit(answer.text))
		{
			window->playList.clear();
			l_path = "/before";
			ListingReader reader(*window);
			for (std::string_view piece : pieces)
				reader.take(piece.data(), piece.size());
			EXPECT_EQ(answer.dialect.validListing(answer.text), reader.valid());
			::testing::internal::CaptureStdout();
			reader.appendTo(*window, "/listed");
			EXPECT_EQ(printed, ::testing::internal::GetCapturedStdout());
			ASSERT_EQ(whole, listed()) << answer.dialect.name() << " answer in " << pieces.size() << " pieces";
		}
	}
}
} // namespace
