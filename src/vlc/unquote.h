#ifndef VLC_UNQUOTE_H
#define VLC_UNQUOTE_H

#include <cstddef>

#include "host/estring.h"

// URL escapes decoded, byte for byte: "%xx" becomes that byte (a malformed
// escape still gives some byte), "+" a space.
eString unquoteUrl(const eString &text);

// unquoteUrl for a text that arrives in pieces: the pieces decoded one after
// the other give what unquoteUrl gives for the whole text. An escape that a
// piece's end cuts is held back and finished with the next piece.
class UrlUnquoter
{
public:
	// Appends the decoded bytes of the next piece to out; last says that no
	// piece follows, so an escape still open ends there as it would in the
	// whole text.
	void unquote(const char *data, size_t size, bool last, eString &out);

private:
	char m_escape[3] = {};
	size_t m_held = 0;
};

#endif
