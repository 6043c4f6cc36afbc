// The XML tree every answer and file goes through, in the encodings its callers
// name: a document fed in pieces gives the same verdict and the same tree as fed
// whole, and names, attributes and texts come back as the encoding promises.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/xmltree.h"
#include "support/fuzzhost.h"

namespace
{
// Expat hands out UTF-8 only; a parser without Latin-1 passes it on unchanged.
bool validUtf8(const eString &text)
{
	const auto *p = reinterpret_cast<const unsigned char *>(text.data());
	const unsigned char *end = p + text.size();
	while (p < end)
	{
		unsigned char c = *p++;
		int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
		if (follow < 0 || end - p < follow)
			return false;
		for (int i = 0; i < follow; ++i)
			if ((*p++ & 0xC0) != 0x80)
				return false;
	}
	return true;
}

void checkText(const eString &text, bool latin1)
{
	if (!latin1)
		FUZZ_CHECK(validUtf8(text), "names and texts are UTF-8");
}

// Compares two trees without recursion: a document may nest thousands deep.
void checkSameTree(const XMLTreeNode *a, const XMLTreeNode *b, bool latin1)
{
	std::vector<std::pair<const XMLTreeNode *, const XMLTreeNode *>> pending{{a, b}};
	while (!pending.empty())
	{
		auto [x, y] = pending.back();
		pending.pop_back();
		FUZZ_CHECK((x == nullptr) == (y == nullptr), "both trees have the same shape");
		if (!x)
			continue;
		FUZZ_CHECK(eString(x->GetName()) == y->GetName(), "the same element names");
		FUZZ_CHECK(x->data() == y->data(), "the same texts");
		FUZZ_CHECK(x->GetData() == x->data().c_str(), "an element's data is never null");
		checkText(x->GetName(), latin1);
		checkText(x->data(), latin1);
		const auto &xa = x->GetAttributes(), &ya = y->GetAttributes();
		FUZZ_CHECK(xa.size() == ya.size(), "the same number of attributes");
		for (size_t i = 0; i < xa.size(); ++i)
		{
			FUZZ_CHECK(xa[i].name == ya[i].name && xa[i].value == ya[i].value, "the same attributes in order");
			checkText(xa[i].name, latin1);
			checkText(xa[i].value, latin1);
			FUZZ_CHECK(x->GetAttributeValue(xa[i].name.c_str()) != nullptr, "an attribute is found by its name");
		}
		for (const XMLTreeNode *c = x->GetChild(); c; c = c->GetNext())
			FUZZ_CHECK(c->GetParent() == x, "a child knows its parent");
		pending.emplace_back(x->GetNext(), y->GetNext());
		pending.emplace_back(x->GetChild(), y->GetChild());
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const char *text = reinterpret_cast<const char *>(data);
	// The pieces' sizes come from the first byte: 1 to 16 bytes, as a slow
	// network or a small read buffer hands them over.
	const size_t piece = size ? 1 + data[0] % 16 : 1;
	for (const char *encoding : {static_cast<const char *>(nullptr), "UTF-8", "ISO-8859-1"})
	{
		const bool latin1 = encoding && eString(encoding) == "ISO-8859-1";
		XMLTreeParser whole(encoding);
		int wholeOk = whole.Parse(text, int(size), 1);

		XMLTreeParser pieces(encoding);
		int piecesOk = 1;
		size_t done = 0;
		do
		{
			size_t n = std::min(piece, size - done);
			piecesOk = pieces.Parse(text + done, int(n), done + n == size);
			done += n;
		} while (piecesOk && done < size);

		FUZZ_CHECK(wholeOk == piecesOk, "the verdict does not depend on how the text arrives");
		if (!wholeOk)
		{
			// Which error expat names may depend on where a piece ends ("junk after
			// the document element" or "invalid token"); that there is one does not.
			FUZZ_CHECK(whole.GetErrorCode() != 0 && pieces.GetErrorCode() != 0, "a failed parse names its error");
			FUZZ_CHECK(whole.Parse("<x/>", 4, 1) == 0, "a parser that failed stays failed");
			continue;
		}
		FUZZ_CHECK(whole.RootNode() != nullptr, "a well-formed document has a root");
		checkSameTree(whole.RootNode(), pieces.RootNode(), latin1);
	}
	return 0;
}
