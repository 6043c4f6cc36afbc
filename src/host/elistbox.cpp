/*
 * Keeps a list box's rows as a vector of entry pointers the list owns, plus the highlighted entry
 * and the index of the first row shown. Entries join through append, which their constructor
 * calls, and leave through remove, which their destructor calls; clearList and the list's
 * destructor detach each entry and then delete it. Changes that can move the highlight go through
 * scrollToCurrent, which keeps the highlighted row on screen. changed repaints unless an atomic
 * update is open. A key goes to the highlighted entry first and is then mapped to a move of the
 * highlight.
 */
#include "host/elistbox.h"

#include <algorithm>
#include <cstdio>

#include "host/gpainter.h"
#include "host/widgetdump.h"

namespace
{
// One font for every text entry, made on first use. The list constructor reads the height from it
// only once, so setEntryFont does not change the row height of lists already built.
gFont &entryFont()
{
	static gFont font;
	return font;
}
} // namespace

eListBoxEntry::eListBoxEntry(eListBoxBase *lb, const eString &help, int sel)
	: listbox(nullptr), helptext(help), selectable(sel)
{
	// listbox starts null, so append does not try to take the entry out of some other list.
	if (lb)
		lb->append(this);
}

eListBoxEntry::~eListBoxEntry()
{
	// clearList nulls listbox before it deletes an entry, so this call is skipped there and the
	// list is not searched while it clears.
	if (listbox)
		listbox->remove(this);
}

const eString &eListBoxEntry::getText() const
{
	// A shared empty string, so that entries without text can still return a reference.
	static const eString none;
	return none;
}

void eListBoxEntry::drawEntryRect(gPainter *rc, const eRect &rect, const gColor &coActiveB, const gColor &coActiveF,
	const gColor &coNormalB, const gColor &coNormalF, int highlited)
{
	const gColor &background = highlited ? coActiveB : coNormalB;
	const gColor &foreground = highlited ? coActiveF : coNormalF;
	rc->setBackgroundColor(background);
	rc->setForegroundColor(foreground);
	rc->fill(rect, background);
}

eListBoxEntryText::eListBoxEntryText(eListBoxBase *lb, const eString &t, void *k, int a, const eString &help, int kt)
	: eListBoxEntry(lb, help), text(t), key(k), align(a), keytype(kt)
{
}

eListBoxEntryText::~eListBoxEntryText()
{
	if (para)
		para->destroy();
}

bool eListBoxEntryText::operator<(const eListBoxEntry &other) const
{
	// Compares the texts in string order, using the other entry's getText.
	return text < other.getText();
}

void eListBoxEntryText::setText(const eString &t)
{
	text = t;
	// Calls invalidate directly, not changed, so the row is repainted even inside an atomic
	// update.
	if (listbox)
		listbox->invalidate();
}

const eString &eListBoxEntryText::redraw(gPainter *rc, const eRect &rect, gColor coActiveB, gColor coActiveF,
	gColor coNormalB, gColor coNormalF, int highlited)
{
	drawEntryRect(rc, rect, coActiveB, coActiveF, coNormalB, coNormalF, highlited);
	// align 1 is right, 2 is centred, and anything else is left. The text is inset by 5 pixels on
	// each side, so a row 200 wide gets text 190 wide, starting at x+5.
	int flags = gPainter::RT_VALIGN_CENTER;
	if (align == 1)
		flags |= gPainter::RT_HALIGN_RIGHT;
	else if (align == 2)
		flags |= gPainter::RT_HALIGN_CENTER;
	rc->setFont(entryFont());
	rc->renderText(eRect(rect.x + 5, rect.y, rect.w - 10, rect.h), text, flags);
	return text;
}

int eListBoxEntryText::getEntryHeight()
{
	return entryFont().pointSize + 10;
}

const gFont &eListBoxEntryText::getEntryFont()
{
	return entryFont();
}

void eListBoxEntryText::setEntryFont(const gFont &font)
{
	entryFont() = font;
}

eListBoxBase::eListBoxBase(eWidget *parent, const eWidget *descr, int takeFocus, int itemHeight, const char *deco)
	: eWidget(parent, takeFocus), m_descr(descr),
	  m_itemHeight(itemHeight > 0 ? itemHeight : eListBoxEntryText::getEntryHeight())
{
	loadDeco(deco ? deco : "");
	addActionMap(&i_cursorActions->map);
	addActionMap(&i_listActions->map);
}

eListBoxBase::~eListBoxBase()
{
	// With m_atomic set, the changed call at the end of clearList does not invalidate the dying
	// widget.
	m_atomic = 1;
	clearList();
}

void eListBoxBase::changed()
{
	if (!m_atomic)
		invalidate();
}

void eListBoxBase::append(eListBoxEntry *entry, bool holdCurrent, bool update)
{
	if (!entry || entry->listbox == this)
		return;
	// An entry that moves here from another list leaves that list first, which repaints the old
	// list.
	if (entry->listbox)
		entry->listbox->remove(entry);
	entry->listbox = this;
	m_entries.push_back(entry);
	// Only the first entry of an empty list takes the highlight, and no selchanged fires for it.
	if (!m_current)
		m_current = entry;
	if (update)
		changed();
}

