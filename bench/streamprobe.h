#ifndef BENCH_STREAMPROBE_H
#define BENCH_STREAMPROBE_H

// VLC's stream as the plug-in asks for it, read by a reader that takes
// everything as it comes: what VLC can deliver, to set beside what the box
// took.

#include <cstddef>
#include <string>
#include <vector>

#include "boxlog.h"
#include "support/realvlc.h"

struct StreamProbe
{
	double firstByte = -1;            // from the play request to the stream's first byte
	double bytesPerSecond = 0;        // once the first burst is over: from 3 s after the first byte
	std::vector<double> toThresholds; // from the play request to each threshold of bytes; -1 when not reached
};

// The request the plug-in sent to have VLC play, from the box's log; empty
// when there is none.
std::string playRequest(const std::vector<LogLine> &lines);

// Has VLC play as the plug-in asked it to and reads its stream as the plug-in's
// pre-buffering would: how long VLC takes to send its first byte and each
// threshold of bytes, and at which rate it sends.
StreamProbe probeStream(const RealVlc &vlc, const std::string &request, const std::vector<size_t> &thresholds);

#endif
