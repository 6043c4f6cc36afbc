#ifndef BROWSER_LISTING_H
#define BROWSER_LISTING_H

#include "host/estring.h"

class eQUELT;

// Appends the entries of VLC's browse answer, as the active dialect reads it
// (VlcDialect::listingText), to the window's playList: the ".." entry, the
// directories but the floppy and the disc drive, and the files whose type has a
// "File" setup. Remembers the folder listed for the next start: the one the ".."
// entry names, or listed when the answer has none. An answer that is not
// well-formed XML, or has no root, appends nothing and leaves the folder as it was.
void appendListing(eQUELT &window, const eString &text, const eString &listed);

#endif
