#include "host/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadFile openRegularFile(const char *path)
{
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return nullptr;
	struct stat st;
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
	{
		close(fd);
		return nullptr;
	}
	// Reads of a regular file never wait; the flag is dropped all the same.
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	ReadFile file(fdopen(fd, "r"));
	if (!file)
		close(fd);
	return file;
}
