#ifndef SUPPORT_BOXRUN_H
#define SUPPORT_BOXRUN_H

// One headless run of the real quelt-box with a key script, as the tests that
// drive the box make it. BoxSandbox (support/boxsandbox.h) wraps it with the
// root, the settings and the snapshots of one run.

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/testfiles.h"

// Copies a box root: folders, regular files and links only. A FIFO or socket
// that a box killed without its clean-up left behind (dev/pvr, dev/video) is
// skipped, as the next box makes its own. Returns false with the reason in
// error when something could not be copied.
bool copyBoxRoot(const std::filesystem::path &from, const std::filesystem::path &to, std::string &error);

// The engine's waits in a box run: the product's own, or shortened so that the
// end of a file costs a second and a half instead of seven.
enum class EngineWaits
{
	shortened,
	product,
};

// What a run under EngineWaits::shortened hands the plug-in through the box's
// environment (QUELT_ENGINE_TIMINGS).
extern const char *const shortenedEngineWaits;

// A sanitizer's options for the box (the value of LSAN_OPTIONS or
// TSAN_OPTIONS): what the environment gave (inherited, null when unset) and
// ours together, each option named once. The environment's win over ours
// (scripts/test's halt_on_error reaches the box), except the suppression
// files, which must be the ones the run wrote: an inherited suppressions
// option is dropped. Options are separated by ':', ',' or white space, as the
// sanitizer runtime reads them, and a quoted value may hold any of these.
std::string sanitizerOptionsForBox(const char *inherited, const std::string &ours);

// Runs box headless on root with script as its key script (written to
// work/keys), its snapshots going to shots and arguments added to its command
// line, for at most timeoutSeconds (kept below the tests' own limit in ctest,
// so a hung box's output is shown). Under the sanitizers the font libraries'
// own doings are suppressed (the suppression files go to work too).
ProcessResult runHeadlessBox(const std::filesystem::path &box, const std::filesystem::path &root,
	const std::filesystem::path &work, const std::string &script, const std::filesystem::path &shots,
	int timeoutSeconds, EngineWaits waits = EngineWaits::shortened,
	const std::vector<std::string> &arguments = {});

#endif
