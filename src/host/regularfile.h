#ifndef HOST_REGULARFILE_H
#define HOST_REGULARFILE_H

#include <cstdio>
#include <memory>

// A file open for reading, closed when it goes.
struct FileCloser
{
	void operator()(FILE *file) const { fclose(file); }
};
using ReadFile = std::unique_ptr<FILE, FileCloser>;

// Opens path for reading when it is a regular file; null otherwise (missing,
// a folder, a FIFO, a device). The open never blocks: a FIFO in place of a
// file that other programs write (the timer list, say) would otherwise hold
// the GUI thread until some writer came.
ReadFile openRegularFile(const char *path);

#endif
