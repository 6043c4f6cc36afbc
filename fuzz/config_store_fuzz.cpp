// The receiver's configuration store: a file that other tools write, loaded,
// saved and loaded again, holds the same keys with the same values.

#include <cstdint>

#include "host/econfig.h"
#include "support/fuzzhost.h"

namespace
{
const char *const storeFile = "/var/tuxbox/config/enigma/fuzzstore";

int lines(const eString &text)
{
	int n = 0;
	for (char c : text)
		n += c == '\n';
	return n;
}

// The text a store opened on the file writes back.
eString savedAgain(const eString &file)
{
	eConfig store;
	FUZZ_CHECK(store.open(file) == 0, "a readable store opens");
	FUZZ_CHECK(store.flush() == 0, "a store is written");
	return fuzzhost::readFile(storeFile);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const eString input = fuzzhost::text(data, size);
	const eString file = fuzzhost::root() + storeFile;

	// A file as another tool left it.
	fuzzhost::writeFile(storeFile, input);
	const eString first = savedAgain(file);
	FUZZ_CHECK(lines(first) <= lines(input) + 1, "a store keeps no more keys than the file had lines");
	FUZZ_CHECK(savedAgain(file) == first, "saved and loaded again, the store holds the same keys and values");
	return 0;
}
