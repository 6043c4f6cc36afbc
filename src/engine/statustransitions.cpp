#include "engine/statustransitions.h"

#include "engine/engine.h"

namespace
{
using E = EngineEvent;

// Every status the engine knows and every event: a pair without a row is
// refused. A start or a stop is taken from any status, as is an error; a
// worker's report only while its stream is on (not while a start fails, not
// after an error, not while the main window closes).
const StatusTransition table[] = {
	{STATUS_IDLE, E::startBegun, STATUS_PLAYING, actionNone},
	{STATUS_ERROR, E::startBegun, STATUS_PLAYING, actionNone},
	{STATUS_PLAYING, E::startBegun, STATUS_PLAYING, actionNone},
	{STATUS_PAUSED, E::startBegun, STATUS_PLAYING, actionNone},
	{STATUS_STARTED, E::startBegun, STATUS_PLAYING, actionNone},
	{STATUS_CLOSING, E::startBegun, STATUS_PLAYING, actionNone},

	// During a start (STATUS_PLAYING) a failed request does not end it, so its
	// progress display stays up; while idle there is none.
	{STATUS_IDLE, E::requestFailed, STATUS_ERROR, actionNone},
	{STATUS_ERROR, E::requestFailed, STATUS_ERROR, actionHideProgress},
	{STATUS_PLAYING, E::requestFailed, STATUS_ERROR, actionNone},
	{STATUS_PAUSED, E::requestFailed, STATUS_ERROR, actionHideProgress},
	{STATUS_STARTED, E::requestFailed, STATUS_ERROR, actionHideProgress},
	{STATUS_CLOSING, E::requestFailed, STATUS_ERROR, actionHideProgress},

	// A request that failed earlier in the same start is overwritten by its success.
	{STATUS_PLAYING, E::streamStarted, STATUS_STARTED, actionHideProgress},
	{STATUS_ERROR, E::streamStarted, STATUS_STARTED, actionHideProgress},

	{STATUS_STARTED, E::supervised, STATUS_PLAYING, actionNone},
	{STATUS_PLAYING, E::pauseKey, STATUS_PAUSED, actionNone},
	{STATUS_PAUSED, E::pauseReleased, STATUS_PLAYING, actionNone},

	{STATUS_IDLE, E::closing, STATUS_CLOSING, actionNone},
	{STATUS_ERROR, E::closing, STATUS_CLOSING, actionNone},
	{STATUS_PLAYING, E::closing, STATUS_CLOSING, actionNone},
	{STATUS_PAUSED, E::closing, STATUS_CLOSING, actionNone},
	{STATUS_STARTED, E::closing, STATUS_CLOSING, actionNone},
	{STATUS_CLOSING, E::closing, STATUS_CLOSING, actionNone},

	{STATUS_IDLE, E::stopRequested, STATUS_IDLE, actionStopStream},
	{STATUS_ERROR, E::stopRequested, STATUS_IDLE, actionStopStream},
	{STATUS_PLAYING, E::stopRequested, STATUS_IDLE, actionStopStream},
	{STATUS_PAUSED, E::stopRequested, STATUS_IDLE, actionStopStream},
	{STATUS_STARTED, E::stopRequested, STATUS_IDLE, actionStopStream},
	{STATUS_CLOSING, E::stopRequested, STATUS_IDLE, actionStopStream},

	// The end of the stream: the decoder plays what it holds, then the
	// play-back winds down. A pause pressed meanwhile has nothing left to hold
	// and ends with the stream.
	{STATUS_PLAYING, E::ended, STATUS_PLAYING, actionStartPlayOut},
	{STATUS_STARTED, E::ended, STATUS_STARTED, actionStartPlayOut},
	{STATUS_PAUSED, E::ended, STATUS_PAUSED, actionStartPlayOut},
	{STATUS_PLAYING, E::stalled, STATUS_PLAYING, actionStartPlayOut},
	{STATUS_STARTED, E::stalled, STATUS_STARTED, actionStartPlayOut},
	{STATUS_PAUSED, E::stalled, STATUS_PAUSED, actionStartPlayOut},
	// The feeder plays out what came before; its report of the end follows.
	{STATUS_PLAYING, E::failed, STATUS_PLAYING, actionNoteFailure},
	{STATUS_STARTED, E::failed, STATUS_STARTED, actionNoteFailure},
	{STATUS_PAUSED, E::failed, STATUS_PAUSED, actionNoteFailure},
	{STATUS_PLAYING, E::playedOut, STATUS_IDLE, actionWindDown},
	{STATUS_STARTED, E::playedOut, STATUS_IDLE, actionWindDown},
	{STATUS_PAUSED, E::playedOut, STATUS_IDLE, actionWindDown},
};
} // namespace

const StatusTransition *findTransition(int status, EngineEvent event)
{
	for (const StatusTransition &row : table)
		if (row.from == status && row.event == event)
			return &row;
	return nullptr;
}

const char *engineEventName(EngineEvent event)
{
	switch (event)
	{
	case E::startBegun: return "start";
	case E::requestFailed: return "request failed";
	case E::streamStarted: return "stream started";
	case E::supervised: return "supervised";
	case E::pauseKey: return "pause";
	case E::pauseReleased: return "pause released";
	case E::closing: return "closing";
	case E::stopRequested: return "stop";
	case E::ended: return "ended";
	case E::stalled: return "stalled";
	case E::failed: return "failed";
	case E::playedOut: return "played out";
	}
	return "?";
}

const char *engineStatusName(int status)
{
	switch (status)
	{
	case STATUS_IDLE: return "STATUS_IDLE";
	case STATUS_ERROR: return "STATUS_ERROR";
	case STATUS_PLAYING: return "STATUS_PLAYING";
	case STATUS_PAUSED: return "STATUS_PAUSED";
	case STATUS_STARTED: return "STATUS_STARTED";
	case STATUS_CLOSING: return "STATUS_CLOSING";
	}
	return "?";
}
