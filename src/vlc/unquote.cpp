#include "vlc/unquote.h"

#include <array>
#include <cstring>

#include "host/platform.h"

namespace
{
// getHex of every byte, looked up instead of called: an answer of a big folder
// holds millions of escapes.
const std::array<unsigned char, 256> &hexValues()
{
	static const std::array<unsigned char, 256> table = [] {
		std::array<unsigned char, 256> values{};
		for (int c = 0; c < 256; ++c)
			values[size_t(c)] = static_cast<unsigned char>(getHex(c));
		return values;
	}();
	return table;
}
} // namespace

eString unquoteUrl(const eString &text)
{
	const std::array<unsigned char, 256> &hex = hexValues();
	// The result is never longer than the text: written through a pointer into
	// room made once, then cut to its length.
	eString result;
	result.resize(text.size());
	char *out = result.data();
	const char *in = text.data();
	const char *end = in + text.size();
	while (in < end)
	{
		// Plain bytes go over as runs.
		const char *run = in;
		while (in < end && *in != '%' && *in != '+')
			++in;
		if (in != run)
		{
			std::memcpy(out, run, size_t(in - run));
			out += in - run;
			if (in == end)
				break;
		}
		if (*in == '+')
		{
			*out++ = ' ';
			++in;
			continue;
		}
		// An escape takes the (at most) two bytes after the percent sign,
		// whatever they are; a malformed one still decodes to some byte, and a
		// percent sign at the very end stays itself.
		int value = '%';
		++in;
		if (in < end)
			value = hex[static_cast<unsigned char>(*in++)];
		if (in < end)
			value = value * 16 + hex[static_cast<unsigned char>(*in++)];
		*out++ = static_cast<char>(value & 0xff);
	}
	result.resize(size_t(out - result.data()));
	return result;
}
