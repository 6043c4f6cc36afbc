#ifndef SUPPORT_ENGINEDRIVE_H
#define SUPPORT_ENGINEDRIVE_H

#include "engine/engine.h"

// Puts the engine into status without a running stream, through the events
// that lead there in a play-back, for tests of the main window that only look at the
// status. The engine stops first when it is not idle ("stop" reloads the
// settings, so its requests reach the test's VLC double).
inline void driveEngineTo(int status)
{
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	if (engine->status != STATUS_IDLE)
		engine->control("stop", "nofile", 1);
	switch (status)
	{
	case STATUS_PLAYING:
		engine->handle(EngineEvent::startBegun);
		break;
	case STATUS_STARTED:
		engine->handle(EngineEvent::startBegun);
		engine->handle(EngineEvent::streamStarted);
		break;
	case STATUS_PAUSED:
		// A paused engine has a stream (without threads here) for the resume's
		// new connection.
		engine->beginStream().display->hide();
		engine->handle(EngineEvent::startBegun);
		engine->handle(EngineEvent::pauseKey);
		break;
	case STATUS_ERROR:
		engine->handle(EngineEvent::requestFailed);
		break;
	case STATUS_CLOSING:
		engine->handle(EngineEvent::closing);
		break;
	default:
		break;
	}
}

#endif
