// The attributes left out of a browse answer before expat reads it: which go,
// which stay, that the pieces an answer arrives in change nothing, and that
// expat's reading of the text (verdict, error line, the attributes read) is the
// same as without the filter.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "browser/rootchildren.h"
#include "browser/unreadattributes.h"
#include "support/pieces.h"

namespace
{
const std::vector<std::string_view> readNames{"type", "name", "path", "size"};

eString filtered(const std::vector<std::string_view> &pieces)
{
	UnreadAttributeFilter filter(readNames);
	eString out;
	for (std::string_view piece : pieces)
	{
		std::string_view text = filter.filter(piece.data(), piece.size(), false);
		out.append(text.data(), text.size());
	}
	std::string_view end = filter.filter(nullptr, 0, true);
	out.append(end.data(), end.size());
	return out;
}

// What expat makes of a text: the verdict, what is printed, and the read
// attributes of every child of the root, in order.
struct Reading
{
	bool wellFormed = false;
	eString printed;
	std::vector<eString> children;

	bool operator==(const Reading &other) const
	{
		return wellFormed == other.wellFormed && printed == other.printed && children == other.children;
	}
};

class ReadAttributes : public RootChildVisitor
{
public:
	explicit ReadAttributes(std::vector<eString> &children) : m_children(children) {}
	void element(const char **attributes) override
	{
		eString read;
		for (const char **a = attributes; a[0]; a += 2)
			for (std::string_view name : readNames)
				if (name == a[0])
					read += eString(a[0]) + "=" + a[1] + ";";
		m_children.push_back(read);
	}

private:
	std::vector<eString> &m_children;
};

Reading readingOf(const eString &text)
{
	Reading reading;
	ReadAttributes visitor(reading.children);
	::testing::internal::CaptureStdout();
	reading.wellFormed = visitRootChildren(text, visitor);
	reading.printed = ::testing::internal::GetCapturedStdout();
	return reading;
}

struct FilterCase
{
	eString text;
	eString expected;
};

const FilterCase cases[] = {
	// VLC 3's element: what the listing reads stays, in its order, with the
	// whitespace before what goes.
	{"<root><element  name='a &amp; b' size='1' uri='file:///a' gid='1000' type='file' path='/a'/>\n</root>",
		"<root><element  name='a &amp; b' size='1'   type='file' path='/a'/>\n</root>"},
	{"<root a=\"x\"\n b='2'>", "<root \n >"},
	{"<e a='>' type='x'/>", "<e  type='x'/>"},
	// An attribute expat might find fault with stays; the others still go.
	{"<e x='a&amp;b' y='1'/>", "<e x='a&amp;b' />"},
	{"<e x='<' y='1'/>", "<e x='<' />"},
	{"<e a\n='1' b='2'>", "<e a\n='1' >"},
	// Expat counts CR LF as one line end: a CR and an LF never come together.
	{"<e\ra='1'\n>\n<e\ra='1'\rb='2'\n/>", "<e\ra='1'\n>\n<e\r\rb='2'\n/>"},
	{"<e a='\t' b='2'>", "<e a='\t' >"},
	{"<e a='\xc3\xa4' b='2'>", "<e a='\xc3\xa4' >"},
	// A tag that does not read plainly stays whole.
	{"<e a='1' a='2' b='3'/>", "<e a='1' a='2' b='3'/>"},
	{"<e x:y='1' b='2'/>", "<e x:y='1' b='2'/>"},
	{"<\xc3\xa4 b='2'/>", "<\xc3\xa4 b='2'/>"},
	{"<e a='1'b='2'/>", "<e a='1'b='2'/>"},
	{"<e a=1 b='2'>", "<e a=1 b='2'>"},
	{"<e a='1' / >", "<e a='1' / >"},
	// Only start tags in content change.
	{"<!-- <e a='1'/> --><e a='1'/>", "<!-- <e a='1'/> --><e />"},
	{"<r><!-- a --->-- <e a='1'/></r>", "<r><!-- a --->-- <e /></r>"},
	{"<!-- a -> <e a='1'/> --><e a='1'/>", "<!-- a -> <e a='1'/> --><e />"},
	{"<r><![CDATA[ ]> <e a='1'/>]]><e a='1'/></r>", "<r><![CDATA[ ]> <e a='1'/>]]><e /></r>"},
	{"<?pi > <e a='1'/>?><e a='1'/>", "<?pi > <e a='1'/>?><e />"},
	{"<r><![CDATA[<e a='1'/>]]]><e a='1'/></r>", "<r><![CDATA[<e a='1'/>]]]><e /></r>"},
	{"<?xml version='1.0'?><r a='1'><?pi <e a='1'/>?""?><e a='1'/></r>",
		"<?xml version='1.0'?><r ><?pi <e a='1'/>?""?><e /></r>"},
	{"<r></r a='1'><e a='1'/>", "<r></r a='1'><e />"},
	// From a document type declaration, or markup not known here, nothing changes.
	{"<!DOCTYPE r [<!ATTLIST e a CDATA 'x'>]><r><e a='1'/></r>",
		"<!DOCTYPE r [<!ATTLIST e a CDATA 'x'>]><r><e a='1'/></r>"},
	{"<r>< e a='1'/><e a='1'/></r>", "<r>< e a='1'/><e a='1'/></r>"},
	{"<r><!x <e a='1'/></r>", "<r><!x <e a='1'/></r>"},
	// Outside the root element expat reads a quote as the start of a literal
	// that may run over markup: text there (an error in itself) ends the filter.
	{"\"<ht mmx=\"hdeml\">l>", "\"<ht mmx=\"hdeml\">l>"},
	{"<r a='1'/>'<e a='1'/>'", "<r />'<e a='1'/>'"},
	{" \n<r a='1'><e a='1'/></r>\n<!-- x --> <e a='1'/>", " \n<r ><e /></r>\n<!-- x --> <e />"},
	{"</r><e a='1'/>", "</r><e a='1'/>"},
	{"<![CDATA[x]]><e a='1'/>", "<![CDATA[x]]><e a='1'/>"},
	// A tag cut off by the end of the text.
	{"<r><e a='1' b='", "<r><e a='1' b='"},
	{"<r><e a='1' ", "<r><e a='1' "},
	{"<", "<"},
	{"", ""},
};

TEST(UnreadAttributes, LeaveOutWhatNobodyReadsWhereExpatWouldTakeIt)
{
	for (const FilterCase &c : cases)
		EXPECT_EQ(c.expected, filtered({std::string_view(c.text.data(), c.text.size())})) << c.text;
}

TEST(UnreadAttributes, ThePiecesATextArrivesInChangeNothing)
{
	for (const FilterCase &c : cases)
		for (const std::vector<std::string_view> &pieces : everySplit(c.text))
			ASSERT_EQ(c.expected, filtered(pieces)) << c.text << " in " << pieces.size() << " pieces";
}

TEST(UnreadAttributes, ExpatReadsTheFilteredTextAsTheWholeOne)
{
	for (const FilterCase &c : cases)
	{
		Reading unfiltered = readingOf(c.text);
		Reading slim = readingOf(c.expected);
		EXPECT_TRUE(unfiltered == slim) << c.text << "\nprinted: " << unfiltered.printed << " / " << slim.printed;
	}
}

// A start tag longer than any browse answer's is not held: it passes as it
// is, and so does the rest.
TEST(UnreadAttributes, AGiantTagPassesWithTheRestOfTheText)
{
	eString text = "<r><e a='" + eString(1100 * 1024, 'x') + "' b='1'/><e b='1'/></r>";
	std::vector<std::string_view> pieces;
	for (size_t at = 0; at < text.size(); at += 64 * 1024)
		pieces.push_back(std::string_view(text).substr(at, 64 * 1024));
	EXPECT_EQ(text, filtered(pieces));
}
} // namespace
