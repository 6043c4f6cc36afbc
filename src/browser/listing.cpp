#include <climits>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "browser/fileextension.h"
#include "browser/listing.h"
#include "browser/playlist.h"
#include "browser/rootchildren.h"
#include "config/configkeys.h"
#include "engine/engine.h"
#include "host/econfig.h"
#include "host/log.h"
#include "host/platform.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "vlc/vlcdialect.h"

namespace
{
const char *const browseRequest = "/requests/browse.xml?dir=";
const int discChapters = 20;

bool validListing(const eString &answer)
{
	return activeVlcDialect().validListing(answer);
}

// An absent attribute reads as empty.
eString text(const char *value)
{
	return value ? eString(value) : eString();
}

// The attributes of a browse element that the listing reads, found in one walk
// over the element's list: VLC 3 writes a dozen per element, and a big folder
// has hundreds of thousands. Where one is given twice, the first counts, as
// attributeValue finds it.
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

struct DiscMode
{
	const char *name;
	const char *prefix;      // the address prefix before the drive
	const char *mediaPrefix; // the same for a drive written as a /media path
	int pictureKind;
};

const DiscMode *discMode(int mode)
{
	static const DiscMode vcd{"(S)VCD", "vcd://", "vcd:///", 2};
	static const DiscMode svcd{"(S)SVCD", "svcd://", "svcd:///", 2};
	static const DiscMode dvd{"DVD", "dvdsimple://", "dvdsimple:///", 3};
	switch (mode)
	{
	case LIST_VCD:
		return &vcd;
	case LIST_SVCD:
		return &svcd;
	case LIST_DVD:
		return &dvd;
	default:
		return nullptr;
	}
}

// The first request for path's listing; false (with the no-server list up) when
// VLC did not answer.
bool requestListing(eQUELT &window, const eString &path, eString &answer)
{
	window.sendGetRequest(browseRequest + eQUELT::quote(path), answer);
	if (answer.empty())
	{
		window.showNoServerList();
		return false;
	}
	eDebug("[quelt_RC]: received server response");
	return true;
}

// Decides the connection from VLC's answer, asking for the start folder instead
// when VLC could not list path. Returns the folder whose entries answer holds: the
// one asked for, or the start folder.
eString settleListedFolder(eQUELT &window, const eString &path, eString &answer)
{
	if (validListing(answer))
	{
		eDebug("[quelt_RC]: server response is valid!");
		startdir = path;
		CONNECTION = true;
		return path;
	}
	eDebug("[quelt_RC]: server response is'nt valid, or startpath doesnt exists. trying to get initial path");
	answer.clear();
	window.sendGetRequest(browseRequest + eQUELT::quote(startdir), answer);
	// An empty answer here leaves the connection as it was: only an answer
	// with text decides.
	if (answer.empty())
		return path;
	if (validListing(answer))
	{
		eDebug("[quelt_RC: connection to vlc server successfully established with xml dest. path");
		window.setText(startdir);
		CONNECTION = true;
		return startdir;
	}
	eDebug("[quelt_RC]: cant establish connection to vlc server");
	CONNECTION = false;
	return path;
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

// Asks VLC for the listing of path (falling back to startdir when VLC cannot list
// it) and appends its entries to the window's playList.
void browseDirectory(eQUELT &window, const eString &path)
{
	eString answer;
	if (!requestListing(window, path, answer))
		return;
	const eString listed = settleListedFolder(window, path, answer);
	if (!CONNECTION)
	{
		window.showNoServerList();
		return;
	}
	// Names and paths go back to VLC as the dialect reads them, for the next
	// listing and for playback.
	appendListing(window, activeVlcDialect().listingText(std::move(answer)), listed);
}
} // namespace

void appendListing(eQUELT &window, const eString &answer, const eString &listed)
{
	ListingEntries entries(window);
	if (visitRootChildren(answer, entries))
		entries.appendTo(window, listed);
}

void eQUELT::loadList(int mode, eString path)
{
	if ((path.empty() && mode == LIST_FILE) || !CONNECTION)
	{
		showNoServerList();
		return;
	}

	// Neither a floppy drive nor the disc drive can be browsed as files; the disc
	// drive is reached through the disc modes. The listing then stays as it was.
	eString drive = cddrive;
	eString head = path.left(2).upper();
	if (head == "A:" || head == "B:")
	{
		if (mode == LIST_FILE)
			return;
	}
	else
	{
		drive = drive.upper();
		if (head == drive && mode == LIST_FILE)
			return;
	}

	playList.clear();
	listMode = mode;

	const DiscMode *disc = discMode(mode);
	if (mode == LIST_FILE)
		setText("File: " + path);
	else if (disc)
		setText(eString("QUELT: ") + disc->name + " Drive -" + cddrive);

	if (mode == LIST_FILE)
	{
		browseDirectory(*this, path);
		applyResumePositions();
	}
	else if (disc)
	{
		// The drive as the guard left it: upper-cased unless the path named a
		// floppy, so a drive written /media/... in lower case takes the short prefix.
		const char *prefix = drive.left(6) == "/media" ? disc->mediaPrefix : disc->prefix;
		eString picture = getPicture(disc->pictureKind);
		for (int n = 1; n <= discChapters; ++n)
		{
			PLAYLIST chapter;
			chapter.type = ENTRY_PLAYABLE;
			chapter.name = eString::format("Play Chapter (if it exists) %02d", n);
			chapter.label = chapter.name;
			chapter.path = prefix + cddrive + eString::format("@1:%02d-", n);
			chapter.picture = picture;
			playList.push_back(chapter);
		}
		setFocus(fileList);
	}

	eConfig::getInstance()->setKey(configkey::lastmode, mode);
	viewList(0);
}

void eQUELT::showNoServerList()
{
	CONNECTION = false;
	playList.clear();
	setText(eString("QUELT: ") + _("NO CONNECTION TO VLC - PLEASE CHECK"));
	PLAYLIST placeholder;
	placeholder.type = ENTRY_NO_SERVER;
	placeholder.name = placeholder.label = "NO CONNECTION TO VLC SERVER AVAILABLE";
	playList.assign(21, placeholder);
	setFocus(fileList);
	viewList(0);
}
