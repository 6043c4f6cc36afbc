#include "vlc/listingcheck.h"

#include <cstring>

ListingCheck::ListingCheck(const VlcDialect &dialect)
	: m_entry(dialect.listingEntryMark()), m_error(dialect.listingErrorMark())
{
}

void ListingCheck::take(const char *data, size_t size)
{
	m_bytes += size;
	m_entry.scan(data, size);
	m_error.scan(data, size);
}

// An empty mark is in every answer, as eString::find finds it.
ListingCheck::Mark::Mark(const char *text) : text(text), found(this->text.empty()) {}

void ListingCheck::Mark::scan(const char *data, size_t size)
{
	if (found || size == 0)
		return;
	const size_t keep = text.size() - 1;
	if (!tail.empty())
	{
		// Across the seam: the tail and as much of the piece as a mark begun
		// in the tail can reach.
		eString seam = tail;
		seam.append(data, size < keep ? size : keep);
		if (memmem(seam.data(), seam.size(), text.data(), text.size()))
		{
			found = true;
			return;
		}
	}
	if (memmem(data, size, text.data(), text.size()))
	{
		found = true;
		return;
	}
	if (size >= keep)
		tail.assign(data + size - keep, keep);
	else
	{
		tail.append(data, size);
		if (tail.size() > keep)
			tail.erase(0, tail.size() - keep);
	}
}
