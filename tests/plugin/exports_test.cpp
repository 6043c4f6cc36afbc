// The plug-in as a shared library shows the process that loads it plugin_exec
// and nothing else: a global of ours with a common name (fd, info, seek, ...)
// must never be interposed by, or interpose, one of the GUI that loads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/testfiles.h"

TEST(PluginExports, TheLibraryExportsPluginExecAlone)
{
	std::filesystem::path library = testBuildDir() / "src/libquelt.so";
	ASSERT_TRUE(std::filesystem::exists(library)) << library;
	std::string nm = findProgram("nm");
	if (nm.empty())
		GTEST_SKIP() << "nm (binutils) is not installed";
	ProcessResult r = runProcess({nm, "-D", "--defined-only", library.string()}, 60);
	ASSERT_EQ(0, r.exitStatus) << r.output;

	// Lines are "ADDRESS TYPE NAME"; the linker's own markers are no symbols of ours.
	std::vector<std::string> exported;
	std::istringstream lines(r.output);
	std::string address, type, name;
	while (lines >> address >> type >> name)
		if (name != "_init" && name != "_fini" && name != "_edata" && name != "_end" && name != "__bss_start")
			exported.push_back(name);
	EXPECT_EQ(std::vector<std::string>{"plugin_exec"}, exported);
}
