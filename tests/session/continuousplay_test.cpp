// Choosing a file plays it, and the supervision plays on through the list to
// its end, where the end-of-list action is carried out.

#include "support/sessionfixture.h"

namespace
{
using namespace sessiontest;

// One end-of-list setting: shutDown is put into the plug-in's global of that name, quits and
// quitCode are what the host loop must report once the list is done, and picturesAtTheEnd is the
// picture count checked last; name only labels the instance.
struct EndOfListCase
{
	const char *name;
	int shutDown;
	bool quits;
	int quitCode;
	size_t picturesAtTheEnd;
};

class ContinuousPlayTest : public SessionTest, public ::testing::WithParamInterface<EndOfListCase>
{
};

TEST_P(ContinuousPlayTest, PlaysEveryFileThenCarriesOutTheEndOfListAction)
{
	const EndOfListCase &c = GetParam();
	installPictureTool();
	auto window = openBrowser();
	// The guard's picture is already counted here, so every later picture count includes this one.
	ASSERT_EQ(1u, picturesShown(1)) << "the timer guard's first run shows the picture";
	// Set after the browser is open and before any key, so only the end of the list reads it.
	shutDown = c.shutDown;

	runInside(*window, [&] {
		press({RcKey::down, RcKey::ok});
		// press returns while the first file is starting, so the window is still parked;
		// runUntilTrue then drives the loop through all three files until the list returns.
		EXPECT_FALSE(window->menuVisible) << "the window is parked while a file plays";
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; }));
	});

	// The expected inputs are quoted with eQUELT::quote, the form playedInputs reports them in,
	// and their order a, b, c shows that play moved on file by file.
	std::vector<eString> files = {"a.mpg", "b.mpg", "c.mpg"};
	std::vector<eString> inputs;
	for (const eString &file : files)
		inputs.push_back(eQUELT::quote("/media/films/" + file));
	EXPECT_EQ(inputs, playedInputs());
	EXPECT_EQ(3u, vlc.connections(VlcDouble::Port::stream));
	// One decoder set-up per file: three files give three calls.
	EXPECT_EQ(3u, decoderCalls("Set 100 200 "));
	EXPECT_EQ("c.mpg", loadFile);
	// After the last file there is no next one, so nextFile holds the end-of-list marker.
	EXPECT_EQ("Playlist End", nextFile);
	EXPECT_EQ(0, window->currentIndex);
	EXPECT_FALSE(window->playTimer->isActive());
	EXPECT_EQ(STATUS_IDLE, engine->status.load());
	EXPECT_EQ(c.quits, host.loop().quitRequested());
	if (c.quits)
	{
		EXPECT_EQ(c.quitCode, host.loop().quitCode());
	}
	// One picture before each following file, and one at the end of the list
	// when nothing else happens there.
	EXPECT_EQ(c.picturesAtTheEnd, picturesShown(c.picturesAtTheEnd));
	EXPECT_TRUE(watcher->shown.empty());
}

// Worked picture counts: one from the guard's first run, one each before b.mpg and c.mpg, and one
// at the end only for "nothing", giving 4 against 3; the two restarts quit with codes 2 and 4,
// switching off with 0. The lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(ShutDownModes, ContinuousPlayTest,
	::testing::Values(EndOfListCase{"nothing", 0, false, 0, 4}, EndOfListCase{"restartGui", 1, true, 2, 3},
		EndOfListCase{"restartReceiver", 2, true, 4, 3}, EndOfListCase{"switchOff", 3, true, 0, 3}),
	[](const ::testing::TestParamInfo<EndOfListCase> &info) { return eString(info.param.name); });

TEST_F(SessionTest, WithoutContinuousPlayTheFirstFileEndsTheList)
{
	// AUTOPLAY is set to 0 both before and after openBrowser, so it is 0 when OK is pressed,
	// whatever opening the browser does to it.
	AUTOPLAY = 0;
	// Mode 3, as in the switchOff case, shows that the end action still runs after the single
	// file: quit requested with code 0.
	shutDown = 3;
	auto window = openBrowser();
	AUTOPLAY = 0;
	runInside(*window, [&] {
		press({RcKey::down, RcKey::ok});
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; }));
	});

	EXPECT_EQ(1u, playedInputs().size());
	EXPECT_TRUE(host.loop().quitRequested());
	EXPECT_EQ(0, host.loop().quitCode());
}

TEST_F(SessionTest, StartOffsetsChooseTheStartWord)
{
	auto window = openBrowser();
	// Entry 1 carries a start offset of 7 minutes, so its start must end with a seek to +7m; entry
	// 2 has none.
	window->playList[1].startOffset = 7;
	loadFile = "a.mpg";
	window->playerStart(1);
	std::vector<eString> sent = commands();
	ASSERT_GE(sent.size(), 4u);
	EXPECT_EQ("in_play", sent[sent.size() - 2].left(7));
	EXPECT_EQ("seek&val=%2B7m", sent.back()) << "start3 with the offset";

	// Cleared so that commands() below holds only the second start's requests.
	vlc.clearRequests();
	window->playerStart(2);
	sent = commands();
	ASSERT_FALSE(sent.empty());
	EXPECT_EQ("in_play", sent.back().left(7)) << "start2: no seek follows";
	// The LCD is checked for a.mpg, the name put into loadFile above.
	EXPECT_EQ("a.mpg", eZapLCD::getInstance()->lcdMain->serviceName());
}
} // namespace
