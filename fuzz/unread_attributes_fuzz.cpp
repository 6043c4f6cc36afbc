// The filter that leaves unread attributes out of a browse answer before expat
// reads it: whatever the text and wherever its pieces are cut, expat must read
// the filtered text as it reads the text itself (well-formed or not, the same
// error on the same line, the same read attributes of every child of the root),
// and the pieces must give what the whole text gives.

#include <expat.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "browser/unreadattributes.h"
#include "support/fuzzhost.h"
#include "support/fuzzpieces.h"

namespace
{
const std::vector<std::string_view> readNames{"type", "name", "path", "size"};

struct Reading
{
	bool wellFormed = false;
	int error = 0;
	unsigned long line = 0;
	int depth = 0;
	eString children; // every child of the root: its read attributes, in order
};

void start(void *user, const char *, const char **attributes)
{
	Reading *reading = static_cast<Reading *>(user);
	if (++reading->depth != 2)
		return;
	for (const char **a = attributes; a[0]; a += 2)
		for (std::string_view name : readNames)
			if (name == a[0])
				reading->children += eString(a[0]) + "=" + a[1] + "\x01";
	reading->children += "\x02";
}

void end(void *user, const char *)
{
	--static_cast<Reading *>(user)->depth;
}

// Expat's reading, up to the first zero byte as the listing reads.
Reading readingOf(const eString &text)
{
	Reading reading;
	XML_Parser parser = XML_ParserCreate(nullptr);
	FUZZ_CHECK(parser, "expat makes a parser");
	XML_SetUserData(parser, &reading);
	XML_SetElementHandler(parser, start, end);
	reading.wellFormed = XML_Parse(parser, text.c_str(), int(strlen(text.c_str())), 1) != XML_STATUS_ERROR;
	reading.error = int(XML_GetErrorCode(parser));
	reading.line = XML_GetCurrentLineNumber(parser);
	XML_ParserFree(parser);
	return reading;
}

eString filtered(const std::vector<std::string_view> &pieces)
{
	UnreadAttributeFilter filter(readNames);
	eString out;
	for (std::string_view piece : pieces)
	{
		std::string_view text = filter.filter(piece.data(), piece.size(), false);
		out.append(text.data(), text.size());
	}
	std::string_view rest = filter.filter(nullptr, 0, true);
	out.append(rest.data(), rest.size());
	return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const eString text = fuzzhost::text(data, size);
	const eString whole = filtered({std::string_view(text.data(), text.size())});
	FUZZ_CHECK(whole.size() <= text.size(), "the filter only leaves out");
	FUZZ_CHECK(filtered(fuzzpieces::cut(text)) == whole, "the pieces give what the whole text gives");

	const Reading before = readingOf(text);
	const Reading after = readingOf(whole);
	FUZZ_CHECK(before.wellFormed == after.wellFormed, "well-formed after as before");
	FUZZ_CHECK(before.error == after.error, "the same error");
	FUZZ_CHECK(before.line == after.line, "on the same line");
	FUZZ_CHECK(before.children == after.children, "the same read attributes of the same elements");
	return 0;
}
