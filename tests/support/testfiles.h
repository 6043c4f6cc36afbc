#ifndef SUPPORT_TESTFILES_H
#define SUPPORT_TESTFILES_H

// Where a test finds the build and the sources, and whole files.

#include <filesystem>
#include <string>

// The source tree: named by the test runner (QUELT_SOURCE_DIR), or else the
// nearest folder at or above the working directory that holds the project's
// box-root and tests, or else the working directory.
std::filesystem::path testSourceDir();
// The build folder: named by the test runner (QUELT_BUILD_DIR), or else the one
// the running test binary was built in (BUILD/tests/test_NAME).
std::filesystem::path testBuildDir();

// What the build makes for the box runs: the box, and the box root staged with
// the plug-in, the pictures and the still-picture tool.
std::filesystem::path builtBox();
std::filesystem::path stagedBoxRoot();

// A file read whole; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path &path);
// A file of the source tree, read whole.
std::string readSourceFile(const std::string &relative);

#endif
