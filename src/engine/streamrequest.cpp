// The start sequence: VLC's play list is emptied, VLC is asked for the input
// transcoded into a transport stream on its stream port, and the stream is
// started, with up to two retries.

#include "engine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/startcancel.h"
#include "config/configkeys.h"
#include "host/decoder.h"
#include "host/eavswitch.h"
#include "host/econfig.h"
#include "host/mainloop.h"
#include "host/log.h"
#include "vlc/vlcdialect.h"

namespace
{
const char *const pathStop = "requests/status.xml?command=pl_stop";
const char *const pathEmpty = "requests/status.xml?command=pl_empty";
// At most this many retries follow a failed first attempt.
constexpr int maxRetries = 2;

bool endsWithAny(const eString &text, std::initializer_list<const char *> endings)
{
	eString last = text.right(3);
	for (const char *ending : endings)
		if (last == ending)
			return true;
	return false;
}
} // namespace

// The picture's shape for the television the receiver feeds: VLC's canvas
// filter pads the picture into the setup's size at the television's aspect, so
// that a 16:9 film is letterboxed on 4:3 and fills 16:9, flagged as such. With
// width and height alone VLC would flag square pixels and squeeze a wide film.
eString eQUELTEngine::pictureShape(const eString &width, const eString &height)
{
	auto isSize = [](const eString &text) {
		return !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == eString::npos &&
			   atoi(text.c_str()) >= 16;
	};
	if (!isSize(width) || !isSize(height))
		return eString();
	const char *aspect = eAVSwitch::getInstance()->aspect == eAVSwitch::Aspect::sixteenNine ? "16:9" : "4:3";
	return ",vfilter=canvas{width=" + width + ",height=" + height + ",aspect=" + aspect + ",padd}";
}

