/*
 * Streams a document through expat and hands each child of its root element to a RootChildVisitor
 * as it is parsed. Walk, reached by expat's callbacks through the user data, counts open elements
 * and records whether any element began. RootChildrenParser owns the expat parser; feed may be
 * called any number of times, then finish once to end the parse and give the verdict.
 */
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

// The root makes depth 1, so 2 marks a direct child; deeper elements never reach the visitor.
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

struct RootChildrenParser::State
{
	// XML_ParserCreate may return null; feed and finish then parse nothing.
	explicit State(RootChildVisitor &visitor) : walk{visitor}, handle(XML_ParserCreate(nullptr)) {}
	Walk walk;
	ParserHandle handle;
	bool ok = true;
	bool ended = false;
};

RootChildrenParser::RootChildrenParser(RootChildVisitor &visitor) : m_state(std::make_unique<State>(visitor))
{
	XML_Parser parser = m_state->handle.parser;
	if (parser)
	{
		XML_SetUserData(parser, &m_state->walk);
		XML_SetElementHandler(parser, startElement, endElement);
	}
}

RootChildrenParser::~RootChildrenParser() = default;

void RootChildrenParser::feed(const char *data, size_t size)
{
	State &state = *m_state;
	// After a parse error or a zero byte, later pieces are dropped.
	if (!state.handle.parser || !state.ok || state.ended)
		return;
	if (const void *zero = std::memchr(data, 0, size))
	{
		// A 10-byte piece with a zero at offset 6 parses bytes 0 to 5 and ends the text.
		size = size_t(static_cast<const char *>(zero) - data);
		state.ended = true;
	}
	// In pieces: expat copies what it is given into a buffer of its own, and
	// a piece at a time that buffer stays small.
	for (size_t done = 0; done < size && state.ok;)
	{
		size_t piece = std::min<size_t>(size - done, pieceSize);
		// A piece is at most 256 KiB, so the int cast stays in range; isFinal is 0 so only finish
		// ends the document.
		state.ok = XML_Parse(state.handle.parser, data + done, int(piece), 0) != XML_STATUS_ERROR;
		done += piece;
	}
}

bool RootChildrenParser::finish()
{
	State &state = *m_state;
	XML_Parser parser = state.handle.parser;
	if (parser && state.ok)
		state.ok = XML_Parse(parser, nullptr, 0, 1) != XML_STATUS_ERROR;
	bool ok = parser && state.ok;

	int code = parser ? int(XML_GetErrorCode(parser)) : int(XML_ERROR_NO_MEMORY);
	// Expat reports a text that ends before any element began as an error of its
	// own; that is an answer without a root, not a broken one.
	bool noElement = !ok && code == XML_ERROR_NO_ELEMENTS && !state.walk.rootSeen;
	if (!ok && !noElement)
	{
		printf("Error parsing \"VLC Answer\": %s at line %d\n", XMLTreeParser::ErrorString(code),
			parser ? int(XML_GetCurrentLineNumber(parser)) : 0);
		return false;
	}
	// The no-element case above lands here and prints this instead of expat's message.
	if (!state.walk.rootSeen)
	{
		printf("Error: No Root Node\n");
		return false;
	}
	return true;
}

bool visitRootChildren(const eString &text, RootChildVisitor &visitor)
{
	RootChildrenParser parser(visitor);
	parser.feed(text.data(), text.size());
	return parser.finish();
}
