/*
 * Finds the plug-in's play request in the box's log and replays it to VLC, then reads the stream
 * VLC sends to time it. probeStream stops and empties VLC's play list before the request and again
 * after the read, so each probe starts from an idle VLC and leaves it idle. It keeps trying the
 * stream port for up to 20 s, skips the HTTP head, and notes the first byte, each threshold and
 * the paced rate.
 */
#include "streamprobe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/engine.h"

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace

std::string playRequest(const std::vector<LogLine> &lines)
{
	const LogLine *sout = findLine(lines, "[quelt]: sout: ");
	if (!sout)
		return "";
	// 15 is the length of the marker "[quelt]: sout: ", so the request starts right after it.
	return sout->text.substr(sout->text.find("[quelt]: sout: ") + 15);
}

StreamProbe probeStream(const RealVlc &vlc, const std::string &request, const std::vector<size_t> &thresholds)
{
	StreamProbe probe;
	probe.toThresholds.assign(thresholds.size(), -1);
	// The read goes on at least until the largest threshold is reached.
	size_t most = *std::max_element(thresholds.begin(), thresholds.end());
	vlc.get("/requests/status.xml?command=pl_stop");
	vlc.get("/requests/status.xml?command=pl_empty");
	auto start = Clock::now();
	vlc.get("/" + request);
	// VLC opens its stream output a moment after the request.
	int fd = -1;
	std::string head;
	while (fd < 0 && secondsSince(start) < 20)
	{
		fd = tcpOpen_stream("127.0.0.1", vlc.streamPort(), 1);
		const char get[] = "GET /dboxstream HTTP/1.0\r\n\r\n";
		if (fd >= 0 && send(fd, get, sizeof(get) - 1, MSG_NOSIGNAL) < 0)
		{
			close(fd);
			fd = -1;
		}
	}
	size_t bytes = 0;
	char buffer[65536];
	bool inHead = true;
	// VLC sends the first seconds faster than real time; its pace shows after.
	const double burst = 3, paced = 12;
	double pacedFrom = -1;
	size_t pacedBytes = 0;
	// With a 3 s burst and 12 s of pace, a read lasts at least until 15 s past the first byte, and
	// never past 120 s from the request.
	while (fd >= 0 && (bytes < most || probe.firstByte < 0 || secondsSince(start) < probe.firstByte + burst + paced) &&
		   secondsSince(start) < 120)
	{
		pollfd p{fd, POLLIN, 0};
		if (poll(&p, 1, 200) <= 0)
			continue;
		ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
		if (n <= 0)
			break;
		size_t stream = size_t(n);
		if (inHead)
		{
			head.append(buffer, size_t(n));
			size_t end = head.find("\r\n\r\n");
			if (end == std::string::npos)
				continue;
			inHead = false;
			// Only the bytes after the blank line count: a head of 200 bytes whose "\r\n\r\n"
			// starts at 146 leaves 200 - 146 - 4 = 50 stream bytes.
			stream = head.size() - end - 4;
		}
		if (stream == 0)
			continue;
		double at = secondsSince(start);
		if (bytes == 0)
			probe.firstByte = at;
		bytes += stream;
		// The paced count starts at the first piece that arrives 3 s or more after the first byte.
		if (pacedFrom < 0 && at >= probe.firstByte + burst)
		{
			pacedFrom = at;
			pacedBytes = bytes;
		}
		for (size_t i = 0; i < thresholds.size(); ++i)
			if (probe.toThresholds[i] < 0 && bytes >= thresholds[i])
				probe.toThresholds[i] = at;
	}
	// Rate is measured from that piece on, only when more than a second has passed since it:
	// 1,500,000 bytes over 12 s gives 125,000 bytes per second.
	if (pacedFrom >= 0 && secondsSince(start) > pacedFrom + 1)
		probe.bytesPerSecond = double(bytes - pacedBytes) / (secondsSince(start) - pacedFrom);
	if (fd >= 0)
		close(fd);
	vlc.get("/requests/status.xml?command=pl_stop");
	vlc.get("/requests/status.xml?command=pl_empty");
	return probe;
}
