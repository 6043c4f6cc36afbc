#include "browser/browseanswer.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "browser/fileextension.h"
#include "browser/playlist.h"
#include "browser/rootchildren.h"
#include "browser/unreadattributes.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "vlc/listingcheck.h"
#include "vlc/vlcdialect.h"

namespace
{
// An absent attribute reads as empty.
eString text(const char *value)
{
	return value ? eString(value) : eString();
}

// The names of the attributes below: the only ones read of a browse answer.
const std::vector<std::string_view> &readAttributes()
{
	static const std::vector<std::string_view> names{"type", "name", "path", "size"};
	return names;
}

// The attributes of a browse element that the listing reads, found in one walk
// over the element's list: VLC 3 writes a dozen per element, and a big folder
// has hundreds of thousands. Where one is given twice, the first counts.
struct BrowseAttributes
{
	explicit BrowseAttributes(const char **attributes)
	{
		for (const char **a = attributes; a && a[0] && a[1]; a += 2)
		{
			const char *name = a[0];
			const char **slot = std::strcmp(name, "type") == 0 ? &type
				: std::strcmp(name, "name") == 0               ? &this->name
				: std::strcmp(name, "path") == 0               ? &path
				: std::strcmp(name, "size") == 0               ? &size
															   : nullptr;
			if (slot && !*slot)
				*slot = a[1];
		}
	}
	const char *type = nullptr;
	const char *name = nullptr;
	const char *path = nullptr;
	const char *size = nullptr;
};

// A file size in MiB from VLC's decimal byte count: the leading digits (after
// blanks), 0 when there are none. A count too large for any file still gives a
// size, the largest the status line can show.
int sizeInMB(const eString &text)
{
	size_t i = 0;
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
		++i;
	uint64_t bytes = 0;
	for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
	{
		unsigned digit = unsigned(text[i] - '0');
		if (bytes > (UINT64_MAX - digit) / 10)
		{
			bytes = UINT64_MAX;
			break;
		}
		bytes = bytes * 10 + digit;
	}
	uint64_t mb = bytes / 1048576;
	return mb > uint64_t(INT_MAX) ? INT_MAX : int(mb);
}
// Whether a file type is playable, and its picture, as the settings have them:
// asked once per extension in a listing, since a folder of thousands of files
// holds a handful of types.
class FileTypes
{
public:
	explicit FileTypes(eQUELT &window) : m_window(window) {}

	// Null when the file's type has no "File" setup; else its picture's name.
	const eString *picture(const eString &name)
	{
		eString extension = fileExtension(name);
		auto it = m_types.find(extension);
		if (it == m_types.end())
		{
			Type type;
			type.playable = m_window.checkExtensions(name);
			if (type.playable)
				type.picture = m_window.getPicture(name);
			it = m_types.emplace(std::move(extension), std::move(type)).first;
		}
		return it->second.playable ? &it->second.picture : nullptr;
	}

private:
	struct Type
	{
		bool playable = false;
		eString picture;
	};
	eQUELT &m_window;
	std::unordered_map<std::string, Type> m_types;
};

// The entries of VLC's listing answer, element by element. They reach the
// window's playList only once the whole answer has been read well-formed.
class ListingEntries : public RootChildVisitor
{
public:
	explicit ListingEntries(eQUELT &window) : m_types(window), m_dialect(activeVlcDialect()) {}

	void element(const char **attributes) override
	{
		BrowseAttributes found(attributes);
		if (!found.type)
			return;
		VlcDialect::EntryKind kind = m_dialect.entryKind(found.type);
		if (kind == VlcDialect::EntryKind::directory)
			directory(found);
		else if (kind == VlcDialect::EntryKind::file)
			file(found);
	}

	// Appends the entries to the window's playList and remembers the folder
	// listed for the next start.
	void appendTo(eQUELT &window, const eString &listed)
	{
		if (window.playList.empty())
			window.playList.swap(m_entries);
		else
			window.playList.insert(window.playList.end(), std::make_move_iterator(m_entries.begin()),
				std::make_move_iterator(m_entries.end()));
		// The folder to open at the next start is the one the viewer saw listed,
		// never a subfolder that merely came last in the answer.
		l_path = m_parentSeen ? m_parentFolder : listed;
	}

private:
	// A directory entry, unless it names a drive that cannot be browsed as
	// files. The parent entry ".." also names the listed folder.
	void directory(const BrowseAttributes &attributes)
	{
		eString dirPath = text(attributes.path);
		eString name = text(attributes.name);
		PLAYLIST entry;
		if (name == "..")
		{
			entry.type = ENTRY_PARENT;
			// The listed directory itself: the ".." path without its separator and dots.
			m_parentFolder = dirPath.size() < 3 ? dirPath : dirPath.left(dirPath.size() - 3);
			m_parentSeen = true;
		}
		else if (name == "A:" || name.upper() == cddrive)
			return;
		else
		{
			entry.type = ENTRY_DIRECTORY;
			entry.label = name;
			entry.name = std::move(name);
		}
		entry.path = std::move(dirPath);
		m_entries.push_back(std::move(entry));
	}

	// A file entry when its extension has a setup.
	void file(const BrowseAttributes &attributes)
	{
		eString name = text(attributes.name);
		const eString *picture = m_types.picture(name);
		if (!picture)
			return;
		PLAYLIST entry;
		entry.type = ENTRY_PLAYABLE;
		entry.label = name;
		entry.name = std::move(name);
		entry.path = text(attributes.path);
		entry.picture = *picture;
		entry.sizeMB = sizeInMB(attributes.size ? attributes.size : "");
		m_entries.push_back(std::move(entry));
	}

	FileTypes m_types;
	const VlcDialect &m_dialect;
	std::vector<PLAYLIST> m_entries;
	bool m_parentSeen = false;
	eString m_parentFolder;
};
} // namespace

void appendListing(eQUELT &window, const eString &answer, const eString &listed)
{
	ListingEntries entries(window);
	if (visitRootChildren(answer, entries))
		entries.appendTo(window, listed);
}

struct ListingReader::State
{
	State(eQUELT &window, const VlcDialect &dialect)
		: check(dialect), decoder(dialect.listingDecoder()), unread(readAttributes()), entries(window),
		  parser(entries)
	{
	}

	// The next piece of the answer, or its end.
	void parse(const char *data, size_t size, bool last)
	{
		std::string_view text = decoder->decode(data, size, last);
		std::string_view slim = unread.filter(text.data(), text.size(), last);
		parser.feed(slim.data(), slim.size());
	}

	ListingCheck check;
	std::unique_ptr<ListingDecoder> decoder;
	// Expat's work grows with every byte: the attributes nobody reads are left
	// out before it, about half of VLC 3's answer.
	UnreadAttributeFilter unread;
	ListingEntries entries;
	RootChildrenParser parser;
};

ListingReader::ListingReader(eQUELT &window) : m_state(std::make_unique<State>(window, activeVlcDialect())) {}

ListingReader::~ListingReader() = default;

void ListingReader::take(const char *data, size_t size)
{
	m_state->check.take(data, size);
	m_state->parse(data, size, false);
}

bool ListingReader::empty() const
{
	return m_state->check.empty();
}

bool ListingReader::valid() const
{
	return m_state->check.valid();
}

void ListingReader::appendTo(eQUELT &window, const eString &listed)
{
	m_state->parse(nullptr, 0, true);
	if (m_state->parser.finish())
		m_state->entries.appendTo(window, listed);
}