eString eQUELTEngine::sout_stream(eString mrl, int startSeconds)
{
	eString chain = "#";
	isStream = true;

	// The extension of a quoted name: what follows the last "%" or "2", which in
	// film%2eavi is the text after the escaped dot. The rule is VLC's old one and
	// is kept as it is, odd results for names with a 2 in them included.
	long p = -1;
	size_t found = mrl.find_last_of("%2");
	if (found != eString::npos)
		p = static_cast<long>(found);
	long count = static_cast<long>(mrl.size()) - p - 2;
	eString extension = (count < 0 || count >= static_cast<long>(mrl.size())) ? mrl : mrl.right(count);
	eDebug("[quelt]: extension of mrl: %s", extension.c_str());

	eString category = "File";
	if (mrl.find("dvdsimple:") != eString::npos)
	{
		category = "DVD";
		extension = "NONE";
	}
	else if (mrl.find("vcd:") != eString::npos)
	{
		category = "VCD";
		extension = "NONE";
	}
	extension = extension.upper();
	if (endsWithAny(extension, {"BIN", "IMG", "ISO"}))
	{
		category = "VCD";
		extension = "NONE";
	}
	if (endsWithAny(extension, {"MP3", "WMA", "WAV", "OGG"}))
		isStream = false;

	serverConfig_stream server = config.getServerConfig();
	videoTypeParms_stream setup = config.getVideoParms(category, extension);

	size_t x = setup.videosize.find('x');
	eString width = x == eString::npos ? setup.videosize : setup.videosize.left(x);
	eString height = x == eString::npos ? setup.videosize : setup.videosize.mid(x + 1);

	// VLC 3 is asked for what the receiver's decoder shows best: sound at 48 kHz
	// (VLC would keep a CD rip's 44.1), the picture in the television's shape
	// (a wider one padded, never squeezed into the setup's size), and any
	// subtitles burned in, since the decoder shows no subtitle stream.
	const bool vlc3 = activeVlcDialect().takesInputOptions();
	eString audioPart = "acodec=mpga,ab=" + setup.audiorate + ",channels=2";
	if (vlc3)
		audioPart += ",samplerate=48000";
	if (!isStream)
		chain += "transcode{" + audioPart + "}:";
	else if (setup.videotranscode || setup.audiotranscode)
	{
		chain += "transcode{";
		if (setup.videotranscode)
		{
			chain += "vcodec=" + setup.videocodec;
			if (setup.soutadd.size() > 1)
				chain += "," + setup.soutadd;
			chain += ",vb=" + setup.videorate + ",width=" + width + ",height=" + height + ",fps=" + setup.fps;
			if (vlc3)
				chain += pictureShape(width, height) + ",soverlay";
		}
		if (setup.audiotranscode)
		{
			if (setup.videotranscode)
				chain += ",";
			chain += audioPart;
		}
		chain += ",audio-sync}:";
	}
	chain += "std{access=http,mux=ts,dst=:" + server.streamPort + "/dboxstream}";

	// A file whose video is transcoded gets a lead that fills the pre-buffer
	// within seconds. Only there: VLC sends the lead as fast as it makes it, and
	// a client that connects after it has gone out misses it, so an input it
	// only remuxes, or pure audio, which it makes many times faster than it
	// plays, would lose its beginning. Discs have a caching option of their
	// own, left as VLC has it.
	PlayOptions options;
	// VLC ignores a start time on an (S)VCD track; the start seeks by percent.
	options.startSeconds = category == "VCD" ? -1 : startSeconds;
	// One audio track: the preferred language, else the input's default (the
	// viewer's choice in this play follows once it plays: chosenTracksAgain).
	// Subtitles when the viewer wants them or has chosen a track in this play.
	options.oneAudioTrack = true;
	eConfig::getInstance()->getKey(configkey::audiolang, options.audioLanguage);
	if (playback && playback->audioTrack >= 0 && !playback->audioTrackLanguage.empty())
		options.audioLanguage = playback->audioTrackLanguage;
	int subtitles = configdefault::subtitles;
	eConfig::getInstance()->getKey(configkey::subtitles, subtitles);
	const int chosenSubtitles = playback ? playback->subtitleTrack : StreamPlayback::notChosen;
	options.noSubtitles = chosenSubtitles == StreamPlayback::notChosen ? subtitles != 1 : chosenSubtitles < 0;
	options.subtitleTrackId = chosenSubtitles >= 0 ? chosenSubtitles : -1;
	if (playback)
		playback->subtitlesLoaded = !options.noSubtitles;
	if (category == "File" && isStream && setup.videotranscode)
	{
		int rate = atoi(setup.videorate.c_str()) + (setup.audiotranscode ? atoi(setup.audiorate.c_str()) : 0);
		options.cachingMs = startLeadMs(INITIALBUFFER, rate);
	}
	if (playback)
	{
		playback->isFile = category == "File";
		playback->isVideoCd = category == "VCD";
		playback->videoTranscoded = isStream && setup.videotranscode;
	}
	eString path = activeVlcDialect().playRequest(mrl, chain, options);
	eDebug("[quelt]: sout: %s", path.c_str());
	return path;
}

void eQUELTEngine::cancelStart()
{
	startcancel::Stopping stopping;
	eDebug("[quelt]: start cancelled");
	retryC = 0;
	stopNow();
	cancelledStart = true;
}

StreamPlayback &eQUELTEngine::beginStream()
{
	// Normally the stream before has been stopped or has ended; one still
	// playing ends here as at its end, and one left by a failed attempt (or
	// paused) simply goes.
	if (playback && playback->threadsRunning() && status != STATUS_PAUSED)
		tearDownStream(false, status);
	playback = std::make_unique<StreamPlayback>(++sections);
	{
		std::lock_guard<std::mutex> lock(playback->bufferMutex);
		playback->streamIntake.begin(StreamIntake::Clock::now());
	}
	playback->display = std::make_unique<ProgressDisplay>();
	playback->display->show();
	return *playback;
}

bool eQUELTEngine::viewerPosition(double &seconds)
{
	if (!playback || !playback->isFile || !activeVlcDialect().takesInputOptions() || !playback->threadsRunning())
		return false;
	double played = playback->playedSeconds;
	if (played < 0)
		return false;
	seconds = playback->sectionStart + played;
	return true;
}

