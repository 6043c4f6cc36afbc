// How the main window closes: the Exit key, the timer guard's close-down and the
// destructor that stores the last directory, stops VLC and restores the service.

#include "config/configkeys.h"
#include "host/actions.h"
#include "host/clock.h"
#include "host/ezaplcd.h"
#include "support/mainwindowfixture.h"

// The plug-in's entry point, declared with C linkage to match its exported name.
extern "C" int plugin_exec(void *);

namespace
{
using namespace mainwindowtest;

TEST_F(MainWindowTest, ExitWhileBrowsingClosesThePlugin)
{
	l_path = "/media/films";
	tv_volume = 25;
	// The queued Exit is delivered by the host loop once plugin_exec runs the window.
	KeyQueue keys(&host.loop());
	keys.push(RcKey::exit);

	// plugin_exec opens, runs and closes the window and returns 0.
	EXPECT_EQ(0, plugin_exec(nullptr));

	// The Exit key was consumed.
	EXPECT_EQ(0u, keys.pending());
	// Start-up sets the plug-in's volume to 31 until the timer guard's first run.
	EXPECT_EQ(31, intKey(configkey::volume, -1));
	// The television gets its volume of 25 back.
	EXPECT_EQ(25, eAVSwitch::getInstance()->volume);
	eString path;
	// The directory in l_path is stored as the last path.
	EXPECT_TRUE(stringKey(configkey::lastPath, path));
	EXPECT_EQ("/media/films", path);
	// Because a connection exists, VLC receives the stop sequence.
	EXPECT_EQ(stopCommands(), commands());
	// After closing, the globals l_root and info are back to null.
	EXPECT_EQ(nullptr, l_root);
	EXPECT_EQ(nullptr, info);
}

TEST_F(MainWindowTest, ExitFirstHidesAShownVolumeDisplay)
{
	auto window = openWindow();
	eAVSwitch::getInstance()->changeVolume(eAVSwitch::modeAbsolute, 20);
	ASSERT_TRUE(volumeIsVisible);
	KeyQueue keys(&host.loop());
	// With the volume display up, the first Exit only hides it and the second closes the window.
	keys.push({RcKey::exit, RcKey::exit});

	EXPECT_EQ(0, window->exec());

	EXPECT_EQ(0u, keys.pending()) << "the first Exit must not close the window";
	// The volume stored is the 20 that was set while the window was open.
	EXPECT_EQ(20, intKey(configkey::volume, -1));
}

// When a stream plays, Exit hides the browser and moves the window rather than closing it.
TEST_F(MainWindowTest, ExitWhileAStreamPlaysParksTheWindow)
{
	auto window = openWindow();
	driveEngineTo(STATUS_PLAYING);
	KeyQueue keys(&host.loop());
	keys.push(RcKey::exit);
	// Nothing closes the window after the key; this does, once the key is done.
	eTimer closer(&host.loop());
	closer.timeout.connect([&] { window->close(42); });
	closer.start(100, true);

	EXPECT_EQ(42, window->exec());

	EXPECT_FALSE(window->menuVisible);
	// The parked window moves down to (90, 800).
	EXPECT_EQ(ePoint(90, 800), window->getAbsoluteClientRect().topLeft());
	// Parking stores no volume (the -1 default is read back) and sends nothing to VLC.
	EXPECT_EQ(-1, intKey(configkey::volume, -1));
	EXPECT_TRUE(commands().empty());
}

// timerEvent is copied into TIMEREVENT before the window is destroyed. connected says whether
// quelt.xml exists, which decides CONNECTION, and servicePlayedAgain says whether the saved
// service should be running afterwards.
struct CloseDownCase
{
	const char *name;
	int timerEvent;
	bool connected;
	bool servicePlayedAgain;
};

class CloseDownTest : public MainWindowTest, public ::testing::WithParamInterface<CloseDownCase>
{
};

TEST_P(CloseDownTest, StoresStopsAndRestoresTheService)
{
	const CloseDownCase &c = GetParam();
	// Without quelt.xml the window opens with CONNECTION false.
	if (!c.connected)
		host.removeFile("/var/tuxbox/config/quelt.xml");
	auto window = openWindow();
	ASSERT_EQ(c.connected, CONNECTION);
	// The destructor restores this saved service.
	window->savedService.type = 1;
	window->savedService.descr = "Das Erste";
	TIMEREVENT = c.timerEvent;
	l_path = "/media/films/new";

	// The reset runs the window's destructor, which is the close-down under test.
	window.reset();

	eString path;
	// The last path is stored only when connected.
	EXPECT_EQ(c.connected, stringKey(configkey::lastPath, path));
	if (c.connected)
	{
		EXPECT_EQ("/media/films/new", path);
		EXPECT_EQ(stopCommands(), commands());
		EXPECT_EQ(STATUS_IDLE, eQUELTEngine::getInstance()->status.load());
	}
	else
	{
		// Without a connection, VLC receives no request at all.
		EXPECT_TRUE(vlc.requests().empty());
	}
	eServiceInterface *services = eServiceInterface::getInstance();
	// TIMEREVENT 3 keeps the service off, while 0 and 1 restart it.
	EXPECT_EQ(c.servicePlayedAgain, services->running);
	if (c.servicePlayedAgain)
	{
		EXPECT_EQ("Das Erste", services->service.descr);
	}
}

// Each test instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(States, CloseDownTest,
	::testing::Values(CloseDownCase{"nothingDue", 0, true, true}, CloseDownCase{"recordingDueSoon", 1, true, true},
		CloseDownCase{"recordingRunning", 3, true, false}, CloseDownCase{"noServerSet", 0, false, true}),
	[](const ::testing::TestParamInfo<CloseDownCase> &info) { return eString(info.param.name); });

