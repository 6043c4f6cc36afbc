// The one writer of the engine's status: every change goes through the
// transition table, on the GUI thread, and so does every tear-down of a stream.

#include "engine/engine.h"

#include "engine/enginetimings.h"
#include "host/log.h"
#include "host/mainloop.h"

bool eQUELTEngine::handle(EngineEvent event, StreamTag tag)
{
	const int from = status;
	const StatusTransition *row = findTransition(from, event);
	if (!row)
	{
		eDebug("[quelt]: refused: %s in %s", engineEventName(event), engineStatusName(from));
		return false;
	}
	status.set(row->to);
	// A worker that holds for a pause, or waits in poll, looks at the status again.
	if (playback)
		playback->wake();

	if (row->actions & actionHideProgress)
		hideProgressDisplay();
	if (row->actions & actionStartPlayOut)
	{
		eDebug("[quelt]: end of stream");
		startPlayOut(tag.connection);
	}
	if (row->actions & actionNoteFailure)
		eDebug("[quelt]: the stream connection failed; what came before plays out");
	if (row->actions & actionStopStream)
		tearDownStream(true, from);
	if (row->actions & actionWindDown)
	{
		if (from == STATUS_PAUSED)
			eDebug("[quelt]: the pause ended with the stream");
		tearDownStream(false, from);
	}
	return true;
}

void eQUELTEngine::report(EngineEvent event, StreamTag tag)
{
	// A report of a stream that has gone, or of a connection replaced since (a
	// resume after a pause), is about nothing that plays now.
	if (!playback || playback->section != tag.section || playback->connectionNumber() != tag.connection)
	{
		eDebug("[quelt]: a report of an earlier stream dropped: %s", engineEventName(event));
		return;
	}
	handle(event, tag);
}

void eQUELTEngine::startPlayOut(unsigned connection)
{
	// One play-out for a connection; a later report (a stall after the end)
	// does not start it again.
	if (!playback || (playback->playOut && playback->playOutConnection == connection))
		return;
	const unsigned section = playback->section;
	playback->playOutConnection = connection;
	playback->playOut = std::make_unique<eTimer>(eApp);
	// The decoder gets the time to play what it holds; the GUI goes on meanwhile.
	// Handled from the loop, not inside the timeout: the tear-down deletes the timer.
	playback->playOut->timeout.connect([this, section, connection] {
		eApp->post([this, section, connection] {
			if (playback && playback->section == section && playback->connectionNumber() == connection)
				handle(EngineEvent::playedOut);
		});
	});
	playback->playOut->start(engineTimings().playOutMs, true);
}
