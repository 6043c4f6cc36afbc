#ifndef VLC_LISTINGCHECK_H
#define VLC_LISTINGCHECK_H

#include <cstddef>

#include "host/estring.h"
#include "vlc/vlcdialect.h"

// VlcDialect::validListing for a browse answer that arrives in pieces: the
// marks are found also where a piece's end cuts them.
class ListingCheck
{
public:
	explicit ListingCheck(const VlcDialect &dialect);

	// The next piece of the answer.
	void take(const char *data, size_t size);

	// Whether no byte has come.
	bool empty() const { return m_bytes == 0; }
	// What validListing says of the answer so far.
	bool valid() const { return m_entry.found && !m_error.found; }

private:
	struct Mark
	{
		explicit Mark(const char *text);
		void scan(const char *data, size_t size);

		eString text;
		bool found = false;
		// The last bytes before the current piece, fewer than the mark's: where
		// a mark may begin that the piece completes.
		eString tail;
	};

	Mark m_entry;
	Mark m_error;
	size_t m_bytes = 0;
};

#endif
