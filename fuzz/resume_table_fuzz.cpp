// The resume positions /var/tuxbox/config/quelt-resume.xml, which a power cut,
// a full disc or a hand may have damaged: the table read from any file holds at
// most its capacity, every position within its range; written and read again it
// is the same table; and a position stored in it comes back under its file's
// key, bytes and all, and goes when forgotten.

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
	const eString file = hostPath(resumeFile);
	fuzzhost::writeFile(resumeFile, data, size);
	ResumeTable table = ResumeTable::load(file);
	FUZZ_CHECK(table.size() <= ResumeTable::capacity, "a table holds at most its capacity");

	const eString text = table.text();
	FUZZ_CHECK(table.save(file), "a table is written");
	const ResumeTable again = ResumeTable::load(file);
	FUZZ_CHECK(again.size() == table.size() && again.text() == text, "written and read again, the table is the same");

	// The input cut in three as a server set and a path: any bytes.
	const size_t third = size / 3;
	const ResumeKey key{fuzzhost::text(data, third), fuzzhost::text(data + third, third),
		fuzzhost::text(data + 2 * third, size - 2 * third)};
	if (key.path.empty())
		return 0;
	int minutes = 0;
	memcpy(&minutes, data, std::min(size, sizeof(minutes)));
	minutes = int(unsigned(minutes) % unsigned(ResumeTable::maxMinutes + 1));
	table.remember(key, minutes);
	FUZZ_CHECK(table.size() <= ResumeTable::capacity, "remembering one more keeps the capacity");
	FUZZ_CHECK(table.find(key) == minutes, "a position stored is found");
	FUZZ_CHECK(table.positionsOf(key.address, key.port).at(key.path) == minutes,
		"the listing sees the position under the file's path");
	FUZZ_CHECK(table.save(file), "a table is written");
	ResumeTable reread = ResumeTable::load(file);
	FUZZ_CHECK(reread.find(key) == minutes, "a stored position comes back from the file, whatever the bytes");
	FUZZ_CHECK(reread.forget(key) && reread.find(key) == -1, "a forgotten position is gone");
	return 0;
}
