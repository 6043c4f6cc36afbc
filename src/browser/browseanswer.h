#ifndef BROWSER_BROWSEANSWER_H
#define BROWSER_BROWSEANSWER_H

#include <cstddef>
#include <memory>

#include "host/estring.h"
#include "vlc/httpget.h"

class eQUELT;

// Appends the entries of VLC's browse answer, as the active dialect reads it
// (VlcDialect::listingText), to the window's playList: the ".." entry, the
// directories but the floppy and the disc drive, and the files whose type has a
// "File" setup. Remembers the folder listed for the next start: the one the ".."
// entry names, or listed when the answer has none. An answer that is not
// well-formed XML, or has no root, appends nothing and leaves the folder as it was.
void appendListing(eQUELT &window, const eString &text, const eString &listed);

// A browse answer read as it arrives, for a folder of tens of thousands of
// files: each piece is checked, decoded by the active dialect and parsed while
// the next is on its way, so that no copy of the whole answer is kept and the
// parse is done when the transfer is. Nothing reaches the window before
// appendTo, which then does what appendListing does with the whole answer.
class ListingReader : public AnswerSink
{
public:
	explicit ListingReader(eQUELT &window);
	~ListingReader() override;
	ListingReader(const ListingReader &) = delete;
	ListingReader &operator=(const ListingReader &) = delete;

	void take(const char *data, size_t size) override;

	// Whether no byte has come: VLC did not answer.
	bool empty() const;
	// What the dialect's validListing says of the answer.
	bool valid() const;
	// Ends the answer and appends its entries as appendListing does.
	void appendTo(eQUELT &window, const eString &listed);

private:
	struct State;
	std::unique_ptr<State> m_state;
};

#endif
