// The receiver's configuration store holds whatever the plug-in stores: any key
// with any string or number, written to its file and read back, comes back as
// it was; a key the file cannot hold is refused.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/econfig.h"
#include "support/fuzzhost.h"

namespace
{
const char *const storeFile = "/var/tuxbox/config/enigma/fuzzvalues";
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

	// The part of the input before its first zero byte is the key (a C string),
	// all of it is the string value, its first bytes the number.
	const eString key(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
	int number = 0;
	memcpy(&number, data, std::min(size, sizeof(number)));
	{
		fuzzhost::writeFile(storeFile, "");
		eConfig store;
		FUZZ_CHECK(store.open(file) == 0, "an empty store opens");
		if (key.empty())
		{
			FUZZ_CHECK(store.setKey("", input) != 0 && store.setKey("", number) != 0,
				"an empty key, which the file cannot hold, is refused");
			return 0;
		}
		FUZZ_CHECK(store.setKey(key.c_str(), input) == 0, "any string is stored under any key");
		FUZZ_CHECK(store.setKey((key + "#n").c_str(), number) == 0, "any number is stored");
		FUZZ_CHECK(store.flush() == 0, "a store is written");
	}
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
