#ifndef TESTS_SUPPORT_PIECES_H
#define TESTS_SUPPORT_PIECES_H

#include <string_view>
#include <vector>

#include "host/estring.h"

// The ways a text may arrive that cut it everywhere: in two pieces at every
// point, one byte at a time, and three bytes at a time.
inline std::vector<std::vector<std::string_view>> everySplit(const eString &text)
{
	std::vector<std::vector<std::string_view>> ways;
	std::string_view whole(text.data(), text.size());
	for (size_t cut = 0; cut <= whole.size(); ++cut)
		ways.push_back({whole.substr(0, cut), whole.substr(cut)});
	for (size_t step : {size_t(1), size_t(3)})
	{
		std::vector<std::string_view> pieces;
		for (size_t at = 0; at < whole.size(); at += step)
			pieces.push_back(whole.substr(at, step));
		ways.push_back(pieces);
	}
	return ways;
}

#endif
