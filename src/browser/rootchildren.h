#ifndef BROWSER_ROOTCHILDREN_H
#define BROWSER_ROOTCHILDREN_H

#include <cstddef>
#include <memory>

#include "host/estring.h"

// Takes the child elements of a document's root element one by one.
class RootChildVisitor
{
public:
	virtual ~RootChildVisitor() = default;
	// attributes: name and value pairs in UTF-8, as expat gives them, ending in
	// a null name.
	virtual void element(const char **attributes) = 0;
};

// Reads a document as parseXml does and hands each child element of its root
// element, in document order, to visitor as the parser meets it. A browse answer
// of a big folder is megabytes long: its elements are read straight from the
// parser instead of from a tree of it, which would cost more than the parse.
//
// Returns false, after printing to standard output what parseXml prints, when
// the text is not well-formed XML or has no root element; the elements handed
// to visitor until then are to be dropped, as a tree would not have been made.
bool visitRootChildren(const eString &text, RootChildVisitor &visitor);

// visitRootChildren for a text that arrives in pieces: the elements go to the
// visitor as the pieces are fed, and finish gives the verdict that
// visitRootChildren gives for the whole text.
class RootChildrenParser
{
public:
	explicit RootChildrenParser(RootChildVisitor &visitor);
	~RootChildrenParser();
	RootChildrenParser(const RootChildrenParser &) = delete;
	RootChildrenParser &operator=(const RootChildrenParser &) = delete;

	// The next piece of the text. The text ends at its first zero byte:
	// nothing from there on is read.
	void feed(const char *data, size_t size);
	// The end of the text: what visitRootChildren returns, printed as it prints.
	bool finish();

private:
	struct State;
	std::unique_ptr<State> m_state;
};

#endif