int eQUELTEngine::startSection(int startSeconds)
{
	if (sendRequest2VLC_stream(pathStop) < 0)
		setErrorStatus();
	updateBufferingInfos(2);
	if (sendRequest2VLC_stream(pathEmpty) < 0)
		setErrorStatus();
	updateBufferingInfos(4);
	if (sendRequest2VLC_stream(sout_stream(playback->mrl, startSeconds)) < 0)
		setErrorStatus();
	updateBufferingInfos(6);
	return playStream(playback->mrl);
}

void eQUELTEngine::restartStream(double seconds)
{
	startcancel::Scope cancellable;
	StreamPlayback &stream = *playback;
	const int at = int(std::max(0.0, seconds));
	eDebug("[quelt]: the stream starts again at %d s", at);

	// Nothing of the old position may reach the decoder: the threads, the
	// connection and the buffer go, the decoder drops what it holds, and a
	// report of the old section still on its way is dropped.
	stream.endThreads();
	stream.playOut.reset();
	{
		std::lock_guard<std::mutex> lock(stream.bufferMutex);
		stream.tsBuffer_Stream.clear();
		stream.streamIntake.begin(StreamIntake::Clock::now());
	}
	Decoder::Flush();
	stream.section = ++sections;
	stream.sectionStart = at;

	for (int attempt = 0; attempt <= maxRetries; ++attempt)
	{
		stream.display = std::make_unique<ProgressDisplay>();
		stream.display->show();
		int played = startSection(at);
		if (startcancel::requested())
		{
			cancelStart();
			return;
		}
		if (played == 0)
		{
			chosenTracksAgain();
			return;
		}
		eDebug("[quelt]: the stream could not be started again, attempt %d", attempt + 1);
	}
	setErrorStatus();
}

void eQUELTEngine::playNow(eString mrl, bool withSeek, int minutes)
{
	// Every wait below gives way to an Exit; the stop then runs as from the list.
	startcancel::Scope cancellable;
	auto cancelled = [this] {
		if (!startcancel::requested())
			return false;
		cancelStart();
		return true;
	};

	missingChapter = 0;
	StreamPlayback &stream = beginStream();
	handle(EngineEvent::startBegun);
	stream.mrl = mrl;
	// Where VLC takes input options, the start offset is the input's start time
	// (no seek after the beginning), and the stream port is asked at once.
	const bool withOptions = activeVlcDialect().takesInputOptions();
	const int startSeconds = withOptions && withSeek ? minutes * 60 : -1;
	stream.sectionStart = startSeconds > 0 ? startSeconds : 0;

	if (sendRequest2VLC_stream(pathStop) < 0)
		setErrorStatus();
	if (cancelled())
		return;
	updateBufferingInfos(2);
	waitMs(20);

	if (sendRequest2VLC_stream(pathEmpty) < 0)
		setErrorStatus();
	if (cancelled())
		return;
	updateBufferingInfos(4);
	waitMs(20);

	if (sendRequest2VLC_stream(sout_stream(mrl, startSeconds)) < 0)
		setErrorStatus();
	if (cancelled())
		return;

	if (withOptions)
	{
		// Nothing to wait for: the stream's connection attempts cover the time
		// VLC takes to open its port.
	}
	else if (withSeek)
	{
		waitMs(100);
		if (sendRequest2VLC_stream(eString::format("requests/status.xml?command=seek&val=%%2B%dm", minutes)) < 0)
			setErrorStatus();
		waitMs(300);
	}
	else
		waitMs(20);
	if (cancelled())
		return;
	updateBufferingInfos(6);

	int played = playStream(mrl);
	if (cancelled())
		return;
	if (played == -6)
	{
		// Another attempt would find the same disc: VLC stops, and the main
		// window names the chapter.
		retryC = 0;
		stopNow();
		return;
	}
	if (played < 0)
	{
		if (retryC >= maxRetries)
		{
			eDebug("[quelt]: stream could not be started");
			setErrorStatus();
		}
		else
		{
			hideProgressDisplay();
			++retryC;
			eDebug("[quelt]: stream could not be started, retry %d", retryC.load());
			control(withSeek ? "start3" : "start2", mrl, minutes);
		}
	}
	retryC = 0;
	if (played == 0 && startSeconds > 0 && playsVideoCdTrack())
		startVideoCdTrackAt(startSeconds);
}
