// The supervision tick's other ways: a directory or a disc chapter next, the
// delayed start after Exit, and a stream that cannot be started.

#include "support/sessionfixture.h"
#include "vlc/vlcdialect.h"

namespace
{
using namespace sessiontest;

// With the file at index 1 taken as ended, a directory at index 2 makes the tick step onto it
// without starting anything, and the timer stops instead of ticking on.
TEST_F(SessionTest, ADirectoryNextStopsContinuousPlayAndItsTimer)
{
	auto window = openBrowser();
	window->park();
	window->currentIndex = 1;
	window->playList[2].type = ENTRY_DIRECTORY;

	window->timerHandler();

	EXPECT_EQ(2, window->currentIndex);
	EXPECT_TRUE(playedInputs().empty());
	EXPECT_FALSE(window->playTimer->isActive());
	EXPECT_FALSE(window->menuVisible) << "the window stays parked";
}

TEST_F(SessionTest, ANegativeContinuousPlaySettingStartsNothing)
{
	auto window = openBrowser();
	window->park();
	window->currentIndex = 1;
	// The global setting is set negative; the tick must then start no file and must stop its
	// timer.
	AUTOPLAY = -1;

	window->timerHandler();

	EXPECT_TRUE(playedInputs().empty());
	EXPECT_FALSE(window->playTimer->isActive());
}

TEST_F(SessionTest, ADiscChapterThatEndedIsNotFollowedByTheNext)
{
	auto window = openBrowser();
	window->park();
	// In disc mode the index does not advance past the ended chapter, and the timer keeps its 2000
	// ms tick while the engine sits idle.
	window->listMode = LIST_DVD;
	window->currentIndex = 1;

	window->timerHandler();

	EXPECT_EQ(1, window->currentIndex);
	EXPECT_TRUE(playedInputs().empty());
	EXPECT_TRUE(window->playTimer->isActive()) << "the tick goes on with the engine idle";
	EXPECT_EQ(2000, window->playTimer->interval());
}

TEST_F(SessionTest, TheFirstTickAfterAStartMovesOnToPlaying)
{
	auto window = openBrowser();
	// Only the status is prepared here; one tick must turn STATUS_STARTED into STATUS_PLAYING and
	// keep the timer running.
	driveEngineTo(STATUS_STARTED);
	window->park();

	window->timerHandler();

	EXPECT_EQ(STATUS_PLAYING, engine->status.load());
	EXPECT_TRUE(window->playTimer->isActive());
	// Leaves the engine idle again, so the fixture ends with nothing playing.
	driveEngineTo(STATUS_IDLE);
}

TEST_F(SessionTest, AChoiceWithinFiveSecondsOfExitStartsWhenTheWaitIsOver)
{
	auto window = openBrowser();
	int64_t stoppedAt = 0, startedAt = 0;
	runInside(*window, [&] {
		press({RcKey::down, RcKey::ok});
		ASSERT_EQ(STATUS_STARTED, engine->status.load());

		// Exit stops the engine and brings the menu back with waitStart set; the presses that
		// follow start nothing while that wait lasts.
		press({RcKey::exit});
		stoppedAt = host.clock().nowMs();
		EXPECT_TRUE(waitStart);
		EXPECT_TRUE(window->menuVisible);
		EXPECT_EQ(STATUS_IDLE, engine->status.load());
		// The list highlights the entry after the one that played: b, then c.
		press({RcKey::ok, RcKey::down, RcKey::ok});
		EXPECT_EQ(1u, playedInputs().size()) << "nothing starts before the wait is over";
		EXPECT_TRUE(started);

		// runUntilTrue advances the loop until the wait flag clears, and the last choice starts at
		// that same moment.
		ASSERT_TRUE(runUntilTrue([] { return !waitStart; }));
		startedAt = host.clock().nowMs();
	});
	// The difference is exact: an Exit at 1200 ms puts the start at 6200 ms, whatever time the
	// later presses came at.
	EXPECT_EQ(stoppedAt + 5000, startedAt);
	std::vector<eString> inputs = {eQUELT::quote("/media/films/a.mpg"), eQUELT::quote("/media/films/c.mpg")};
	EXPECT_EQ(inputs, playedInputs()) << "the last choice starts, once";
	EXPECT_FALSE(started);
	EXPECT_FALSE(window->menuVisible);
}

TEST_F(SessionTest, AStreamThatFailsThreeTimesEndsInTheErrorBox)
{
	// Every connection to the stream port is refused, so the single start below is tried three
	// times before the engine ends in STATUS_ERROR.
	vlc.setFailure(VlcDouble::Failure::refuse, VlcDouble::Port::stream);
	auto window = openBrowser();
	runInside(*window, [&] {
		press({RcKey::down, RcKey::ok});
		EXPECT_EQ(STATUS_ERROR, engine->status.load());
		EXPECT_EQ(3u, playedInputs().size());
		EXPECT_EQ(3u, vlc.connections(VlcDouble::Port::stream));
		EXPECT_EQ(1, window->currentIndex);

		// The menu comes back only later, inside the loop; the box, the reset index and the
		// window's place are checked once it has.
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; }));
	});

	ASSERT_EQ(1u, watcher->shown.size());
	const ShownModal &box = watcher->shown[0];
	EXPECT_EQ("Error", box.title);
	EXPECT_EQ("An Error occured while trying to send commands, or receiving the Stream. Please ensure that VLC is "
			  "started on the PC, and that VLC can play the chosen File.",
		box.text);
	EXPECT_EQ(129, box.flags);
	EXPECT_EQ(0, box.timeout);
	// The index is back at 0 here, though it was still 1 right after the failed start.
	EXPECT_EQ(0, window->currentIndex);
	EXPECT_EQ(STATUS_IDLE, engine->status.load());
	EXPECT_FALSE(window->playTimer->isActive());
	EXPECT_EQ(ePoint(75, 75), window->getAbsoluteClientRect().topLeft());
}

