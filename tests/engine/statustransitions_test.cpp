// The engine's status moves only through its transition table, on the GUI
// thread: every status against every event.

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/engine.h"
#include "engine/statustransitions.h"
#include "support/enginedrive.h"
#include "support/hostfixture.h"

namespace
{
constexpr int statuses[] = {STATUS_IDLE, STATUS_ERROR, STATUS_PLAYING, STATUS_PAUSED, STATUS_STARTED, STATUS_CLOSING};
constexpr int refused = -1;

struct EventRow
{
	EngineEvent event;
	// The status after the event, from IDLE, ERROR, PLAYING, PAUSED, STARTED
	// and CLOSING in this order; refused where the table has no row.
	int to[6];
	// The actions, the same from every status that takes the event, except
	// where noted in hideFrom.
	unsigned actions;
	// Statuses from which the progress display is hidden as well.
	std::vector<int> hideFrom = {};
};

const int I = STATUS_IDLE, E = STATUS_ERROR, P = STATUS_PLAYING, Z = STATUS_PAUSED, S = STATUS_STARTED,
		  C = STATUS_CLOSING, R = refused;

const EventRow rows[] = {
	{EngineEvent::startBegun, {P, P, P, P, P, P}, actionNone},
	// A start's own failed requests leave its display up; idle there is none.
	{EngineEvent::requestFailed, {E, E, E, E, E, E}, actionNone, {E, Z, S, C}},
	{EngineEvent::streamStarted, {R, S, S, R, R, R}, actionHideProgress},
	{EngineEvent::supervised, {R, R, R, R, P, R}, actionNone},
	{EngineEvent::pauseKey, {R, R, Z, R, R, R}, actionNone},
	{EngineEvent::pauseReleased, {R, R, R, P, R, R}, actionNone},
	{EngineEvent::closing, {C, C, C, C, C, C}, actionNone},
	{EngineEvent::stopRequested, {I, I, I, I, I, I}, actionStopStream},
	// A worker's report counts only while its stream is on; a pause does not
	// keep the end away.
	{EngineEvent::ended, {R, R, P, Z, S, R}, actionStartPlayOut},
	{EngineEvent::stalled, {R, R, P, Z, S, R}, actionStartPlayOut},
	{EngineEvent::failed, {R, R, P, Z, S, R}, actionNoteFailure},
	{EngineEvent::playedOut, {R, R, I, I, I, R}, actionWindDown},
};

TEST(StatusTransitionTest, EveryStatusAgainstEveryEvent)
{
	ASSERT_EQ(std::size(rows), size_t(engineEventCount));
	for (const EventRow &row : rows)
		for (size_t i = 0; i < std::size(statuses); ++i)
		{
			SCOPED_TRACE(eString::format("%s in %s", engineEventName(row.event), engineStatusName(statuses[i])));
			const StatusTransition *t = findTransition(statuses[i], row.event);
			if (row.to[i] == refused)
			{
				EXPECT_EQ(t, nullptr);
				continue;
			}
			ASSERT_NE(t, nullptr);
			EXPECT_EQ(t->to, row.to[i]);
			bool hides = std::find(row.hideFrom.begin(), row.hideFrom.end(), statuses[i]) != row.hideFrom.end();
			EXPECT_EQ(t->actions, row.actions | (hides ? unsigned(actionHideProgress) : 0u));
		}
	// No value outside the six.
	EXPECT_EQ(findTransition(7, EngineEvent::startBegun), nullptr);
}

// handle() applies the table and refuses, with a line in the log, what it
// lacks; the status is left as it was.
TEST(StatusTransitionTest, ARefusedEventLeavesTheStatus)
{
	HostFixture host;
	host.loop();
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	driveEngineTo(STATUS_PLAYING);
	host.clearLog();

	EXPECT_FALSE(engine->handle(EngineEvent::pauseReleased));
	EXPECT_EQ(engine->status.load(), STATUS_PLAYING);
	EXPECT_TRUE(host.logContains("[quelt]: refused: pause released in STATUS_PLAYING"));

	EXPECT_TRUE(engine->handle(EngineEvent::pauseKey));
	EXPECT_EQ(engine->status.load(), STATUS_PAUSED);
	EXPECT_FALSE(engine->handle(EngineEvent::pauseKey));
	EXPECT_EQ(engine->status.load(), STATUS_PAUSED);

	// A thread that waits for a status sees the change.
	std::thread waiter([&] { EXPECT_TRUE(engine->status.waitFor(STATUS_PLAYING, std::chrono::seconds(30))); });
	EXPECT_TRUE(engine->handle(EngineEvent::pauseReleased));
	waiter.join();
	driveEngineTo(STATUS_IDLE);
}
} // namespace
