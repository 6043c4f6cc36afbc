#ifndef ENGINE_STATUSTRANSITIONS_H
#define ENGINE_STATUSTRANSITIONS_H

// What moves the engine's status, and where each event takes it. The GUI
// thread applies these (eQUELTEngine::handle) and is the only writer of the
// status; the worker threads only report (ended, stalled, failed).

enum class EngineEvent
{
	startBegun,    // "start2"/"start3": the start sequence begins
	requestFailed, // a request to VLC or the stream failed (setErrorStatus)
	streamStarted, // the decoder has the stream and both worker threads run
	supervised,    // the supervision's tick after a start
	pauseKey,      // the viewer pauses
	pauseReleased, // the supervision's tick after the viewer released the pause
	closing,       // the main window is left or closed; "stop" follows at once
	stopRequested, // "stop", "terminate", or Exit during a start
	ended,         // feeder: the sender closed the stream and the buffer ran dry
	stalled,       // feeder: nothing came for the stall time
	failed,        // receiver: the stream connection broke
	playedOut,     // the play-out time after ended or stalled is over
};
constexpr int engineEventCount = int(EngineEvent::playedOut) + 1;

// What the GUI thread does with a transition, besides setting the status.
enum StatusAction : unsigned
{
	actionNone = 0,
	// Hide the pre-buffering progress display.
	actionHideProgress = 1u << 0,
	// The stop on request: threads ended, VLC stopped and emptied, the box side
	// reset, the stream gone.
	actionStopStream = 1u << 1,
	// The decoder gets the play-out time for what it still holds.
	actionStartPlayOut = 1u << 2,
	// The end by itself: threads ended, VLC's list emptied, the box side reset,
	// the stream gone.
	actionWindDown = 1u << 3,
	// Only a line in the log.
	actionNoteFailure = 1u << 4,
};

struct StatusTransition
{
	int from;
	EngineEvent event;
	int to;
	unsigned actions;
};

// The row for status and event; null when the table has none, which means the
// event is refused in that status.
const StatusTransition *findTransition(int status, EngineEvent event);

// Names for the log and for tests.
const char *engineEventName(EngineEvent event);
const char *engineStatusName(int status);

#endif
