// Resuming where the viewer stopped: the stops that ask VLC where the file is,
// the end that forgets it, and the listing and the start that use it.

#include "session/resumetable.h"
#include "support/boxsandbox.h"
#include "support/sessionfixture.h"
#include "timerguard/guardstate.h"

namespace
{
using namespace sessiontest;

// SetUp turns AUTOPLAY off, so a file that ends brings the list back instead of starting the next
// file.
class ResumeTest : public SessionTest
{
protected:
	void SetUp() override
	{
		SessionTest::SetUp();
		// A fatal assertion in the base SetUp only leaves that function, so this check stops the
		// set-up from going on.
		if (HasFatalFailure())
			return;
		AUTOPLAY = 0;
	}

	// The key the plug-in stores for a file: loopback address, the double's web port as decimal
	// text and the path under /media/films; the tests look up positions with exactly this key.
	ResumeKey keyOf(const char *name) const
	{
		return {"127.0.0.1", eString::format("%d", vlc.webPort()), eString("/media/films/") + name};
	}

	// Loads the table from the file on each call, so every check sees what was last saved, not a
	// copy held in memory.
	ResumeTable table() const { return ResumeTable::load(hostPath(resumeFile)); }

	// Load, remember, save: entries stored earlier stay in the file.
	void store(const char *name, int minutes) const
	{
		ResumeTable t = table();
		t.remember(keyOf(name), minutes);
		ASSERT_TRUE(t.save(hostPath(resumeFile)));
	}

	// Linear search by name; when nothing matches it records a non-fatal failure and returns a
	// static empty entry, so the caller can still read its fields.
	static const PLAYLIST &entryNamed(const eQUELT &window, const char *name)
	{
		for (const PLAYLIST &entry : window.playList)
			if (entry.name == name)
				return entry;
		static const PLAYLIST none;
		ADD_FAILURE() << "no entry " << name;
		return none;
	}

	// a.mpg plays on with its first supervision tick over.
	void playFirstFile()
	{
		// Down then OK starts a.mpg; 1800 ms on the loop lets the first supervision tick pass, and
		// clearing the requests leaves webSteps with only what the next stop sends.
		press({RcKey::down, RcKey::ok});
		ASSERT_EQ(STATUS_STARTED, engine->status.load());
		runFor(1800);
		ASSERT_EQ(STATUS_PLAYING, engine->status.load());
		vlc.clearRequests();
	}

	std::vector<eString> webSteps() const { return vlc.webSteps(); }

