#include "host/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/regularfile.h"

namespace
{
bool writeAll(int fd, const char *data, size_t len)
{
	while (len > 0)
	{
		ssize_t n = ::write(fd, data, len);
		if (n < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		data += n;
		len -= size_t(n);
	}
	return true;
}

// Creates the folders leading to file, as mkdir -p does.
void makeParentDirs(const eString &file)
{
	for (size_t pos = file.find('/', 1); pos != eString::npos; pos = file.find('/', pos + 1))
		::mkdir(file.substr(0, pos).c_str(), 0755);
}

eString parentDir(const eString &file)
{
	size_t slash = file.rfind('/');
	if (slash == eString::npos)
		return ".";
	if (slash == 0)
		return "/";
	return file.substr(0, slash);
}

// A rename is durable only once the folder that holds the name is synced too.
void syncDir(const eString &dir)
{
	int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return;
	::fsync(fd);
	::close(fd);
}
} // namespace

bool readWholeFile(const eString &file, eString &out, bool &missing)
{
	missing = false;
	ReadFile f(std::fopen(file.c_str(), "rb"));
	if (!f)
	{
		missing = errno == ENOENT;
		return false;
	}
	char buf[65536];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f.get())) > 0)
		out.append(buf, n);
	return !std::ferror(f.get());
}

int writeFileAtomically(const eString &file, const eString &text)
{
	eString temp = file + ".new";
	const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
	int fd = ::open(temp.c_str(), flags, 0644);
	// The folders are made only when they are missing: the store is written on
	// every change of a setting, and the folders are there after the first time.
	if (fd < 0 && errno == ENOENT)
	{
		makeParentDirs(file);
		fd = ::open(temp.c_str(), flags, 0644);
	}
	if (fd < 0)
		return errno;
	int err = 0;
	if (!writeAll(fd, text.data(), text.size()) || ::fsync(fd) != 0)
		err = errno;
	if (::close(fd) != 0 && !err)
		err = errno;
	if (!err && ::rename(temp.c_str(), file.c_str()) != 0)
		err = errno;
	if (err)
	{
		::unlink(temp.c_str());
		return err;
	}
	syncDir(parentDir(file));
	return 0;
}
