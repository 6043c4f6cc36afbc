#ifndef VLC_UNQUOTE_H
#define VLC_UNQUOTE_H

#include "host/estring.h"

// URL escapes decoded, byte for byte: "%xx" becomes that byte (a malformed
// escape still gives some byte), "+" a space.
eString unquoteUrl(const eString &text);

#endif
