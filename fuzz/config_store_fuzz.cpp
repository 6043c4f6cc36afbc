// The receiver's configuration store: a file that other tools write, loaded,
// saved and loaded again, holds the same keys with the same values; and any key
// and value, stored and saved, come back from the file as they were.

#include <algorithm>
#include <cstdint>
#include <cstring>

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
eString savedAgain(eConfig &store, const eString &file)
{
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
	eString first;
	{
		eConfig store;
		first = savedAgain(store, file);
	}
	FUZZ_CHECK(lines(first) <= lines(input) + 1, "a store keeps no more keys than the file had lines");
	eConfig store;
	FUZZ_CHECK(savedAgain(store, file) == first, "saved and loaded again, the store holds the same keys and values");

	// The input as a key and values, added to that store: the part before the
	// first zero byte is the key (a C string), all of it is the string value.
	const eString key(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
	int number = 0;
	memcpy(&number, data, std::min(size, sizeof(number)));
	if (key.empty())
	{
		FUZZ_CHECK(store.setKey("", input) != 0 && store.setKey("", number) != 0,
			"an empty key, which the file cannot hold, is refused");
		return 0;
	}
	FUZZ_CHECK(store.setKey(key.c_str(), input) == 0, "any string is stored under any key");
	FUZZ_CHECK(store.setKey((key + "#n").c_str(), number) == 0, "any number is stored");
	FUZZ_CHECK(store.flush() == 0, "a store is written");
	eConfig reread;
	FUZZ_CHECK(reread.open(file) == 0, "the written store opens");
	eString value;
	FUZZ_CHECK(reread.getKey(key.c_str(), value) == 0 && value == input, "a string comes back as it was stored");
	int stored = ~number;
	FUZZ_CHECK(reread.getKey((key + "#n").c_str(), stored) == 0 && stored == number,
		"a number comes back as it was stored");
	FUZZ_CHECK(reread.getKey(key.c_str(), stored) != 0, "a string is no number");
	return 0;
}
