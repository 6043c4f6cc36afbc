/*
 * Small engine helpers: the singleton, an error report sent through the status transitions, the
 * pure-audio mark, fixed waits, URL unquoting, and the held-seconds estimate read under the
 * stream's buffer lock.
 */
#include "engine/engine.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "host/log.h"
#include "vlc/unquote.h"

eQUELTEngine *eQUELTEngine::getInstance()
{
	// Never destroyed: a worker thread may still reach the engine while the
	// process ends.
	static eQUELTEngine *instance = new eQUELTEngine;
	return instance;
}

eQUELTEngine::eQUELTEngine() = default;

void eQUELTEngine::setErrorStatus()
{
	// The status is set only through handle, so an error follows the transition table.
	handle(EngineEvent::requestFailed);
}

void eQUELTEngine::checkCompression()
{
	audioOnly = true;
}

void eQUELTEngine::closeCompression()
{
	audioOnly = false;
	eDebug("[quelt]: leaving vdc");
}

void eQUELTEngine::waitMs(int ms)
{
	std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

eString eQUELTEngine::unquote(const eString &text)
{
	return unquoteUrl(text);
}

double eQUELTEngine::heldSeconds()
{
	if (!playback)
		return 0;
	// The same lock control takes around streamIntake, so the buffer size and the intake's clock
	// are read together.
	std::lock_guard<std::mutex> lock(playback->bufferMutex);
	return playback->streamIntake.secondsOf(size_t(playback->tsBuffer_Stream.size()), StreamIntake::Clock::now());
}
