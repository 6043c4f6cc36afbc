// The resume positions hold any file of any server set: a position stored under
// any address, port and path, bytes and all, is found, reaches the listing under
// its path, comes back from the file and goes when forgotten.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/paths.h"
#include "session/resumetable.h"
#include "support/fuzzhost.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// The input cut in three as a server set and a path: any bytes.
	const size_t third = size / 3;
	const ResumeKey key{fuzzhost::text(data, third), fuzzhost::text(data + third, third),
		fuzzhost::text(data + 2 * third, size - 2 * third)};
	if (key.path.empty())
		return 0;
	int minutes = 0;
	memcpy(&minutes, data, std::min(size, sizeof(minutes)));
	minutes = int(unsigned(minutes) % unsigned(ResumeTable::maxMinutes + 1));

	ResumeTable table;
	table.remember({"pc", "8080", "/films/other.avi"}, 7);
	table.remember(key, minutes);
	FUZZ_CHECK(table.find(key) == minutes, "a position stored is found");
	FUZZ_CHECK(table.positionsOf(key.address, key.port).at(key.path) == minutes,
		"the listing sees the position under the file's path");

	const eString file = hostPath(resumeFile);
	FUZZ_CHECK(table.save(file), "a table is written");
	ResumeTable reread = ResumeTable::load(file);
	FUZZ_CHECK(reread.size() == table.size(), "every position comes back from the file");
	FUZZ_CHECK(reread.find(key) == minutes, "a stored position comes back from the file, whatever the bytes");
	FUZZ_CHECK(reread.forget(key) && reread.find(key) == -1, "a forgotten position is gone");
	return 0;
}
