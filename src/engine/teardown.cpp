// The tear-down of a playing stream, in one place: on request (a stop) and by
// itself (after the play-out of its end). Both run on the GUI thread, through
// the status's transitions (engine/statushandler.cpp).

#include "engine/engine.h"

#include "host/decoder.h"
#include "host/log.h"

namespace
{
const char *const pathStop = "requests/status.xml?command=pl_stop";
const char *const pathEmpty = "requests/status.xml?command=pl_empty";
} // namespace

void eQUELTEngine::stopNow()
{
	handle(EngineEvent::stopRequested);
}

void eQUELTEngine::tearDownStream(bool onRequest, int from)
{
	// The feeder first, then the receiver; the device and the connections are
	// closed once both are joined. A stop request ends them from every status,
	// a pause included.
	const bool threadsRan = playback && playback->threadsRunning();
	if (playback)
		playback->endThreads();

	if (onRequest)
	{
		// A stream that was not paused gets the reset of its end first, as if it
		// had ended, so VLC's list is emptied once more before the stop.
		if (threadsRan && from != STATUS_PAUSED)
			leaveStreamingClient_stream();
		sendRequest2VLC_stream(pathStop);
		sendRequest2VLC_stream(pathEmpty);
	}
	leaveStreamingClient_stream();
	// The stream is over: its buffer, threads, connections, play-out and display
	// go with it.
	playback.reset();
}

void eQUELTEngine::leaveStreamingClient_stream()
{
	sendRequest2VLC_stream(pathEmpty);
	if (playback)
	{
		std::lock_guard<std::mutex> lock(playback->bufferMutex);
		playback->tsBuffer_Stream.clear();
	}
	Decoder::Flush();
	if (playback)
		playback->display.reset();
	if (audioOnly)
		closeCompression();
}

void eQUELTEngine::hideProgressDisplay()
{
	if (playback && playback->display)
		playback->display->hide();
}

void eQUELTEngine::updateBufferingInfos(int percent)
{
	if (playback && playback->display)
		playback->display->update(percent);
}
