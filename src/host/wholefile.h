#ifndef HOST_WHOLEFILE_H
#define HOST_WHOLEFILE_H

#include "host/estring.h"

// Files that are read and written whole: the configuration store, and the
// plug-in's own small state files.

// Appends the contents of file to out. False when it cannot be read; missing
// then tells whether it does not exist at all (errno holds the reason).
bool readWholeFile(const eString &file, eString &out, bool &missing);

// Replaces file with text so that a crash or a power cut at any moment leaves
// either the old file or the new one, never a mix: the text goes to a temporary
// file beside it, is synced, renamed over the name, and the folder is synced.
// Missing folders are made. 0 on success, otherwise the errno of the failing
// step (the old file is then untouched and the temporary one removed).
int writeFileAtomically(const eString &file, const eString &text);

#endif
