#ifndef BENCH_BENCHOPTIONS_H
#define BENCH_BENCHOPTIONS_H

// The benchmarks' command lines: "--name value" options and comma lists.

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// The value after name, or fallback when the command line has none.
inline std::string option(int argc, char **argv, const char *name, const std::string &fallback)
{
	for (int i = 1; i + 1 < argc; ++i)
		if (strcmp(argv[i], name) == 0)
			return argv[i + 1];
	return fallback;
}

// The numbers of a list such as "10,1000,10000"; empty items are left out.
inline std::vector<long> numberList(const std::string &text)
{
	std::vector<long> out;
	std::stringstream list(text);
	for (std::string item; std::getline(list, item, ',');)
		if (!item.empty())
			out.push_back(std::strtol(item.c_str(), nullptr, 10));
	return out;
}

#endif
