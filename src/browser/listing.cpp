// The main window's list: a folder of VLC's PC, or the chapters of a disc.

#include <memory>

#include "browser/browseanswer.h"
#include "browser/playlist.h"
#include "config/configkeys.h"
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

struct DiscMode
{
	const char *name;
	VlcDialect::Disc disc;
	int pictureKind;
};

const DiscMode *discMode(int mode)
{
	static const DiscMode vcd{"(S)VCD", VlcDialect::Disc::vcd, 2};
	static const DiscMode svcd{"(S)SVCD", VlcDialect::Disc::svcd, 2};
	static const DiscMode dvd{"DVD", VlcDialect::Disc::dvd, 3};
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

// The listing of folder, read as VLC sends it.
std::unique_ptr<ListingReader> requestListing(eQUELT &window, const eString &folder)
{
	auto reader = std::make_unique<ListingReader>(window);
	window.sendGetRequest(browseRequest + eQUELT::quote(folder), *reader);
	return reader;
}

// Decides the connection from VLC's answer, asking for the start folder instead
// when VLC could not list path; reader then reads that answer. Returns the
// folder whose entries reader holds: the one asked for, or the start folder.
eString settleListedFolder(eQUELT &window, const eString &path, std::unique_ptr<ListingReader> &reader)
{
	if (reader->valid())
	{
		eDebug("[quelt_RC]: server response is valid!");
		startdir = path;
		CONNECTION = true;
		return path;
	}
	eDebug("[quelt_RC]: server response is'nt valid, or startpath doesnt exists. trying to get initial path");
	reader = requestListing(window, startdir);
	// An empty answer here leaves the connection as it was: only an answer
	// with text decides.
	if (reader->empty())
		return path;
	if (reader->valid())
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

// Asks VLC for the listing of path (falling back to startdir when VLC cannot list
// it) and appends its entries to the window's playList. Names and paths go back
// to VLC as the dialect reads them, for the next listing and for playback.
void browseDirectory(eQUELT &window, const eString &path)
{
	std::unique_ptr<ListingReader> reader = requestListing(window, path);
	if (reader->empty())
	{
		window.showNoServerList();
		return;
	}
	eDebug("[quelt_RC]: received server response");
	const eString listed = settleListedFolder(window, path, reader);
	if (!CONNECTION)
	{
		window.showNoServerList();
		return;
	}
	reader->appendTo(window, listed);
}
} // namespace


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
		// floppy, so a drive written /media/... in lower case takes the long
		// prefix of the classic address.
		const bool mediaDrive = drive.left(6) == "/media";
		eString picture = getPicture(disc->pictureKind);
		for (int n = 1; n <= discChapters; ++n)
		{
			PLAYLIST chapter;
			chapter.type = ENTRY_PLAYABLE;
			chapter.name = eString::format("Play Chapter (if it exists) %02d", n);
			chapter.label = chapter.name;
			// Each generation of VLC has its own form of the address.
			chapter.path = activeVlcDialect().discChapterAddress(disc->disc, cddrive, n, mediaDrive);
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
