#ifndef FUZZ_SUPPORT_FUZZHOST_H
#define FUZZ_SUPPORT_FUZZHOST_H

// What every fuzz target shares: the host as a target runs it, the input as
// text, and the check that ends a run when an invariant breaks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/estring.h"

namespace fuzzhost
{
// Makes the process's box root (once): a fresh folder, in memory where the
// machine has /dev/shm, that every receiver path maps into and that goes when
// the process exits. The log and standard output (where the plug-in prints its
// parse errors) go nowhere: a fuzzer writes millions of them.
void setUp();
const eString &root();

// Writes bytes to a receiver path ("/var/tuxbox/config/picon.xml"), creating
// its folders.
void writeFile(const eString &receiverPath, const void *data, size_t size);
void writeFile(const eString &receiverPath, const eString &text);
eString readFile(const eString &receiverPath);

inline eString text(const uint8_t *data, size_t size)
{
	return eString(reinterpret_cast<const char *>(data), size);
}

[[noreturn]] void fail(const char *condition, const char *file, int line, const char *why);
} // namespace fuzzhost

// An invariant of the code under test: when it does not hold, the run ends as a
// crash does, so libFuzzer keeps the input as a finding.
#define FUZZ_CHECK(condition, why)                                                                                     \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!(condition))                                                                                              \
			fuzzhost::fail(#condition, __FILE__, __LINE__, why);                                                       \
	} while (0)

#endif
