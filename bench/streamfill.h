#ifndef BENCH_STREAMFILL_H
#define BENCH_STREAMFILL_H

// The plug-in's stream buffer seen from outside the box, which logs nothing
// of it: what the box has read from its stream connections less what it has
// written. The kernel counts both: the bytes each TCP connection to the stream
// port received and those still waiting in its receive queue (sock_diag), and
// the bytes the process passed to write() (/proc/PID/io). While a stream
// plays, nearly all the box writes is the feeder's writes to /dev/pvr; its
// log, the other part, is known to the byte and left out.

#include <sys/types.h>

#include <cstddef>
#include <vector>

struct FillSample
{
	double at = 0;                   // seconds since the box was started
	unsigned long long sent = 0;     // bytes the connections to the port received
	unsigned long long taken = 0;    // of them, read by the box
	unsigned long long written = 0;  // bytes the box wrote, its log left out
	int connections = 0;             // open connections to the port
};

// One look at the box (pid), whose log has come to logBytes, and at its
// connections to the stream port.
FillSample sampleFill(pid_t pid, int streamPort, double at, unsigned long long logBytes);

// The bytes the plug-in held at a sample of fillFrom: what the box read from
// its stream connection less what it wrote since the start.
double heldBytes(const FillSample &sample);

// The samples of a run from a start (the time of OK) on, their times counted
// from it and the bytes written counted from the last sample before it.
std::vector<FillSample> fillFrom(const std::vector<FillSample> &samples, double start);
// The last sample at or before a time of fillFrom; null when there is none.
const FillSample *fillAt(const std::vector<FillSample> &fill, double at);
// The first time of fillFrom at which the buffer held its target bytes; -1
// when it never did.
double timeToTarget(const std::vector<FillSample> &fill, size_t target);

#endif
