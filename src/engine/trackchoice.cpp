// The viewer's choice of audio and subtitle track while a file plays on VLC 3:
// VLC switches a track of the input that plays at once (the stream keeps its
// PIDs, the new track follows within half a second), and every restart of the
// play (a seek) asks for the chosen tracks again.

#include "engine/engine.h"

#include "host/log.h"

namespace
{
eString trackCommand(const char *command, int id)
{
	return eString::format("requests/status.xml?command=%s&val=%d", command, id);
}
} // namespace

double eQUELTEngine::restartPoint()
{
	// Before the stream's clock is known, where this section began.
	double at = 0;
	return viewerPosition(at) ? at : (playback ? playback->sectionStart : 0);
}

bool eQUELTEngine::chooseAudioTrack(int id)
{
	if (!playback || id < 0)
		return false;
	playback->audioTrack = id;
	eDebug("[quelt]: audio track %d chosen", id);
	if (sendRequest2VLC_stream(trackCommand("audio_track", id)) == 0)
		return true;
	// VLC did not take the command: the input starts again where the viewer
	// is, and the track is asked for once it plays.
	if (!playback->isFile)
		return false;
	restartStream(restartPoint());
	return status != STATUS_ERROR;
}

bool eQUELTEngine::chooseSubtitleTrack(int id)
{
	if (!playback)
		return false;
	const bool loaded = playback->subtitlesLoaded;
	playback->subtitleTrack = id < 0 ? -1 : id;
	eDebug("[quelt]: subtitle track %d chosen", playback->subtitleTrack);
	// A start without subtitles has VLC load none: to show one the input
	// starts again with them, where the viewer is.
	if (id >= 0 && !loaded)
	{
		if (!playback->isFile)
			return false;
		restartStream(restartPoint());
		return status != STATUS_ERROR;
	}
	return sendRequest2VLC_stream(trackCommand("subtitle_track", playback->subtitleTrack)) == 0;
}

void eQUELTEngine::chosenTracksAgain()
{
	if (!playback)
		return;
	if (playback->audioTrack >= 0)
		sendRequest2VLC_stream(trackCommand("audio_track", playback->audioTrack));
	if (playback->subtitleTrack >= 0)
		sendRequest2VLC_stream(trackCommand("subtitle_track", playback->subtitleTrack));
}
