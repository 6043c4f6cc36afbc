// The viewer's choice of audio and subtitle track while a file plays on VLC 3:
// VLC switches the audio of the input that plays at once (the stream keeps its
// PIDs, the new track follows within half a second); subtitles, burned into
// the picture, come with a restart where the viewer is. Every restart of the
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

bool eQUELTEngine::chooseAudioTrack(int id, const eString &language)
{
	if (!playback || id < 0)
		return false;
	playback->audioTrack = id;
	playback->audioTrackLanguage = language;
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
	playback->subtitleTrack = id < 0 ? -1 : id;
	eDebug("[quelt]: subtitle track %d chosen", playback->subtitleTrack);
	// Subtitles are burned into the picture: what the receiver holds already
	// carries the old ones for seconds. A file starts again where the viewer
	// is, with the track chosen (or none) from its first picture.
	if (playback->isFile)
	{
		restartStream(restartPoint());
		return status != STATUS_ERROR;
	}
	return sendRequest2VLC_stream(trackCommand("subtitle_track", playback->subtitleTrack)) == 0;
}

void eQUELTEngine::chosenTracksAgain()
{
	if (!playback)
		return;
	// The subtitle track rides in the start's options; the audio track goes
	// by its command, since an option would leave an MP4's disabled track
	// silent (its language, where known, is in the options too).
	if (playback->audioTrack >= 0)
		sendRequest2VLC_stream(trackCommand("audio_track", playback->audioTrack));
}
