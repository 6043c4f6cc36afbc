// The timer guard in the main window: its first run one second after start-up,
// the boxes, the close-down before a recording and the start-up steps.

#include "support/sessionfixture.h"
#include "timerguard/guardclock.h"

namespace
{
using namespace sessiontest;

// The receiver's clock while a test runs: it stands still unless moved.
time_t receiverNow = 1700000000;

const eString closeSoonBox =
	"Information: A Timerevent will occur within the next 8 mins. The plugin will shutdown NOW!";
const eString inProgressBox = "Information: A Timerevent is currently in progress. The plugin will shutdown NOW!";
const eString unjudgedBox = "Information: Detected one or more unhandled timer-events (e.g. Ngrab, repeating timer "
							"etc.).\nRun QUELT at your own risk!";

class TimerGuardTest : public SessionTest
{
protected:
	void SetUp() override
	{
		SessionTest::SetUp();
		// receiverNow is one global shared by every test and moved forward by some of them, so
		// each test starts again from the same instant.
		receiverNow = 1700000000;
		// The guard reads the time through this lambda on each look, so a test that advances
		// receiverNow changes what the next look sees.
		setGuardTimeSource([] { return receiverNow; });
		eServiceReference live;
		live.type = 1;
		live.descr = "Das Erste";
		// A live service runs before the window opens; the cases check that the window keeps its
		// reference and whether it is still running afterwards.
		eServiceInterface::getInstance()->play(live);
		// Counts services started after this point, so a test can see whether the saved service
		// plays again once the window is gone.
		m_startedConnection = eServiceInterface::getInstance()->started.connect(
			[this](const eServiceReference &) { ++servicesStarted; });
	}

	void TearDown() override
	{
		// Disconnected before the base teardown, since the slot captures this fixture.
		m_startedConnection.disconnect();
		SessionTest::TearDown();
	}

	// The timer list with entries whose begin times are given from now on; the
	// timer manager counts them as the receiver's does.
	void writeTimerList(const std::vector<std::pair<long, long>> &entries, const eString &extra = "")
	{
		eString text = extra;
		// Each begin is receiverNow plus its offset: {480, 3600} writes TIME_BEGIN 1700000480 and
		// DURATION 3600.
		for (const auto &[fromNow, duration] : entries)
			text += eString::format("#SERVICE: 1:0:1:6dca:44d:1:c00000:0:0:0:\n#TIME_BEGIN %ld\n#DURATION %ld\n#TYPE 2\n",
				long(receiverNow) + fromNow, duration);
		host.writeFile("/var/tuxbox/config/enigma/timer.epl", text);
		int count = int(entries.size());
		// The counter reports only the entries; the extra lines add nothing to it.
		eTimerManager::getInstance()->setCounter([count] { return count; });
	}