TEST_F(MainWindowTest, CloseDownWithoutASavedServicePlaysNothing)
{
	auto window = openWindow();
	// A window never given a saved service leaves nothing running after close-down.
	window.reset();
	EXPECT_FALSE(eServiceInterface::getInstance()->running);
}

TEST_F(MainWindowTest, CloseAppDoesNothingWhileNoRecordingIsDue)
{
	auto window = openWindow();
	// Advancing the virtual clock to 1000 ms makes the guard fire at 2000 ms.
	runUntil(1000);
	TIMEREVENT = 0;
	tv_volume = 27;
	window->shutdownTimer->start(1000, true);
	eTimer closer(&host.loop());
	closer.timeout.connect([&] { window->close(42); });
	// With TIMEREVENT 0 the guard does nothing, so only this timer closes the window, at 5000 ms
	// with 42.
	closer.start(5000, true);

	EXPECT_EQ(42, window->exec());
	// No volume is stored, and the television's 27 is not restored.
	EXPECT_EQ(-1, intKey(configkey::volume, -1));
	EXPECT_NE(27, eAVSwitch::getInstance()->volume);
}

TEST_F(MainWindowTest, CloseAppWhileBrowsingHandsTheVolumeBackAndCloses)
{
	auto window = openWindow();
	runUntil(1000);
	TIMEREVENT = 1;
	quelt_volume = 18;
	tv_volume = 27;
	window->shutdownTimer->start(1000, true);

	EXPECT_EQ(0, window->exec());

	// The guard fired 1000 ms after it started and closed the window at once, with 0.
	EXPECT_EQ(2000, host.clock().nowMs());
	// The plug-in's 18 is stored, and the television gets its 27 back.
	EXPECT_EQ(18, intKey(configkey::volume, -1));
	EXPECT_EQ(27, eAVSwitch::getInstance()->volume);
	EXPECT_TRUE(window->menuVisible);
	EXPECT_TRUE(commands().empty()) << "the engine is stopped by the close-down, not here";
}

TEST_F(MainWindowTest, CloseAppWhileAStreamPlaysStopsItFirst)
{
	auto window = openWindow();
	runUntil(1000);
	TIMEREVENT = 3;
	tv_volume = 27;
	loadFile = "movie.avi";
	driveEngineTo(STATUS_PLAYING);
	window->shutdownTimer->start(1000, true);

	EXPECT_EQ(0, window->exec());

	// The stream is stopped first: the engine is idle and the window is back at (75, 75) with the
	// browser shown.
	EXPECT_EQ(27, eAVSwitch::getInstance()->volume);
	EXPECT_EQ(stopCommands(), commands());
	EXPECT_EQ(STATUS_IDLE, eQUELTEngine::getInstance()->status.load());
	EXPECT_TRUE(window->menuVisible);
	EXPECT_EQ(ePoint(75, 75), window->getAbsoluteClientRect().topLeft());
	// The LCD keeps the name of the stream that was playing.
	EXPECT_EQ("movie.avi", eZapLCD::getInstance()->lcdMain->serviceName());
}
// The guard closes the plug-in while the viewer watches: the television still
// gets its volume back, and the plug-in's is kept.
TEST_F(MainWindowTest, CloseAppWhileWatchingHandsTheVolumeBackToo)
{
	auto window = openWindow();
	runUntil(1000);
	TIMEREVENT = 3;
	quelt_volume = 18;
	tv_volume = 27;
	driveEngineTo(STATUS_PLAYING);
	// Parking the window puts it in the watching state before the guard fires.
	window->park();
	ASSERT_FALSE(window->menuVisible);
	window->shutdownTimer->start(1000, true);

	EXPECT_EQ(0, window->exec());

	// The plug-in's volume is stored in this state too.
	EXPECT_EQ(18, intKey(configkey::volume, -1));
	EXPECT_EQ(27, eAVSwitch::getInstance()->volume);
	EXPECT_EQ(stopCommands(), commands());
}
} // namespace
