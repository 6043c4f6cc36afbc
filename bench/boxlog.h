#ifndef BENCH_BOXLOG_H
#define BENCH_BOXLOG_H

// The box run as the benchmarks need it: headless with a key script, its log
// read line by line as it comes, each line with the time it came and the run
// time of the box's threads then.

#include <filesystem>
#include <string>
#include <vector>

struct LogLine
{
	double at = 0;  // seconds since the box was started
	double cpu = 0; // seconds the box's threads had run by then
	std::string text;
};

// Runs box on root with script as its key script (written beside root),
// snapshots going to shots when given, for at most timeoutSeconds; with print,
// every line goes to standard output as well.
std::vector<LogLine> runBox(const std::filesystem::path &box, const std::filesystem::path &root,
	const std::string &script, int timeoutSeconds, const std::filesystem::path &shots, bool print);

// The first line holding text at or after index from, its index in index; null
// when there is none.
const LogLine *findLine(const std::vector<LogLine> &lines, const std::string &text, size_t from = 0,
	size_t *index = nullptr);

#endif
