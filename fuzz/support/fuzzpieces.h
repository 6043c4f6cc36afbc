#ifndef FUZZ_SUPPORT_FUZZPIECES_H
#define FUZZ_SUPPORT_FUZZPIECES_H

// Pieces of a text as a peer might send them: lengths from 1 to 64 bytes,
// chosen from the text itself, so that an input always arrives the same way
// and a small change of it moves every cut.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/estring.h"

namespace fuzzpieces
{
inline std::vector<std::string_view> cut(const eString &text)
{
	uint32_t state = 2166136261u;
	for (char c : text)
		state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
	std::vector<std::string_view> pieces;
	std::string_view rest(text.data(), text.size());
	while (!rest.empty())
	{
		state = state * 1664525u + 1013904223u;
		size_t length = 1 + (state >> 24) % 64;
		pieces.push_back(rest.substr(0, length));
		rest.remove_prefix(pieces.back().size());
	}
	return pieces;
}
} // namespace fuzzpieces

#endif
