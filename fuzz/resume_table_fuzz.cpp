// The resume positions /var/tuxbox/config/quelt-resume.xml, which a power cut,
// a full disc or a hand may have damaged: the table read from any file holds at
// most its capacity; written and read again it is the same table.

#include <cstdint>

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

	return 0;
}