	int servicesStarted = 0;

private:
	sigc::connection m_startedConnection;
};

// One row of the first-run table: timerEvent is the expected TIMEREVENT, recheck whether the
// recheck timer runs, serviceStopped whether the live service was stopped.
struct GuardCase
{
	const char *name;
	std::vector<std::pair<long, long>> entries; // begin from now, duration
	eString extra;                               // lines before the entries
	int timerEvent;
	std::vector<eString> boxes;
	bool recheck;
	bool serviceStopped;
	const char *log; // a line the run writes, or null
};

TEST_F(TimerGuardTest, FirstRunJudgesTheTimerList)
{
	// Worked limits: 480 s ahead closes, 481 s schedules a recheck; {-600, 600} ends exactly now
	// and counts as nothing; {-100, 400} is running with 300 s left, which wins over the entry 100
	// s ahead.
	const GuardCase cases[] = {
		{"noTimers", {}, "", 0, {}, false, true, nullptr},
		{"within8Minutes", {{480, 3600}}, "", 1, {closeSoonBox}, false, true, "[quelt]: next event in: 480s"},
		{"justPast8Minutes", {{481, 3600}}, "", 0, {}, true, true, "[quelt]: next event in: 481s"},
		{"beginsNow", {{0, 600}}, "", 3, {inProgressBox}, false, false,
			"[quelt]: event in progress for at least 600s"},
		{"endedExactlyNow", {{-600, 600}}, "", 0, {}, false, true, nullptr},
		{"severalEntries", {{-7200, 60}, {2000, 60}, {300, 60}}, "", 1, {closeSoonBox}, false, true,
			"[quelt]: next event in: 300s"},
		{"runningBeforeOneAhead", {{100, 60}, {-100, 400}}, "", 3, {inProgressBox}, false, false,
			"[quelt]: event in progress for at least 300s"},
		{"lastActivation", {{1000, 60}}, "#LAST_ACTIVATION 1699990000\n", 0, {unjudgedBox}, true, true,
			"[quelt]: unhandled event, starting msgbox"},
		{"noWarningAfterTheCloseBox", {{300, 60}}, "#LAST_ACTIVATION 1699990000\n", 1, {closeSoonBox}, false, true,
			nullptr},
		{"repeatingBoundary", {}, "#TIME_BEGIN 30758399\n", 0, {unjudgedBox}, false, true, nullptr},
		{"pastTheBoundary", {}, "#TIME_BEGIN 30758400\n", 0, {}, false, true, "[quelt]: Timer begins at: 30758400"},
	};
	for (const GuardCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The loop reuses one fixture, so the globals and the running flag are set again for each
		// case; an earlier case may have stopped the service.
		resetPluginGlobals();
		eServiceInterface::getInstance()->running = true;
		writeTimerList(c.entries, c.extra);
		// A list that holds only a marker line still counts as one timer.
		if (c.entries.empty() && !c.extra.empty())
			eTimerManager::getInstance()->setCounter([] { return 1; });
		host.clearLog();
		watcher->clear();

		auto window = openWindow();
		// startUp clears once the first run has finished, which is the point at which the results
		// below are checked.
		ASSERT_TRUE(runUntilTrue([] { return !startUp; }, 100));

		EXPECT_EQ(c.timerEvent, TIMEREVENT);
		EXPECT_EQ(c.boxes, watcher->summary());
		for (const ShownModal &box : watcher->shown)
		{
			EXPECT_EQ(17, box.flags);
			// Every box has flags 17; the unhandled-event box has timeout 0 and the others 5.
			EXPECT_EQ(box.text.find("unhandled") != eString::npos ? 0 : 5, box.timeout);
		}
		EXPECT_EQ(c.recheck, window->recheckTimer->isActive());
		if (c.recheck)
		{
			// 240000 ms is the four-minute recheck interval.
			EXPECT_EQ(240000, window->recheckTimer->interval());
		}
		EXPECT_EQ(c.timerEvent != 0, window->shutdownTimer->isActive());
		EXPECT_EQ(!c.serviceStopped, eServiceInterface::getInstance()->isRunning());
		EXPECT_EQ("Das Erste", window->savedService.descr);
		if (c.log)
		{
			EXPECT_TRUE(host.logContains(c.log)) << c.log;
		}
		// The year line appears only when the list has some text to read.
		EXPECT_EQ(!c.entries.empty() || !c.extra.empty(), host.logContains("[quelt]: year: 123"));
		EXPECT_FALSE(startUp);
		// The window is closed before the next case so each case opens a fresh one.
		window.reset();
	}
}

TEST_F(TimerGuardTest, ARecordingWithinEightMinutesClosesThePluginAfterItsBox)
{
	writeTimerList({{480, 3600}});
	auto window = openWindow();
	EXPECT_EQ(0, window->exec());

	// 1000 ms to the first run, 5000 ms of box, then 1000 ms until the close.
	EXPECT_EQ(7000, host.clock().nowMs()) << "box at 1 s, shown for 5 s, closing 1 s later";
	EXPECT_EQ(1, TIMEREVENT);
	window.reset();
	EXPECT_EQ(1, servicesStarted) << "the saved service plays again";
}

TEST_F(TimerGuardTest, ARunningRecordingKeepsItsServiceThroughout)
{
	writeTimerList({{0, 600}});
	auto window = openWindow();
	EXPECT_EQ(0, window->exec());

	EXPECT_EQ(3, TIMEREVENT);
	EXPECT_TRUE(eServiceInterface::getInstance()->isRunning());
	window.reset();
	EXPECT_EQ(0, servicesStarted);
}

TEST_F(TimerGuardTest, AFarRecordingIsLookedAtAgainEveryFourMinutes)
{
	writeTimerList({{1200, 3600}}, "#LAST_ACTIVATION 1699990000\n");
	auto window = openBrowser();
	EXPECT_EQ(std::vector<eString>{unjudgedBox}, watcher->summary());
	EXPECT_EQ(0, TIMEREVENT);

	// Four minutes later the recording is 960 s ahead: another look is due.
	receiverNow += 240;
	// The first run is at 1000 ms, so the recheck falls at 241000 ms.
	ASSERT_TRUE(runUntilTrue([&] { return host.clock().nowMs() >= 241000; }, 1000));
	EXPECT_EQ(1u, host.logCount("[quelt]: next event in: 960s"));
	EXPECT_TRUE(window->recheckTimer->isActive());

	// Another eight minutes on, it is 480 s ahead and the plug-in closes.
	receiverNow += 480;
	// The second recheck falls at 1000 + 2 × 240000 = 481000 ms; by then receiverNow has moved 720
	// s, leaving the recording 480 s ahead; the box then shows 5000 ms and the close follows 1000
	// ms later.
	int64_t closeAt = 481000 + 5000 + 1000;
	// Run inside the window's own loop so its box and timers are processed.
	runInside(*window, [&] { runUntilTrue([&] { return TIMEREVENT == 1 && !window->shutdownTimer->isActive(); }); });
	EXPECT_EQ(closeAt, host.clock().nowMs());
	EXPECT_EQ((std::vector<eString>{unjudgedBox, closeSoonBox}), watcher->summary()) << "the warning comes once";
}

TEST_F(TimerGuardTest, TheFirstRunTakesTheReceiverOver)
{
	installPictureTool();
	// The configured volume (20) differs from the receiver's (10), so the test can tell which
	// value ends up where: 10 is kept as tv_volume and the receiver is set to 20.
	eConfig::getInstance()->setKey(configkey::volume, 20);
	eAVSwitch::getInstance()->volume = 10;

	auto window = openBrowser();

	EXPECT_EQ(20, quelt_volume);
	EXPECT_EQ(20, volu);
	EXPECT_EQ(20, currVol);
	EXPECT_EQ(10, tv_volume);
	EXPECT_EQ(20, eAVSwitch::getInstance()->volume);
	EXPECT_FALSE(eServiceInterface::getInstance()->isRunning());
	EXPECT_EQ("Das Erste", window->savedService.descr);
	EXPECT_EQ(1u, picturesShown(1));
	EXPECT_FALSE(host.logContains("[quelt]: year:")) << "no timers: the list is not read";
}
} // namespace
