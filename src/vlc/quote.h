#ifndef VLC_QUOTE_H
#define VLC_QUOTE_H

#include "host/estring.h"

// A PC-side name escaped for a request: every byte but letters, digits and the
// drive colon as %xx (lower-case hex). Bytes, not characters: names go out in
// whatever encoding the PC uses.
eString quoteUrl(const eString &text);

#endif