	void waitOutTheRestartDelay()
	{
		// Runs the loop until the global waitStart drops; the tests wait for this before a key
		// that lists or starts again.
		ASSERT_TRUE(runUntilTrue([] { return !waitStart; }));
	}
};

TEST_F(ResumeTest, ExitRemembersTheMinuteTheViewerSawAndTheFileStartsThereAgain)
{
	// Worked value: 2550 s is 42.5 min, which the stop rounds down to 42.
	serveEndlessStreams();
	// 42 min 30 s: what little the buffer holds at the double's rate does
	// not reach back into minute 41.
	vlc.setStatusXml(VlcDouble::playingStatusXml(2550, 5400));
	auto window = openBrowser();
	runInside(*window, [&] {
		playFirstFile();
		press({RcKey::exit});
		std::vector<eString> steps = webSteps();
		ASSERT_FALSE(steps.empty());
		EXPECT_EQ("status", steps.front()) << "VLC is asked before it is stopped";
		EXPECT_TRUE(inOrder(steps, {"status", "pl_stop"})) << ::testing::PrintToString(steps);

		// Only the stopped file gets a position; b.mpg was never played and has none.
		EXPECT_EQ(42, table().find(keyOf("a.mpg")));
		EXPECT_EQ(-1, table().find(keyOf("b.mpg")));
		EXPECT_EQ(42, entryNamed(*window, "a.mpg").startOffset) << "the list that comes back carries it";
		press({RcKey::up});
		// find returns 0 only when the help text begins with the offset line.
		EXPECT_EQ(0u, window->fileList->getHelpText().find("Startoffset: 42min.")) << window->fileList->getHelpText();

		// A new listing takes the position from the file; the digits move it
		// as they move any offset, and OK starts there.
		press({RcKey::red});
		EXPECT_EQ(42, entryNamed(*window, "a.mpg").startOffset);
		EXPECT_EQ(0, entryNamed(*window, "b.mpg").startOffset);
		// The listing just shown started the restart delay, so the next keys wait for it to end.
		waitOutTheRestartDelay();
		press({RcKey::down});
		ASSERT_EQ("a.mpg", window->playList[size_t(window->currentIndex)].name);
		// Digit 6 moves the 42 read from the file to 43, as it would any offset.
		press({RcKey::digit6});
		EXPECT_EQ(0u, window->fileList->getHelpText().find("Startoffset: 43min."));
		vlc.clearRequests();
		press({RcKey::ok});
		// The start stops and empties VLC's list before the seek to the new offset.
		EXPECT_TRUE(inOrder(webSteps(), {"pl_stop", "pl_empty", "seek&val=%2B43m"}))
			<< ::testing::PrintToString(webSteps());
		press({RcKey::exit});
	});
}

// Five ways a file can stop; each is run from a fresh state: no resume file, reset plug-in globals
// and AUTOPLAY set to 0 again after that reset.
TEST_F(ResumeTest, EveryStopAsksVlcWhereTheFileIsBeforeItStopsIt)
{
	serveEndlessStreams();
	vlc.setStatusXml(VlcDouble::playingStatusXml(2550, 5400));
	struct
	{
		const char *what;
		std::vector<RcKey> start; // from the first listing to the file playing
		const char *file;
		std::function<void(eQUELT &)> stop;
	} const cases[] = {
		{"Exit", {RcKey::down, RcKey::ok}, "a.mpg", [](eQUELT &) { press({RcKey::exit}); }},
		{"skip forward", {RcKey::down, RcKey::ok}, "a.mpg", [](eQUELT &) { press({RcKey::digit9, RcKey::blue}); }},
		{"skip back", {RcKey::down, RcKey::down, RcKey::ok}, "b.mpg",
			[](eQUELT &) { press({RcKey::digit9, RcKey::red}); }},
		{"another file chosen", {RcKey::down, RcKey::ok}, "a.mpg",
			[](eQUELT &) { press({RcKey::down, RcKey::down, RcKey::ok}); }},
		{"the timer guard's close-down", {RcKey::down, RcKey::ok}, "a.mpg",
			[](eQUELT &window) {
				// The timer guard's close-down: TIMEREVENT is raised before closeApp and dropped
				// again after each case.
				TIMEREVENT = 1;
				window.closeApp();
			}},
	};
	for (const auto &c : cases)
	{
		host.removeFile(resumeFile);
		resetPluginGlobals();
		AUTOPLAY = 0;
		auto window = openBrowser();
		runInside(*window, [&] {
			for (RcKey key : c.start)
				press({key});
			runFor(1800);
			ASSERT_EQ(STATUS_PLAYING, engine->status.load()) << c.what;
			vlc.clearRequests();
			c.stop(*window);
			std::vector<eString> steps = webSteps();
			// A status request must come before the first pl_stop: searching only up to the stop
			// returns the stop itself when there is none.
			auto stop = std::find(steps.begin(), steps.end(), "pl_stop");
			EXPECT_NE(steps.end(), stop) << c.what << ": " << ::testing::PrintToString(steps);
			EXPECT_NE(stop, std::find(steps.begin(), stop, "status")) << c.what << ": " << ::testing::PrintToString(steps);
			EXPECT_EQ(42, table().find(keyOf(c.file))) << c.what;
			// The table must hold the stopped file's 42 and nothing else.
			EXPECT_EQ(1u, table().size()) << c.what;
			// Skips and a newly chosen file leave another file playing; closing and stopping the
			// engine then lets the next case begin on an idle engine.
			if (!window->menuVisible || engine->status != STATUS_IDLE)
			{
				engine->handle(EngineEvent::closing);
				engine->control("stop", "nofile", 1);
			}
		});
		TIMEREVENT = 0;
	}
}

TEST_F(ResumeTest, AFileThatPlaysToItsEndIsForgotten)
{
	// a.mpg's stored 42 makes its start seek to +42m; playing it to its end must remove that entry
	// and leave b.mpg's 7 alone.
	store("a.mpg", 42);
	store("b.mpg", 7);
	auto window = openBrowser();
	runInside(*window, [&] {
		EXPECT_EQ(42, entryNamed(*window, "a.mpg").startOffset);
		press({RcKey::down, RcKey::ok});
		EXPECT_TRUE(inOrder(webSteps(), {"seek&val=%2B42m"})) << ::testing::PrintToString(webSteps());
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; })) << "continuous play is off";
	});
	EXPECT_EQ(-1, table().find(keyOf("a.mpg")));
	EXPECT_EQ(7, table().find(keyOf("b.mpg")));
	// The list that returns after the end no longer carries the forgotten offset.
	EXPECT_EQ(0, entryNamed(*window, "a.mpg").startOffset);
}