void eListBoxBase::remove(eListBoxEntry *entry, bool holdCurrent)
{
	auto it = std::find(m_entries.begin(), m_entries.end(), entry);
	if (it == m_entries.end())
		return;
	size_t index = size_t(it - m_entries.begin());
	m_entries.erase(it);
	entry->listbox = nullptr;
	// With entries A B C and B highlighted, removing B highlights C, the entry now at index 1.
	// Removing a highlighted last entry C at index 2 gives min(2, 1), so B.
	if (m_current == entry)
	{
		// The highlight goes to the row that takes the removed one's place.
		m_current = m_entries.empty() ? nullptr : m_entries[std::min(index, m_entries.size() - 1)];
	}
	// Only keeps m_top on an existing row. It does not scroll, so fewer rows than fit may show
	// until the next scrollToCurrent.
	m_top = std::clamp(m_top, 0, std::max(0, getCount() - 1));
	// m_clearing holds back the repaint while clearList deletes entries.
	if (!m_clearing)
		changed();
}

void eListBoxBase::clearList()
{
	// The vector is swapped out first, so code reached from an entry's destructor sees an empty
	// list. listbox is nulled so that the destructor does not call remove.
	m_clearing = true;
	std::vector<eListBoxEntry *> entries;
	entries.swap(m_entries);
	m_current = nullptr;
	m_top = 0;
	for (eListBoxEntry *e : entries)
	{
		e->listbox = nullptr;
		delete e;
	}
	m_clearing = false;
	// One repaint for the whole clear.
	changed();
}

void eListBoxBase::beginAtomic()
{
	++m_atomic;
}

void eListBoxBase::endAtomic()
{
	// Nested calls count, and only the outermost endAtomic scrolls and repaints. An endAtomic with
	// no open update does nothing.
	if (m_atomic > 0 && --m_atomic == 0)
	{
		scrollToCurrent();
		invalidate();
	}
}

void eListBoxBase::sort()
{
	// A stable sort keeps equal entries in their old order. m_current is a pointer, so the
	// highlight follows its entry, and scrollToCurrent brings it back into view.
	std::stable_sort(m_entries.begin(), m_entries.end(),
		[](const eListBoxEntry *a, const eListBoxEntry *b) { return *a < *b; });
	scrollToCurrent();
	changed();
}

eListBoxEntry *eListBoxBase::getEntryAt(int index) const
{
	if (index < 0 || index >= getCount())
		return nullptr;
	return m_entries[size_t(index)];
}

int eListBoxBase::indexOf(const eListBoxEntry *entry) const
{
	auto it = std::find(m_entries.begin(), m_entries.end(), entry);
	return it == m_entries.end() ? -1 : int(it - m_entries.begin());
}

int eListBoxBase::setCurrentEntry(const eListBoxEntry *entry, bool sendSelChanged)
{
	int index = indexOf(entry);
	if (index < 0)
		return -1;
	return setCurrentIndex(index, sendSelChanged);
}

int eListBoxBase::setCurrentIndex(int index, bool sendSelChanged)
{
	eListBoxEntry *entry = getEntryAt(index);
	if (!entry)
		return -1;
	// Choosing the entry already highlighted does nothing, not even selchanged. The function
	// returns 0 either way.
	if (entry != m_current)
	{
		m_current = entry;
		currentChanged(sendSelChanged);
	}
	return 0;
}

void eListBoxBase::currentChanged(bool sendSelChanged)
{
	scrollToCurrent();
	changed();
	// The help text is replaced only when the new entry has some, so an entry without help leaves
	// the previous text shown.
	if (m_current && !m_current->getHelpText().empty())
		setHelpText(m_current->getHelpText());
	if (sendSelChanged)
		emitSelChanged(m_current);
}

int eListBoxBase::visibleRows() const
{
	// Counts the rows that fit whole: a client 100 high with 30-pixel items gives 3. The result is
	// at least 1, even when the client is shorter than one row.
	return std::max(1, getClientRect().h / std::max(1, m_itemHeight));
}

void eListBoxBase::scrollToCurrent()
{
	int index = getCurrentIndex();
	if (index < 0)
	{
		m_top = 0;
		return;
	}
	int rows = visibleRows();
	// With 10 entries, 3 rows and top 0, highlighting index 5 sets top to 3, so rows 3 to 5 show.
	// The clamp to count minus rows keeps the last page full, so top is at most 7 here.
	if (index < m_top)
		m_top = index;
	else if (index >= m_top + rows)
		m_top = index - rows + 1;
	m_top = std::clamp(m_top, 0, std::max(0, getCount() - rows));
}

void eListBoxBase::setItemHeight(int height)
{
	// A height below 1 becomes 1.
	m_itemHeight = std::max(1, height);
	scrollToCurrent();
	changed();
}

