/*
 * Gives every fuzz target a private box root: setUp makes a fresh folder, points hostpaths at it,
 * silences the log and standard output, and opens the config inside it. writeFile and readFile
 * then map receiver paths into that folder through hostPath. fail prints the broken invariant and
 * aborts.
 */
#include "support/fuzzhost.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/econfig.h"
#include "host/log.h"
#include "host/paths.h"

namespace fs = std::filesystem;

namespace
{
eString rootFolder;

void removeRoot()
{
	std::error_code ignored;
	if (!rootFolder.empty())
		fs::remove_all(fs::path(rootFolder.c_str()), ignored);
}
} // namespace

namespace fuzzhost
{
void setUp()
{
	// A second call returns at once, so each process gets one root however many times setUp is
	// called.
	if (!rootFolder.empty())
		return;
	std::error_code error;
	fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
	std::string pattern = (base / "quelt-fuzz-XXXXXX").string();
	// mkdtemp overwrites the XXXXXX in pattern's own buffer, so pattern names the created folder
	// afterwards; without a root no target can run, hence the abort.
	if (!mkdtemp(pattern.data()))
	{
		perror("fuzz: mkdtemp");
		abort();
	}
	rootFolder = pattern;
	// Registered only once rootFolder is set, so removeRoot deletes this tree at exit and ignores
	// any error.
	atexit(removeRoot);
	fs::create_directories(fs::path(pattern) / "var/tuxbox/config/enigma");
	hostpaths::setRoot(rootFolder);
	hostlog::setLogFile("/dev/null");
	int null = open("/dev/null", O_WRONLY);
	if (null >= 0)
	{
		// Flushing first sends whatever stdout has buffered to the old stream, not to /dev/null.
		fflush(stdout);
		dup2(null, STDOUT_FILENO);
		close(null);
	}
	eConfig::getInstance()->open(hostPath("/var/tuxbox/config/enigma/config"));
}

const eString &root()
{
	return rootFolder;
}

void writeFile(const eString &receiverPath, const void *data, size_t size)
{
	fs::path file(hostPath(receiverPath).c_str());
	fs::create_directories(file.parent_path());
	// Truncating makes a shorter input fully replace the previous run's file.
	std::ofstream out(file, std::ios::binary | std::ios::trunc);
	out.write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
}

void writeFile(const eString &receiverPath, const eString &text)
{
	writeFile(receiverPath, text.data(), text.size());
}

eString readFile(const eString &receiverPath)
{
	std::ifstream in(hostPath(receiverPath).c_str(), std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

void fail(const char *condition, const char *file, int line, const char *why)
{
	fprintf(stderr, "\n==fuzz== invariant broken at %s:%d: %s\n==fuzz== (%s)\n", file, line, why, condition);
	fflush(stderr);
	abort();
}
} // namespace fuzzhost
