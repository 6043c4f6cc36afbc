#ifndef BENCH_BOXLOG_H
#define BENCH_BOXLOG_H

// The box run as the benchmarks need it: headless with a key script, its log
// read line by line as it comes, each line with the time it came and the run
// time of the box's threads then.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct LogLine
{
	double at = 0;  // seconds since the box was started
	double cpu = 0; // seconds the box's threads had run by then
	std::string text;
};

// A look at the running box between its log lines: its process, the seconds
// since it was started and how many bytes of log it has written so far (as far
// as they have been read).
struct BoxTick
{
	pid_t pid = -1;
	double at = 0;
	unsigned long long logBytes = 0;
};
using BoxSampler = std::function<void(const BoxTick &)>;

// Runs box on root with script as its key script (written beside root),
// snapshots going to shots when given, for at most timeoutSeconds; with print,
// every line goes to standard output as well. A sampler, when given, is called
// every sampleSeconds while the box runs.
std::vector<LogLine> runBox(const std::filesystem::path &box, const std::filesystem::path &root,
	const std::string &script, int timeoutSeconds, const std::filesystem::path &shots, bool print,
	const BoxSampler &sampler = {}, double sampleSeconds = 0.25);

// The first line holding text at or after index from, its index in index; null
// when there is none.
const LogLine *findLine(const std::vector<LogLine> &lines, const std::string &text, size_t from = 0,
	size_t *index = nullptr);

#endif
