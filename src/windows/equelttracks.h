#ifndef WINDOWS_EQUELTTRACKS_H
#define WINDOWS_EQUELTTRACKS_H

#include <vector>

#include "host/elistbox.h"
#include "host/estring.h"
#include "host/ewindow.h"

class eLabel;

// The tracks of one kind (audio, subtitles) of the file that plays, one a line;
// up and down move, OK chooses the focused line, Exit closes without a choice.
// A note under the list says what the viewer should know (why it is empty).
class eQUELTTracks : public eWindow
{
public:
	eQUELTTracks(const eString &title, const std::vector<eString> &lines, int focused, const eString &note);
	~eQUELTTracks() override;

	// Shows the window and runs it until it closes: the index of the chosen
	// line, or -1 when the viewer left it with Exit (or it had no lines).
	static int choose(const eString &title, const std::vector<eString> &lines, int focused,
		const eString &note = eString());

	void lineChosen(eListBoxEntryText *entry);

	// Children of the window; they die with it.
	eListBox<eListBoxEntryText> *list = nullptr;
	eLabel *noteLabel = nullptr;
	int chosen = -1;
};

#endif