TEST_F(ResumeTest, StopsNearEitherEndForgetAndAnAnswerWithoutATimeKeepsThePosition)
{
	serveEndlessStreams();
	struct
	{
		const char *what;
		eString status;
		int code; // the web interface's answers; 0: as VLC gives them
		// remembered -1 means the entry is forgotten; 42 means the stored value stays, because the
		// answer gives no usable time. The two near-end cases use 50 s, and 5300 s with 100 s left
		// of 5400.
		int remembered;
	} const cases[] = {
		{"first minute", VlcDouble::playingStatusXml(50, 5400), 0, -1},
		{"last two minutes", VlcDouble::playingStatusXml(5300, 5400), 0, -1},
		{"no time", "<?xml version=\"1.0\"?>\n<root>\n<length>5400</length>\n<state>playing</state>\n</root>\n", 0, 42},
		{"a time that is none", VlcDouble::playingStatusXml(0, 5400).replace(
			VlcDouble::playingStatusXml(0, 5400).find("<time>0"), 7, "<time>x"), 0, 42},
		{"not XML", "time 2550", 0, 42},
		{"an error page", VlcDouble::playingStatusXml(2550, 5400), 500, 42},
	};
	auto window = openBrowser();
	runInside(*window, [&] {
		for (const auto &c : cases)
		{
			// Each case restores a.mpg's 42 and a plain status answer, then waits out the delay
			// and relists with red, so a.mpg starts from its stored position again.
			store("a.mpg", 42);
			vlc.setStatusCode(0);
			vlc.setStatusXml(VlcDouble::defaultStatusXml());
			waitOutTheRestartDelay();
			press({RcKey::red}); // the list, with a.mpg at its position
			playFirstFile();
			vlc.setStatusXml(c.status);
			vlc.setStatusCode(c.code);
			press({RcKey::exit});
			EXPECT_EQ(c.remembered, table().find(keyOf("a.mpg"))) << c.what;
			// The entry's offset follows the table: 0 once forgotten, otherwise the 42 kept.
			EXPECT_EQ(c.remembered < 0 ? 0 : 42, entryNamed(*window, "a.mpg").startOffset) << c.what;
		}
		vlc.setStatusCode(0);
	});
}

TEST_F(ResumeTest, WithResumeOffOrForADiscChapterNothingIsAskedReadOrWritten)
{
	serveEndlessStreams();
	vlc.setStatusXml(VlcDouble::playingStatusXml(2550, 5400));
	store("a.mpg", 7);
	// A chapter of a disc has a dvdsimple path, not a file path; it is built only to show that no
	// entry is made for it.
	const ResumeKey chapter{"127.0.0.1", eString::format("%d", vlc.webPort()), "dvdsimple://D:@1:01-"};

	// With resume off the stored 7 is not read into the list, the stop asks no status, and the
	// file still holds 7.
	eConfig::getInstance()->setKey(configkey::resume, 0);
	auto window = openBrowser();
	runInside(*window, [&] {
		EXPECT_EQ(0, entryNamed(*window, "a.mpg").startOffset) << "the file is not read";
		playFirstFile();
		press({RcKey::exit});
		EXPECT_FALSE(inOrder(webSteps(), {"status"})) << ::testing::PrintToString(webSteps());
		EXPECT_EQ(7, table().find(keyOf("a.mpg"))) << "nor written";

		// Resume is back on, but a disc chapter still asks nothing and stores nothing: the table
		// keeps only a.mpg's entry.
		eConfig::getInstance()->setKey(configkey::resume, 1);
		waitOutTheRestartDelay();
		press({RcKey::green}); // the DVD's chapters
		ASSERT_EQ(LIST_DVD, window->listMode);
		press({RcKey::ok});
		runFor(1800);
		vlc.clearRequests();
		press({RcKey::exit});
		EXPECT_FALSE(inOrder(webSteps(), {"status"})) << ::testing::PrintToString(webSteps());
		EXPECT_EQ(-1, table().find(chapter));
		EXPECT_EQ(1u, table().size());
	});
}
} // namespace