int eListBoxBase::moveSelection(int dir, bool sendSelChanged)
{
	if (m_entries.empty())
		return 0;
	// No highlight counts as index 0. Page down from 8 of 10 entries with 3 rows asks for 11,
	// which is clamped to 9.
	int index = std::max(0, getCurrentIndex());
	int last = getCount() - 1;
	int rows = visibleRows();
	int target = index;
	switch (dir)
	{
	case dirUp:
		target = index - 1;
		break;
	case dirDown:
		target = index + 1;
		break;
	case dirPageUp:
		target = index - rows;
		break;
	case dirPageDown:
		target = index + rows;
		break;
	case dirFirst:
		target = 0;
		break;
	case dirLast:
		target = last;
		break;
	default:
		return 0;
	}
	target = std::clamp(target, 0, last);
	eListBoxEntry *entry = m_entries[size_t(target)];
	// Already at the first or last entry: nothing moves, no signal fires, and the result is 0.
	if (entry == m_current)
		return 0;
	m_current = entry;
	currentChanged(sendSelChanged);
	return 1;
}

void eListBoxBase::setActiveColor(const gColor &background, const gColor &foreground)
{
	m_activeB = background;
	m_activeF = foreground;
	changed();
}

void eListBoxBase::setNormalColor(const gColor &background, const gColor &foreground)
{
	m_normalB = background;
	m_normalF = foreground;
	changed();
}

int eListBoxBase::eventHandler(const eWidgetEvent &event)
{
	if (event.type != eWidgetEvent::evtAction)
		return eWidget::eventHandler(event);
	if (m_current)
	{
		// When the token has expired after the entry's handler returns, this widget's members are
		// not touched again.
		std::weak_ptr<char> alive = lifeToken();
		if (m_current->eventHandler(event))
			return 1;
		if (alive.expired())
			return 1;
	}
	const eAction *a = event.action;
	if (a == &i_cursorActions->ok)
	{
		// OK fires selected even with no highlight, passing null.
		emitSelected(m_current);
		return 1;
	}
	int dir = -1;
	if (a == &i_cursorActions->up)
		dir = dirUp;
	else if (a == &i_cursorActions->down)
		dir = dirDown;
	else if (a == &i_listActions->pageup)
		dir = dirPageUp;
	else if (a == &i_listActions->pagedown)
		dir = dirPageDown;
	// Other actions, and movement keys in an empty list, go to the base widget.
	if (dir < 0 || m_entries.empty())
		return eWidget::eventHandler(event);
	moveSelection(dir, true);
	return 1;
}

void eListBoxBase::describe(eString &out) const
{
	out += eString::format(" entries=%d current=%d", getCount(), getCurrentIndex());
}

void eListBoxBase::describeLines(std::vector<eString> &lines) const
{
	int rows = visibleRows();
	lines.reserve(lines.size() + m_entries.size());
	char number[32];
	for (int i = 0; i < getCount(); ++i)
	{
		const eListBoxEntry *e = m_entries[size_t(i)];
		bool shown = i >= m_top && i < m_top + rows;
		int length = snprintf(number, sizeof(number), "[%d] ", i);
		eString line;
		line.reserve(size_t(length) + e->getText().size() + 20);
		// The highlighted entry 2 gives a line that starts "> [2] ", then its quoted text. Rows
		// outside the shown window are marked scrolled out instead of clipped.
		line += e == m_current ? "> " : "- ";
		line.append(number, size_t(length));
		line += WidgetDump::quote(e->getText());
		if (!shown)
			line += " (scrolled out)";
		else if (e->drawnClipped())
			line += " clipped";
		lines.push_back(std::move(line));
	}
}

void eListBoxBase::redrawWidget(gPainter *target, const eRect &area)
{
	eRect client = getClientRect();
	// The whole client is filled first, so the rows below the last entry are left blank.
	target->fill(client, m_normalB);
	int rows = visibleRows();
	bool focused = hasFocus();
	// Entries draw in the client area's coordinates.
	target->moveLogicalZero(client.topLeft());
	for (int row = 0; row < rows; ++row)
	{
		eListBoxEntry *e = getEntryAt(m_top + row);
		if (!e)
			break;
		eRect rect(0, row * m_itemHeight, client.w, m_itemHeight);
		gColor activeB = m_activeB, activeF = m_activeF, normalB = m_normalB, normalF = m_normalF;
		// The painter's count of clipped texts before and after the entry draws tells whether this
		// draw clipped any of its text.
		unsigned clippedBefore = target->clippedTexts();
		// Only the highlighted entry of a focused list is drawn with the active colours.
		e->redraw(target, rect, activeB, activeF, normalB, normalF, (e == m_current && focused) ? 1 : 0);
		e->clipped = target->clippedTexts() != clippedBefore;
	}
	// Moves the origin back by the client offset it was moved by above.
	target->moveLogicalZero(ePoint(-client.x, -client.y));
}
