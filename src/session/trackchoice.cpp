// The audio and text keys while a file plays: the file's audio or subtitle
// tracks as VLC 3 lists them, to choose one from; VLC switches at once.

#include <vector>

#include "config/configkeys.h"
#include "engine/engine.h"
#include "host/econfig.h"
#include "host/emessagebox.h"
#include "host/log.h"
#include "host/platform.h"
#include "plugin/equelt.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlclabels.h"
#include "vlc/vlcstatus.h"
#include "windows/equelttracks.h"

namespace
{
constexpr int noticeSeconds = 4;
// Descriptions longer than this are cut, so a line fits the list.
constexpr size_t descriptionChars = 28;

void showNotice(const eString &text)
{
	eMessageBox box(text, _("Tracks"), eMessageBox::btOK | eMessageBox::iconInfo, eMessageBox::btOK, noticeSeconds);
	box.show();
	box.exec();
	box.hide();
}

// "German (mpga) - Director's commentary"; a track without a language by its
// place among its kind.
eString lineOf(const VlcTrack &track, size_t place)
{
	eString line = track.language.empty() ? eString::format("Track %d", int(place) + 1) : track.language;
	eString codec = activeVlcDialect().codecName(track.codec.c_str());
	if (!codec.empty())
		line += " (" + codec + ")";
	if (!track.description.empty())
	{
		eString description = track.description;
		if (description.size() > descriptionChars)
			description = description.left(descriptionChars - 3) + "...";
		line += " - " + description;
	}
	return line;
}

// The ISO 639-2 code of VLC's name for a track's language, in any language
// VLC runs in; empty for a language the settings do not offer.
eString languageCode(const eString &name)
{
	for (const vlclabels::LanguageNames &language : vlclabels::languages)
		for (const char *known : language.names)
			if (name == known)
				return language.code;
	return eString();
}

int indexOfId(const std::vector<VlcTrack> &tracks, int id)
{
	for (size_t i = 0; i < tracks.size(); ++i)
		if (tracks[i].id == id)
			return int(i);
	return -1;
}
} // namespace

void eQUELT::chooseTrack(bool audio)
{
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	StreamPlayback *stream = engine->stream();
	if (!activeVlcDialect().takesInputOptions())
	{
		showNotice("This VLC does not offer a choice of tracks: it needs VLC 2 or newer.");
		return;
	}
	if (!stream || !stream->isFile)
		return;
	VlcStatus status;
	if (!status.fetch())
	{
		showNotice("VLC does not answer.");
		return;
	}

	if (audio)
	{
		std::vector<VlcTrack> tracks = status.tracksOf(VlcTrack::Kind::audio);
		std::vector<eString> lines;
		for (size_t i = 0; i < tracks.size(); ++i)
			lines.push_back(lineOf(tracks[i], i));
		// The one asked for: chosen in this play, else the preferred language.
		int focused = indexOfId(tracks, stream->audioTrack);
		eString preferred;
		eConfig::getInstance()->getKey(configkey::audiolang, preferred);
		for (size_t i = 0; focused < 0 && i < tracks.size(); ++i)
			if (!preferred.empty() && languageCode(tracks[i].language) == preferred)
				focused = int(i);
		eDebug("[quelt]: audio tracks listed: %d", int(tracks.size()));
		int chosen = eQUELTTracks::choose(_("Audio"), lines, focused < 0 ? 0 : focused,
			tracks.empty() ? "VLC lists no audio track for this file." : "");
		if (chosen >= 0 &&
			!engine->chooseAudioTrack(tracks[size_t(chosen)].id, languageCode(tracks[size_t(chosen)].language)))
			showNotice("VLC could not switch to that track.");
		return;
	}

	std::vector<VlcTrack> tracks = status.tracksOf(VlcTrack::Kind::subtitle);
	if (!stream->videoTranscoded)
	{
		eQUELTTracks::choose(_("Subtitles"), {}, 0,
			"Subtitles show only in a transcoded picture; this file's setup sends its picture as it is.");
		return;
	}
	std::vector<eString> lines = {"Off"};
	for (size_t i = 0; i < tracks.size(); ++i)
		lines.push_back(lineOf(tracks[i], i));
	int focused = 0;
	if (stream->subtitleTrack >= 0)
		focused = indexOfId(tracks, stream->subtitleTrack) + 1;
	else if (stream->subtitleTrack == StreamPlayback::notChosen && stream->subtitlesLoaded && !tracks.empty())
		focused = 1;
	eDebug("[quelt]: subtitle tracks listed: %d", int(tracks.size()));
	int chosen = eQUELTTracks::choose(_("Subtitles"), lines, focused);
	if (chosen >= 0 && !engine->chooseSubtitleTrack(chosen == 0 ? -1 : tracks[size_t(chosen) - 1].id))
		showNotice("VLC could not switch to that track.");
}