// VLC 3 plays a disc from its start when the chapter asked for is not there;
// the viewer is told which chapter is missing and gets the chapters back,
// after one start and without the error box.
TEST_F(SessionTest, AChapterTheDiscLacksIsNamedAndTheChaptersComeBack)
{
	// Server set 1 uses the lua interface here, and the status lists four chapters, so the entry
	// chosen below names one the disc lacks.
	host.writeFile("/var/tuxbox/config/quelt.xml",
		eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\" "
						"user=\"\" pass=\"quelt\" api=\"lua\"/>"
						"<config name=\"set1\" startdir=\"/media/films\" cddrive=\"/dev/sr0\"/></vlc>",
			vlc.webPort(), vlc.streamPort()));
	vlc.setStatusJson("{\"information\":{\"title\":0,\"chapter\":0,\"chapters\":[0,1,2,3]}}");
	auto window = openBrowser();
	runInside(*window, [&] {
		window->loadList(LIST_DVD, "");
		// Eight downs put the highlight on the entry that the box text later names as chapter 09.
		for (int i = 0; i < 8; ++i)
			press({RcKey::down});
		press({RcKey::ok});
		EXPECT_EQ(STATUS_IDLE, engine->status.load());
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; }));
		EXPECT_EQ(LIST_DVD, window->listMode);
	});
	// The classic dialect is put back before the assertions, so a failing ASSERT below cannot skip
	// the reset.
	setActiveVlcDialect(classicDialect());

	ASSERT_EQ(1u, watcher->shown.size());
	EXPECT_EQ("Chapter", watcher->shown[0].title);
	EXPECT_EQ("This disc has no chapter 09.", watcher->shown[0].text);
	size_t starts = 0;
	// Each command beginning with in_play counts as one start; exactly one must have gone out,
	// with no decoder Set calls.
	for (const eString &command : commands())
		starts += command.left(7) == "in_play";
	EXPECT_EQ(1u, starts);
	EXPECT_EQ(0u, decoderCalls("Set"));
}
} // namespace
