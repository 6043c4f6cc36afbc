#include "engine/engine.h"

#include "config/configkeys.h"
#include "host/econfig.h"
#include "host/log.h"
#include "vlc/vlcdialect.h"

namespace
{
const char *const pathStop = "requests/status.xml?command=pl_stop";
const char *const pathEmpty = "requests/status.xml?command=pl_empty";
const char *const pathPause = "requests/status.xml?command=pl_pause";

// Pure-audio inputs need a far smaller pre-buffer than video.
constexpr int audioBufferUnit = 8000;

bool isPureAudio(const eString &file)
{
	eString ext = file.right(3).upper();
	return ext == "MP3" || ext == "WMA" || ext == "WAV" || ext == "OGG";
}

// The buffer-size setting in stream blocks; a value out of range reads as the default.
int bufferBlocks()
{
	int blocks = configdefault::buffersize;
	eConfig::getInstance()->getKey(configkey::buffersize, blocks);
	if (blocks < configdefault::buffersizeMin || blocks > configdefault::buffersizeMax)
		blocks = configdefault::buffersize;
	return blocks;
}
} // namespace

void eQUELTEngine::control(eString command, eString file, int number)
{
	if (command.find("start") != eString::npos || command == "stop" || command == "terminate")
	{
		config.load();
		activeServer = config.getServerConfig();
		chooseVlcDialect(vlcServerOf(config.getServerConfig()), false);
	}

	if (command == "compdest")
		closeCompression();

	isStream = true;
	int blocks = bufferBlocks();
	BLOCKSIZE = videoBlockSize;

	if (isPureAudio(file))
	{
		eDebug("[quelt]: pure audio detected. decreasing buffer size");
		isStream = false;
		INITIALBUFFER = blocks * audioBufferUnit;
	}
	else
	{
		isStream = true;
		INITIALBUFFER = blocks * videoBlockSize;
	}
	eDebug("[quelt]: INITIALBUFFER SIZE = %d", INITIALBUFFER.load());
	// A receiver that holds on a full buffer looks at the new limit.
	if (playback)
		playback->wake();

	// The results of the simple requests are not examined: an unreachable VLC
	// leaves the status as it was.
	if (command == "start2")
		playNow(file, false, 0);
	else if (command == "start3")
		playNow(file, true, number);
	else if (command == "stop" || command == "terminate")
		stopNow();
	else if (command == "rew" || command == "ffw")
	{
		// A file on a dialect that takes input options starts anew at the new
		// position: a seek within VLC's stream would send seconds of the old
		// position first, with no mark where the new one begins. Discs, and
		// VLC's classic interface, seek in VLC.
		const bool forward = command == "ffw";
		double at = 0;
		if (playback && playback->isFile && viewerPosition(at))
			restartStream(at + (forward ? 60.0 : -60.0) * number);
		else if (playsVideoCdTrack())
			seekVideoCdTrack((forward ? 60 : -60) * number);
		else
			sendRequest2VLC_stream(
				eString::format("requests/status.xml?command=seek&val=%%%s%dm", forward ? "2B" : "2D", number));
	}
	else if (command == "srew" || command == "sffw")
		// VLC stops sending; the feeder sees the stream run dry and ends the
		// play-back, and the main window then starts the entry it has chosen.
		sendRequest2VLC_stream(pathStop);
	else if (command == "play")
	{
		if (playback)
		{
			std::lock_guard<std::mutex> lock(playback->bufferMutex);
			playback->streamIntake.resume(StreamIntake::Clock::now());
		}
		// VLC drops a client that received nothing for a while, so after a pause
		// the stream is fetched over a new connection; the old one goes first.
		sendRequest2VLC_stream(pathPause);
		if (playback)
			playback->installConnection(-1);
		if (requestStream() < 0)
			setErrorStatus();
	}
	else if (command == "pause")
	{
		if (playback)
		{
			std::lock_guard<std::mutex> lock(playback->bufferMutex);
			playback->streamIntake.pause(StreamIntake::Clock::now());
		}
		sendRequest2VLC_stream(pathPause);
	}
	else if (command == "leave")
	{
		sendRequest2VLC_stream(pathStop);
		waitMs(20);
		sendRequest2VLC_stream(pathEmpty);
		waitMs(20);
	}
}
