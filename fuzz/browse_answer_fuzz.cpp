// VLC's answer to a browse request, in both dialects: the dialect's check and
// decoding, then the listing's own parsing into the main window's play list and
// the list the viewer sees; and the same answer read as it arrives, in pieces
// that the input chooses, which must list exactly what the whole answer lists.

#include <algorithm>
#include <cstdint>

#include "browser/browseanswer.h"
#include "browser/playlist.h"
#include "host/elistbox.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "support/fuzzhost.h"
#include "support/fuzzpieces.h"
#include "support/fuzzwindow.h"
#include "vlc/unquote.h"
#include "vlc/vlcdialect.h"

namespace
{
const eString listed = "/listed/folder";
const eString unset = "(unset)";

size_t backslashes(const eString &text)
{
	return size_t(std::count(text.begin(), text.end(), '\\'));
}

void checkDecoding(const VlcDialect &dialect, const eString &answer, const eString &text)
{
	if (&dialect == &luaDialect())
	{
		FUZZ_CHECK(text == answer, "the Lua dialect parses the answer untouched");
		return;
	}
	// Classic: unquoted as a whole, then every backslash doubled.
	eString unquoted = unquoteUrl(answer);
	FUZZ_CHECK(backslashes(text) == 2 * backslashes(unquoted), "every backslash is doubled");
	FUZZ_CHECK(text.size() == unquoted.size() + backslashes(unquoted), "nothing but backslashes is added");
}

void checkEntries(eQUELT &window)
{
	const PLAYLIST *lastParent = nullptr;
	for (const PLAYLIST &entry : window.playList)
	{
		FUZZ_CHECK(entry.sizeMB >= 0, "a file size is never negative");
		FUZZ_CHECK(entry.startOffset == 0, "a listed entry starts at its beginning");
		switch (entry.type)
		{
		case ENTRY_PARENT:
			FUZZ_CHECK(entry.name.empty() && entry.label.empty(), "the .. entry shows no name");
			lastParent = &entry;
			break;
		case ENTRY_DIRECTORY:
			FUZZ_CHECK(entry.name == entry.label, "a directory shows its name");
			FUZZ_CHECK(entry.name != "A:" && entry.name.upper() != cddrive, "drives are not listed as folders");
			FUZZ_CHECK(entry.sizeMB == 0, "a directory has no size");
			break;
		case ENTRY_PLAYABLE:
			FUZZ_CHECK(entry.name == entry.label, "a file shows its name");
			FUZZ_CHECK(window.checkExtensions(entry.name), "only files with a setup are listed");
			FUZZ_CHECK(entry.picture == window.getPicture(entry.name), "a file has its setup's picture");
			break;
		default:
			FUZZ_CHECK(false, "a listing holds only the .., directory and file kinds");
		}
	}
	if (lastParent)
	{
		const eString &path = lastParent->path;
		eString folder = path.size() < 3 ? path : path.left(path.size() - 3);
		FUZZ_CHECK(l_path == folder, "the .. entry names the folder remembered");
	}
	else
		// An answer that is not XML lists nothing and leaves the folder as it was.
		FUZZ_CHECK(l_path == listed || (l_path == unset && window.playList.empty()),
			"without a .. entry the folder asked for is remembered");
}
// Everything the listing leaves behind: the entries and the folder remembered.
eString listingState(const eQUELT &window)
{
	eString state = l_path + "\n";
	for (const PLAYLIST &entry : window.playList)
		state += eString::format("%d|%d|", entry.type, entry.sizeMB) + entry.name + "|" + entry.label + "|" +
			entry.path + "|" + entry.picture + "\n";
	return state;
}

// The answer as it arrives, in the pieces that fuzzpieces cuts it into.
void readInPieces(eQUELT &window, const VlcDialect &dialect, const eString &answer)
{
	window.playList.clear();
	l_path = unset;
	ListingReader reader(window);
	for (std::string_view piece : fuzzpieces::cut(answer))
		reader.take(piece.data(), piece.size());
	FUZZ_CHECK(reader.valid() == dialect.validListing(answer), "the check in pieces is the check of the whole");
	FUZZ_CHECK(reader.empty() == answer.empty(), "an answer is empty only without bytes");
	reader.appendTo(window, listed);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzwindow::window();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	eQUELT &window = fuzzwindow::window();
	const eString answer = fuzzhost::text(data, size);
	for (const VlcDialect *dialect : {&classicDialect(), &luaDialect()})
	{
		setActiveVlcDialect(*dialect);
		const eString text = dialect->listingText(answer);
		checkDecoding(*dialect, answer, text);

		readInPieces(window, *dialect, answer);
		const eString inPieces = listingState(window);

		window.playList.clear();
		l_path = unset;
		appendListing(window, text, listed);
		checkEntries(window);
		FUZZ_CHECK(listingState(window) == inPieces, "an answer read in pieces lists what the whole one lists");

		window.viewList(0);
		FUZZ_CHECK(std::is_sorted(window.playList.begin(), window.playList.end(), sortByType),
			"the list shows the .. entry, directories and files, each by name");
		FUZZ_CHECK(size_t(window.fileList->getCount()) == window.playList.size(), "every entry has its row");
	}
	return 0;
}
