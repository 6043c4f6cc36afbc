#ifndef VLC_INPUTPLACE_H
#define VLC_INPUTPLACE_H

#include <string_view>

#include "vlc/vlcdialect.h"

// Where in a disc VLC's open input plays, as VLC 3's "/requests/status.json"
// tells it ("information": {"title": .., "chapter": ..}, both counted from 0).
// VLC's status.xml does not carry it.
struct VlcInputPlace
{
	// Both numbers were in the answer: VLC has an input open.
	bool known = false;
	int title = -1;
	int chapter = -1;
};

// Reads the place from the text of a status.json answer. False, with place
// as it was, when the text is no JSON object or lacks either number; numbers
// outside 0..65535 count as lacking.
bool readInputPlace(std::string_view json, VlcInputPlace &place);

// Whether VLC, asked for chapter n of a disc (chapter n of a DVD's first
// title, track n - 1 of an (S)VCD), plays an earlier place instead: VLC 3 starts
// a disc from its beginning, and says nothing, when the disc lacks the chapter.
// A start is looked at a few seconds in, when VLC may have gone on into the
// next chapter or title, so a later place counts as the chapter's.
bool fellBackFrom(VlcDialect::Disc disc, int n, const VlcInputPlace &place);

#endif
