#include "vlc/unquote.h"

#include <algorithm>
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

// An escape as the whole text decodes it: the (at most) two bytes after the
// percent sign, whatever they are; a percent sign at the very end stays itself.
char decodeEscape(const char *escape, size_t length, const std::array<unsigned char, 256> &hex)
{
	int value = '%';
	if (length >= 2)
		value = hex[static_cast<unsigned char>(escape[1])];
	if (length >= 3)
		value = value * 16 + hex[static_cast<unsigned char>(escape[2])];
	return static_cast<char>(value & 0xff);
}
} // namespace

eString unquoteUrl(const eString &text)
{
	eString result;
	UrlUnquoter unquoter;
	unquoter.unquote(text.data(), text.size(), true, result);
	return result;
}

void UrlUnquoter::unquote(const char *data, size_t size, bool last, eString &out)
{
	const std::array<unsigned char, 256> &hex = hexValues();
	// The result is never longer than the piece and an escape held from the
	// one before: written through a pointer into room made once, then cut to
	// its length.
	const size_t start = out.size();
	out.resize(start + size + 1);
	char *to = out.data() + start;
	const char *in = data;
	const char *end = data + size;
	if (m_held > 0)
	{
		while (m_held < sizeof m_escape && in < end)
			m_escape[m_held++] = *in++;
		if (m_held < sizeof m_escape && !last)
		{
			out.resize(start);
			return;
		}
		*to++ = decodeEscape(m_escape, m_held, hex);
		m_held = 0;
	}
	while (in < end)
	{
		// Plain bytes go over as runs.
		const char *run = in;
		while (in < end && *in != '%' && *in != '+')
			++in;
		if (in != run)
		{
			std::memcpy(to, run, size_t(in - run));
			to += in - run;
			if (in == end)
				break;
		}
		if (*in == '+')
		{
			*to++ = ' ';
			++in;
			continue;
		}
		size_t length = std::min<size_t>(size_t(end - in), sizeof m_escape);
		if (length < sizeof m_escape && !last)
		{
			std::memcpy(m_escape, in, length);
			m_held = length;
			break;
		}
		*to++ = decodeEscape(in, length, hex);
		in += length;
	}
	out.resize(size_t(to - out.data()));
}
