/*
 * Builds the track-choice window: a list six rows high with a note label under it. choose runs the
 * window modally and returns chosen, which lineChosen sets from the entry's key. Each entry's key
 * is its index in lines, held in the key pointer, so OK gives back that index unchanged; Exit
 * leaves chosen at -1.
 */
#include "windows/equelttracks.h"

#include "host/elabel.h"
#include "host/mainloop.h"

namespace
{
constexpr int listLines = 6;
} // namespace

eQUELTTracks::eQUELTTracks(const eString &title, const std::vector<eString> &lines, int focused, const eString &note)
	: eWindow(0)
{
	const int lineHeight = eListBoxEntryText::getEntryHeight();
	cmove(ePoint(90, 110));
	// List at 10 plus six rows, note 20 below the list and 60 high, then 10 of margin: six rows
	// plus 90.
	cresize(eSize(540, listLines * lineHeight + 90));
	setText(title);

	list = new eListBox<eListBoxEntryText>(this, nullptr, 1, lineHeight, "eListBox");
	list->move(ePoint(10, 10));
	list->resize(eSize(520, listLines * lineHeight));
	for (size_t i = 0; i < lines.size(); ++i)
		new eListBoxEntryText(list, lines[i], reinterpret_cast<void *>(i), 0, "");
	// A focused index out of range, such as -1, leaves the list's own current entry.
	if (focused >= 0 && focused < int(lines.size()))
		list->setCurrent(focused);
	CONNECT(list->selected, eQUELTTracks::lineChosen);

	noteLabel = new eLabel(this, 0, 0, "eLabel");
	noteLabel->move(ePoint(10, listLines * lineHeight + 20));
	noteLabel->resize(eSize(520, 60));
	noteLabel->setText(note);
	setFocus(list);
}

eQUELTTracks::~eQUELTTracks() = default;

int eQUELTTracks::choose(const eString &title, const std::vector<eString> &lines, int focused, const eString &note)
{
	eQUELTTracks window(title, lines, focused, note);
	window.show();
	window.exec();
	window.hide();
	return window.chosen;
}

void eQUELTTracks::lineChosen(eListBoxEntryText *entry)
{
	// A null entry, as with an empty list, closes nothing and keeps chosen at -1.
	if (entry)
	{
		chosen = int(reinterpret_cast<size_t>(entry->getKey()));
		close(0);
	}
}
