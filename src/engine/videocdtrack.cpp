// (S)VCD tracks on VLC 3. VLC misreports their length, so a seek by seconds
// lands wrongly and a start time is ignored; a seek by percent lands. The
// engine estimates the length (vlc/tracklength.h) and seeks by percent.

#include "engine/engine.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/startcancel.h"
#include "host/log.h"
#include "host/xmltree.h"
#include "vlc/httpget.h"
#include "vlc/parsexml.h"
#include "vlc/tracklength.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlcstatus.h"

namespace
{
// The two looks at the position for a start offset: far enough apart that
// the share moved tells the rate within a few percent.
constexpr double rateLookSeconds = 1.5;
} // namespace

bool eQUELTEngine::getFromVlc(const char *path, eString &answer)
{
	const serverConfig_stream &server = activeServer;
	return vlcGetRequest(server.ip, server.webifPort, vlcCredentials(vlcServerOf(server)), path, answer,
			   HttpErrorStatus::failTransfer, 2) == 0;
}

bool eQUELTEngine::fetchVlcStatus(VlcStatus &status)
{
	eString answer;
	if (!getFromVlc("/requests/status.xml", answer))
		return false;
	std::unique_ptr<XMLTreeParser> tree(parseXml(answer.c_str()));
	if (!tree)
		return false;
	status.read(tree->RootNode());
	return true;
}

bool eQUELTEngine::playsVideoCdTrack() const
{
	return playback && playback->isVideoCd && activeVlcDialect().takesInputOptions();
}

int eQUELTEngine::videoCdTrackLength(const VlcStatus &status)
{
	if (!playback)
		return 0;
	int length = trackLengthOf(status);
	if (length > 0)
		playback->trackLength = length;
	return playback->trackLength > 0 ? playback->trackLength : 0;
}

void eQUELTEngine::seekVideoCdTrack(int seconds)
{
	VlcStatus status;
	if (!fetchVlcStatus(status))
	{
		eDebug("[quelt]: no status from VLC for the seek");
		return;
	}
	int length = videoCdTrackLength(status);
	if (length <= 0)
	{
		// Too early in the track to tell its length; the seek would be a guess.
		eDebug("[quelt]: the track's length is not known yet; no seek");
		return;
	}
	eDebug("[quelt]: seek to %d s of about %d s", status.time + seconds, length);
	sendRequest2VLC_stream("requests/status.xml?command=seek&val=" + percentSeekValue(status.time + seconds, length));
}

void eQUELTEngine::startVideoCdTrackAt(int seconds)
{
	// VLC has just begun the track, so its time says too little yet; the
	// share the position moves by the receiver's clock tells the rate.
	startcancel::Scope cancellable;
	using Clock = std::chrono::steady_clock;
	VlcStatus before, after;
	if (!fetchVlcStatus(before))
		return;
	const Clock::time_point first = Clock::now();
	const auto second = first + std::chrono::milliseconds(int(rateLookSeconds * 1000));
	while (Clock::now() < second)
	{
		if (startcancel::requested())
			return;
		std::this_thread::sleep_for(std::chrono::milliseconds(startcancel::pollMs));
	}
	if (!fetchVlcStatus(after))
		return;
	double interval = std::chrono::duration<double>(Clock::now() - first).count();
	int length = trackLengthFromRate(before.share, after.share, interval);
	if (length <= 0)
	{
		eDebug("[quelt]: the track's length cannot be told; it plays from its start");
		return;
	}
	if (playback)
		playback->trackLength = length;
	eDebug("[quelt]: start at %d s of about %d s", seconds, length);
	sendRequest2VLC_stream("requests/status.xml?command=seek&val=" + percentSeekValue(seconds, length));
}
