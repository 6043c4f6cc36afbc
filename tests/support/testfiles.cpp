/*
 * Finds the source and build folders for tests, first from environment variables and otherwise
 * from the working directory or the running binary's path, and reads files whole. builtBox and
 * stagedBoxRoot derive their paths from testBuildDir.
 */
#include "support/testfiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
fs::path named(const char *variable)
{
	// A variable that is set but empty counts as unset.
	const char *value = getenv(variable);
	return value && *value ? fs::path(value) : fs::path();
}
} // namespace

fs::path testSourceDir()
{
	fs::path source = named("QUELT_SOURCE_DIR");
	if (!source.empty())
		return source;
	// Run by hand from somewhere inside the tree.
	std::error_code error;
	// Walks up one parent at a time. Filesystem errors are kept in error, so exists simply answers
	// false. The loop stops at the root, whose parent is itself.
	for (fs::path dir = fs::current_path(error); !dir.empty(); dir = dir.parent_path())
	{
		if (fs::exists(dir / "box-root/var/tuxbox", error) && fs::exists(dir / "tests/CMakeLists.txt", error))
			return dir;
		if (dir == dir.parent_path())
			break;
	}
	return ".";
}

fs::path testBuildDir()
{
	fs::path build = named("QUELT_BUILD_DIR");
	if (!build.empty())
		return build;
	std::error_code error;
	fs::path self = fs::read_symlink("/proc/self/exe", error);
	// The binary sits in BUILD/tests, so two parent_path steps give BUILD. An unreadable link
	// gives an empty path.
	return error ? fs::path() : self.parent_path().parent_path();
}

fs::path builtBox()
{
	return testBuildDir() / "src/box/quelt-box";
}

fs::path stagedBoxRoot()
{
	return testBuildDir() / "box-root";
}

std::string readWholeFile(const fs::path &path)
{
	// A file that cannot be opened gives an empty string.
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string readSourceFile(const std::string &relative)
{
	return readWholeFile(testSourceDir() / relative);
}
