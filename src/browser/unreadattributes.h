#ifndef BROWSER_UNREADATTRIBUTES_H
#define BROWSER_UNREADATTRIBUTES_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/estring.h"

// Leaves out of an XML text, read in pieces, the attributes that nobody reads,
// wherever expat would take them without a word, so that expat has less to
// tokenise. VLC 3 writes a dozen attributes per browse element, of which the
// listing reads four; expat's work grows with every byte and attribute.
//
// What expat makes of the text stays the same: whether it is well-formed, the
// error and its line when not, and every attribute that is kept, in its order.
// So an attribute is left out only from a start tag in content that reads
// plainly (ASCII names, every value quoted, no name twice), only when its name
// is not kept, and only when expat could find nothing wrong with it: all of it,
// name, equals sign and quoted value, is printable ASCII (so no line end goes)
// and its value holds no "<" and no reference. The whitespace before it stays. Comments,
// processing instructions, CDATA sections and end tags pass as they are; from
// a document type declaration on, from text outside the root element, or from
// anything else this does not recognise, the text passes unchanged to its end.
class UnreadAttributeFilter
{
public:
	// kept: the attribute names that are read; they are never left out.
	explicit UnreadAttributeFilter(std::vector<std::string_view> kept);

	// The filtered text of the next piece, valid until the next call. A
	// construct that the piece's end cuts is held back until the rest comes;
	// last gives out whatever is held.
	std::string_view filter(const char *data, size_t size, bool last);

private:
	enum class State
	{
		content,   // between markup: text, up to the next "<"
		markup,    // after a "<" whose construct is not yet known (held)
		startTag,  // a start tag gathered until its ">" (held)
		endTag,    // an end tag, passed up to its ">"
		comment,   // passed up to "-->"
		cdata,     // passed up to "]]>"
		instruction, // a processing instruction, passed up to "?>"
		unchanged, // everything to the end passes as it is
	};

	void classifyMarkup();
	// Gathers a start tag from [from, end): one that begins at begin in this
	// piece, or (begin null) the held one. Returns where the text after the tag
	// begins, or end when the tag goes on.
	const char *gatherStartTag(const char *begin, const char *from, const char *end);
	// Passes bytes up to and with the end of a comment, CDATA section,
	// processing instruction or end tag; returns where the text after it begins.
	const char *passThrough(const char *from, const char *end);
	// Writes a whole start tag, its unread attributes left out where allowed.
	void writeStartTag(const char *tag, size_t size);
	bool kept(const char *name, size_t length) const;

	std::vector<std::string_view> m_kept;
	State m_state = State::content;
	eString m_out;
	// A construct held across pieces: the start of markup or a start tag.
	eString m_held;
	// In a start tag: the quote of the attribute value the scan is in, or 0.
	char m_quote = 0;
	// How many elements are open: 0 before the root element and after it.
	size_t m_depth = 0;
	// Of a comment's, CDATA section's or processing instruction's end marker:
	// how many of its bytes the text has just shown.
	int m_matched = 0;
};

#endif
