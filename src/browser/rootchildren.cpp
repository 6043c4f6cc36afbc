#include "browser/rootchildren.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/xmltree.h"

namespace
{
constexpr size_t pieceSize = 256 * 1024;

struct Walk
{
	RootChildVisitor &visitor;
	int depth = 0;
	bool rootSeen = false;
};

void startElement(void *user, const char *, const char **attributes)
{
	Walk *walk = static_cast<Walk *>(user);
	walk->rootSeen = true;
	if (++walk->depth == 2)
		walk->visitor.element(attributes);
}

void endElement(void *user, const char *)
{
	--static_cast<Walk *>(user)->depth;
}

struct ParserHandle
{
	explicit ParserHandle(XML_Parser parser) : parser(parser) {}
	~ParserHandle()
	{
		if (parser)
			XML_ParserFree(parser);
	}
	ParserHandle(const ParserHandle &) = delete;
	ParserHandle &operator=(const ParserHandle &) = delete;
	XML_Parser parser;
};
} // namespace

bool visitRootChildren(const eString &text, RootChildVisitor &visitor)
{
	Walk walk{visitor};
	ParserHandle handle(XML_ParserCreate(nullptr));
	XML_Parser parser = handle.parser;
	int ok = 0;
	if (parser)
	{
		XML_SetUserData(parser, &walk);
		XML_SetElementHandler(parser, startElement, endElement);
		// In pieces: expat copies what it is given into a buffer of its own, and
		// a piece at a time that buffer stays small. The text ends at its first
		// zero byte, as parseXml reads it.
		size_t length = strlen(text.c_str());
		size_t done = 0;
		do
		{
			size_t piece = std::min<size_t>(length - done, pieceSize);
			bool last = done + piece == length;
			ok = XML_Parse(parser, text.c_str() + done, int(piece), last ? 1 : 0) != XML_STATUS_ERROR;
			done += piece;
		} while (ok && done < length);
	}

	int code = parser ? int(XML_GetErrorCode(parser)) : int(XML_ERROR_NO_MEMORY);
	// Expat reports a text that ends before any element began as an error of its
	// own; that is an answer without a root, not a broken one.
	bool noElement = !ok && code == XML_ERROR_NO_ELEMENTS && !walk.rootSeen;
	if (!ok && !noElement)
	{
		printf("Error parsing \"VLC Answer\": %s at line %d\n", XMLTreeParser::ErrorString(code),
			parser ? int(XML_GetCurrentLineNumber(parser)) : 0);
		return false;
	}
	if (!walk.rootSeen)
	{
		printf("Error: No Root Node\n");
		return false;
	}
	return true;
}

const char *attributeValue(const char **attributes, const char *name)
{
	for (const char **a = attributes; a && a[0] && a[1]; a += 2)
		if (strcmp(a[0], name) == 0)
			return a[1];
	return nullptr;
}
