/*
 * Implements the OSD widget tree and the single Screen state that all widgets share: the top-level
 * windows, the stack of modal runs, the repaint hook and the colour and font lookups. Each widget
 * registers with its parent and, if it takes focus, with its top-level widget's focus chain; its
 * destructor undoes all of that. A change calls invalidate, which asks the repaint hook to paint
 * unless a paint pass is running. redrawScreen walks the top levels back to front through redraw.
 * exec runs a nested main loop, which close or the widget's destruction ends.
 */
#include "host/ewidget.h"

#include <algorithm>
#include <cstdlib>

#include "host/gpainter.h"
#include "host/log.h"

namespace
{
// -- All of this belongs to the GUI thread.
struct Screen
{
	// Top-level widgets, back to front.
	std::list<eWidget *> topLevels;
	// The widgets of the modal runs in progress, innermost last.
	std::vector<eWidget *> modal;
	// Called by invalidate with the widget to repaint, by hide with a top-level widget that was
	// hidden, and with null when a shown top-level widget is destroyed.
	std::function<void(eWidget *)> repaint;
	// Asked for names that are not literal colours or fonts, and, for fonts, for a widget's class
	// name when its font is first needed.
	std::function<bool(const eString &, gColor &)> colorLookup;
	std::function<bool(const eString &, gFont &)> fontLookup;
	// Created on demand by desktop(). A widget whose parent is the desktop counts as top-level;
	// the desktop itself never does.
	eWidget *desktop = nullptr;
	// Nonzero while a paint pass runs: changes made while painting are part of
	// it and must not start another.
	int paintDepth = 0;
};

Screen &screen()
{
	// Never destroyed: widgets that die during the program's exit still reach it.
	static Screen *s = new Screen;
	return *s;
}

// "a,b" or "a:b"; false unless both numbers lie within the screen's range.
bool parsePair(const eString &text, int &a, int &b)
{
	// The first number must end exactly at the separator, and the second must run to the end of
	// text. "10:20" gives 10 and 20, while "10 ,20" and "10,20px" fail. Negative numbers pass
	// here; resize clamps them.
	size_t sep = text.find_first_of(":,");
	if (sep == eString::npos)
		return false;
	char *end = nullptr;
	long first = std::strtol(text.c_str(), &end, 10);
	if (end != text.c_str() + sep || !isScreenCoordinate(first))
		return false;
	const char *second = text.c_str() + sep + 1;
	long other = std::strtol(second, &end, 10);
	if (end == second || *end != 0 || !isScreenCoordinate(other))
		return false;
	a = int(first);
	b = int(other);
	return true;
}
} // namespace

eWidget::eWidget(eWidget *parent, int takeFocus) : m_parent(parent), m_takeFocus(takeFocus)
{
	if (m_parent)
		m_parent->addChild(this);
	// A child appears with its parent; a top-level widget waits for show().
	m_visible = !isTopLevel();
	if (isTopLevel())
		screen().topLevels.push_back(this);
	// getTLW walks up the parent link set above, so a focusable child joins its window's chain. A
	// focusable top-level widget joins its own chain.
	if (m_takeFocus)
		getTLW()->addToFocusChain(this);
}

// The desktop covers the whole screen and is visible from the start. It is kept out of topLevels
// and out of every focus chain.
eWidget::eWidget(DesktopTag) : m_parent(nullptr), m_size(kScreenWidth, kScreenHeight), m_visible(true), m_takeFocus(0)
{
}

eWidget::~eWidget()
{
	// Set first. Children dying below see it and skip unlinking from this list. When this is a
	// window, removing its children from its focus chain then moves no focus and emits no status.
	m_deleting = true;
	if (m_loopId)
	{
		// A window that dies inside its own run ends that run.
		if (eApp)
			eApp->exitLoop(m_loopId, -1);
		auto &stack = screen().modal;
		stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
	}
	bool wasShown = isVisibleOnScreen();
	while (!m_children.empty())
	{
		// Popped before delete, so the list never holds a dead child while that child's destructor
		// runs.
		eWidget *child = m_children.front();
		m_children.pop_front();
		delete child;
	}
	if (m_takeFocus)
		getTLW()->removeFromFocusChain(this);
	if (isTopLevel())
		screen().topLevels.remove(this);
	if (m_parent && !m_parent->m_deleting)
	{
		m_parent->m_children.remove(this);
		if (wasShown)
			m_parent->invalidate();
	}
	else if (wasShown && !m_parent && screen().repaint)
		screen().repaint(nullptr);
}

void eWidget::move(const ePoint &pos)
{
	if (pos == m_position)
		return;
	// The old place must be repainted too.
	if (m_parent && isVisibleOnScreen())
		m_parent->invalidate();
	m_position = pos;
	invalidate();
}

void eWidget::resize(const eSize &size)
{
	if (size == m_size)
		return;
	if (m_parent && isVisibleOnScreen())
		m_parent->invalidate();
	// Negative sizes become 0. The comparison above happens before clamping, so resize(-5,-5) on a
	// 0x0 widget still invalidates.
	m_size = eSize(std::max(0, size.w), std::max(0, size.h));
	invalidate();
}

eRect eWidget::getClientRect() const
{
	return clientRectFor(m_size);
}

eRect eWidget::getAbsoluteRect() const
{
	// Positions are relative to the parent's client area, so the absolute origin is summed up the
	// chain of parents. A widget with no parent starts at 0,0.
	ePoint origin = m_parent ? m_parent->getAbsoluteClientRect().topLeft() : ePoint(0, 0);
	return eRect(origin + m_position, m_size);
}

eRect eWidget::getAbsoluteClientRect() const
{
	eRect client = getClientRect();
	return eRect(getAbsoluteRect().topLeft() + client.topLeft(), client.size());
}

eWidget *eWidget::getTLW()
{
	eWidget *w = this;
	while (!w->isTopLevel() && w->m_parent)
		w = w->m_parent;
	return w;
}

const eWidget *eWidget::getTLW() const
{
	const eWidget *w = this;
	while (!w->isTopLevel() && w->m_parent)
		w = w->m_parent;
	return w;
}

bool eWidget::isTopLevel() const
{
	// A widget with no parent, or with the desktop as its parent, is top-level.
	return this != screen().desktop && (!m_parent || m_parent == screen().desktop);
}

eWidget *eWidget::search(const eString &name)
{
	// Pre-order search where the first match wins: the widget itself, then each child's subtree in
	// list order.
	if (m_name == name)
		return this;
	for (eWidget *child : m_children)
		if (eWidget *found = child->search(name))
			return found;
	return nullptr;
}

void eWidget::show()
{
	// Brought to the front even when already visible. The end of topLevels is painted last, so it
	// is frontmost.
	if (isTopLevel())
	{
		// A window that appears comes to the front.
		screen().topLevels.remove(this);
		screen().topLevels.push_back(this);
	}
	if (m_visible)
		return;
	m_visible = true;
	willShow();
	invalidate();
}

void eWidget::hide()
{
	if (!m_visible)
		return;
	// Taken before m_visible changes. A widget that a hidden ancestor already kept off screen
	// needs no repaint.
	bool wasShown = isVisibleOnScreen();
	m_visible = false;
	willHide();
	if (!wasShown)
		return;
	if (m_parent && !isTopLevel())
		m_parent->invalidate();
	else if (screen().repaint)
		screen().repaint(this);
}

bool eWidget::isVisibleOnScreen() const
{
	for (const eWidget *w = this; w; w = w->m_parent)
		if (!w->m_visible)
			return false;
	return true;
}

void eWidget::zOrderRaise()
{
	// The end of the list is painted last, so moving there puts the widget in front of its
	// siblings.
	auto &list = isTopLevel() ? screen().topLevels : m_parent->m_children;
	list.remove(this);
	list.push_back(this);
	invalidate();
}

void eWidget::zOrderLower()
{
	auto &list = isTopLevel() ? screen().topLevels : m_parent->m_children;
	list.remove(this);
	list.push_front(this);
	// Moving back can uncover siblings, so the parent repaints when the widget is on screen.
	if (m_parent && isVisibleOnScreen())
		m_parent->invalidate();
	else
		invalidate();
}

void eWidget::setText(const eString &text)
{
	if (text == m_text)
		return;
	m_text = text;
	invalidate();
}

void eWidget::setHelpText(const eString &text)
{
	m_helpText = text;
	// statusChanged reports the focused widget, so only a focused widget's new help text needs a
	// fresh status.
	if (hasFocus())
		emitStatus();
}

bool eWidget::parseColor(const eString &text, gColor &out)
{
	// Only '#' followed by exactly six or eight hex digits is accepted. Anything else returns
	// false and leaves out unchanged.
	if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
		text.find_first_not_of("0123456789abcdefABCDEF", 1) != eString::npos)
		return false;
	unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
	// Six digits get ff on top, so "#00c000" becomes 0xff00c000. Bytes 00, c0 and 00 become the
	// first three arguments and ff the fourth; "#8000c000" gives 80 as the fourth.
	if (text.size() == 7)
		v |= 0xff000000ul;
	out = gColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24));
	return true;
}

bool eWidget::parseFont(const eString &text, gFont &out)
{
	// The text is split at the last colon, so a family name may itself contain colons. "DejaVu
	// Sans:20" gives family "DejaVu Sans" and size 20, while ":20" and "Sans:" fail.
	size_t sep = text.rfind(':');
	if (sep == eString::npos || sep == 0 || sep + 1 >= text.size())
		return false;
	char *end = nullptr;
	long size = std::strtol(text.c_str() + sep + 1, &end, 10);
	if (*end || size <= 0 || size > gFont::maxPointSize)
		return false;
	out = gFont(text.left(sep), int(size));
	return true;
}

bool eWidget::lookupColor(const eString &text, gColor &out)
{
	// The literal form is tried first, so a text such as "#00c000" is never looked up by name.
	return parseColor(text, out) || (screen().colorLookup && screen().colorLookup(text, out));
}

bool eWidget::lookupFont(const eString &text, gFont &out)
{
	return parseFont(text, out) || (screen().fontLookup && screen().fontLookup(text, out));
}

void eWidget::setColorLookup(std::function<bool(const eString &, gColor &)> lookup)
{
	screen().colorLookup = std::move(lookup);
}

void eWidget::setFontLookup(std::function<bool(const eString &, gFont &)> lookup)
{
	screen().fontLookup = std::move(lookup);
}

int eWidget::setProperty(const eString &prop, const eString &value)
{
	// Stored before it is interpreted, so getProperty returns even a value that this widget
	// rejects or does not understand.
	m_properties[prop] = value;
	if (prop == "align" || prop == "vcenter")
		invalidate();
	else if (prop == "backgroundColor" || prop == "foregroundColor")
	{
		// An unknown colour or font only warns, and setProperty still returns 0. Only an unknown
		// property, or a position or size that does not parse, gives -1.
		gColor c;
		if (!lookupColor(value, c))
			eWarning("[host] %s: unknown colour %s", prop.c_str(), value.c_str());
		else if (prop == "backgroundColor")
			setBackgroundColor(c);
		else
			setForegroundColor(c);
	}
	else if (prop == "font")
	{
		gFont f;
		if (lookupFont(value, f))
			setFont(f);
		else
			eWarning("[host] unknown font %s", value.c_str());
	}
	else if (prop == "text")
		setText(value);
	else if (prop == "helptext")
		setHelpText(value);
	else if (prop == "name")
		setName(value);
	else if (prop == "position" || prop == "size")
	{
		int a = 0, b = 0;
		if (!parsePair(value, a, b))
			return -1;
		if (prop == "position")
			move(ePoint(a, b));
		else
			resize(eSize(a, b));
	}
	else
		return -1;
	return 0;
}

eString eWidget::getProperty(const eString &prop) const
{
	auto it = m_properties.find(prop);
	return it == m_properties.end() ? eString() : it->second;
}

int eWidget::textFlags() const
{
	int flags = gPainter::RT_HALIGN_LEFT;
	// Horizontal alignment defaults to left for a missing or unknown value. vcenter counts by its
	// presence, whatever its value.
	eString align = getProperty("align");
	if (align == "center")
		flags = gPainter::RT_HALIGN_CENTER;
	else if (align == "right")
		flags = gPainter::RT_HALIGN_RIGHT;
	if (hasProperty("vcenter"))
		flags |= gPainter::RT_VALIGN_CENTER;
	return flags;
}

void eWidget::setPixmap(gPixmap *pixmap)
{
	m_pixmap = pixmap;
	invalidate();
}

void eWidget::setPixmapPosition(const ePoint &pos)
{
	m_pixmapPosition = pos;
	invalidate();
}

void eWidget::setBlitFlags(int flags)
{
	m_blitFlags = flags;
	invalidate();
}

void eWidget::loadDeco(const eString &deco)
{
	if (!deco.empty())
		m_deco = deco;
	invalidate();
}

void eWidget::setBackgroundColor(const gColor &c)
{
	m_backgroundColor = c;
	// Only a widget given a background colour fills its area in eraseBackground.
	m_hasBackground = true;
	invalidate();
}

void eWidget::setForegroundColor(const gColor &c)
{
	m_foregroundColor = c;
	invalidate();
}

void eWidget::setFont(const gFont &f)
{
	m_font = f;
	// Marking the font known means getFont's class-name lookup never replaces a font set here.
	m_fontKnown = true;
	invalidate();
}

const gFont &eWidget::getFont() const
{
	// Asked at the first use rather than in the constructor, where the class
	// name is still that of the base.
	if (!m_fontKnown)
	{
		// Looked up by class name, such as "eNumber". Once asked, the answer is kept even if the
		// active skin changes later.
		gFont skinFont;
		if (screen().fontLookup && screen().fontLookup(className(), skinFont))
			m_font = skinFont;
		m_fontKnown = true;
	}
	return m_font;
}

void eWidget::addToFocusChain(eWidget *w)
{
	m_focusChain.push_back(w);
	// The first focusable widget starts focused. Its gotFocus is not called: the
	// widget is still being constructed.
	if (!m_focus)
		m_focus = w;
}

void eWidget::removeFromFocusChain(eWidget *w)
{
	auto it = std::find(m_focusChain.begin(), m_focusChain.end(), w);
	if (it == m_focusChain.end())
		return;
	// The index is kept so the focus can pass to the widget that now holds that place, or wrap to
	// the first. With a, b and c and b focused, removing b focuses c; with c focused, removing c
	// focuses a.
	size_t index = size_t(it - m_focusChain.begin());
	m_focusChain.erase(it);
	if (m_focus != w)
		return;
	m_focus = nullptr;
	if (m_deleting)
		return;
	if (!m_focusChain.empty())
		m_focus = m_focusChain[index < m_focusChain.size() ? index : 0];
	if (m_focus)
		m_focus->gotFocus();
	emitStatus();
}

void eWidget::setFocus(eWidget *w)
{
	eWidget *root = focusRoot();
	// A widget outside the focus root's chain is ignored. Null clears the focus.
	if (w && std::find(root->m_focusChain.begin(), root->m_focusChain.end(), w) == root->m_focusChain.end())
		return;
	eWidget *old = root->m_focus;
	if (old == w)
		return;
	root->m_focus = w;
	if (old)
	{
		// The old widget gets lostFocus before the new one gets gotFocus, and both repaint to show
		// the change.
		old->lostFocus();
		old->invalidate();
	}
	if (w)
	{
		w->gotFocus();
		w->invalidate();
	}
	root->emitStatus();
}

eWidget *eWidget::getFocus() const
{
	return getTLW()->m_focus;
}

bool eWidget::hasFocus() const
{
	return getFocus() == this;
}

void eWidget::focusNext(int direction)
{
	eWidget *root = focusRoot();
	auto &chain = root->m_focusChain;
	if (chain.empty())
		return;
	auto it = std::find(chain.begin(), chain.end(), root->m_focus);
	int n = int(chain.size());
	// With no focused member of the chain, forward starts before the first entry and backward
	// starts at index 0. The first step therefore lands on the first or the last widget.
	int index = it == chain.end() ? (direction >= 0 ? -1 : 0) : int(it - chain.begin());
	// Hidden widgets are passed over; with none shown the focus stays.
	for (int step = 0; step < n; ++step)
	{
		// Wraps in both directions: with n = 3, moving back from index 0 gives ((-1 % 3) + 3) % 3
		// = 2.
		index = ((index + (direction >= 0 ? 1 : -1)) % n + n) % n;
		if (chain[size_t(index)]->isVisibleOnScreen())
		{
			setFocus(chain[size_t(index)]);
			return;
		}
	}
}

void eWidget::emitStatus()
{
	eWidget *root = focusRoot();
	if (!root->m_deleting)
		root->statusChanged(root->m_focus);
}

void eWidget::addActionMap(eActionMap *map)
{
	if (map && std::find(m_actionMaps.begin(), m_actionMaps.end(), map) == m_actionMaps.end())
		m_actionMaps.push_back(map);
}

void eWidget::removeActionMap(eActionMap *map)
{
	m_actionMaps.erase(std::remove(m_actionMaps.begin(), m_actionMaps.end(), map), m_actionMaps.end());
}

int eWidget::eventHandler(const eWidgetEvent &event)
{
	return 0;
}

int eWidget::exec()
{
	if (!eApp)
	{
		eWarning("[host] exec without a main loop");
		return -1;
	}
	// Shown first, so even when close came before exec, the widget is shown and exec returns the
	// remembered code without running a loop.
	show();
	if (m_closePending)
	{
		m_closePending = false;
		return m_pendingCode;
	}
	if (m_loopId)
	{
		eWarning("[host] exec of a widget that already runs");
		return -1;
	}
	eMainloop *loop = eApp;
	// The widget may be destroyed during the run. Its destructor then ends the loop and leaves the
	// modal stack, and the expired weak reference tells exec not to touch the dead object
	// afterwards.
	std::weak_ptr<char> alive = m_life;
	eMainloop::LoopId id = loop->nextLoopId();
	m_loopId = id;
	screen().modal.push_back(this);
	// Blocks in a nested loop until exitLoop is called with this id, either by close or by the
	// destructor with -1.
	int code = loop->exec(id);
	if (alive.expired())
		return code;
	auto &stack = screen().modal;
	stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
	m_loopId = 0;
	return code;
}

void eWidget::close(int code)
{
	if (m_loopId)
	{
		if (eApp)
			eApp->exitLoop(m_loopId, code);
		return;
	}
	// Without a run in progress, the code is kept for the next exec, which then returns it at
	// once.
	m_closePending = true;
	m_pendingCode = code;
}

void eWidget::eraseBackground(gPainter *target, const eRect &area)
{
	if (m_hasBackground)
		target->fill(area, m_backgroundColor);
}

void eWidget::redrawWidget(gPainter *target, const eRect &area)
{
	if (m_pixmap)
		target->blit(*m_pixmap, getClientRect().topLeft() + m_pixmapPosition, eRect(), m_blitFlags);
}

void eWidget::redraw(gPainter &painter)
{
	if (!m_visible)
		return;
	++screen().paintDepth;
	// Cleared before painting, so an invalidate made during the pass marks the widget dirty again
	// without starting a repaint.
	m_dirty = false;
	eRect frame = getAbsoluteRect();
	ePoint savedZero = painter.getLogicalZero();
	// Clip rectangles are absolute. Moving the logical zero to the widget's corner afterwards lets
	// the widget paint in local coordinates from 0,0.
	painter.resetLogicalZero();
	painter.clip(frame);
	painter.setLogicalZero(frame.topLeft());
	eRect local(ePoint(0, 0), m_size);
	painter.setFont(getFont());
	painter.setForegroundColor(m_foregroundColor);
	painter.setBackgroundColor(m_backgroundColor);
	eraseBackground(&painter, local);
	// Comparing the painter's clipped-text count before and after shows whether this widget's own
	// painting cut off a text, and which one.
	unsigned clippedBefore = painter.clippedTexts();
	redrawWidget(&painter, local);
	m_paintClipped = painter.clippedTexts() != clippedBefore ? painter.lastClippedText() : eString();
	warnIfTextClipped();
	if (!m_children.empty())
	{
		painter.resetLogicalZero();
		// Children are clipped to this widget's client area, given in absolute coordinates. Each
		// child then sets its own logical zero.
		painter.clip(getAbsoluteClientRect());
		// Copy: a paint must not be disturbed by a child list that changes under it.
		std::list<eWidget *> children = m_children;
		for (eWidget *child : children)
			child->redraw(painter);
		painter.clippop();
	}
	painter.clippop();
	painter.setLogicalZero(savedZero);
	--screen().paintDepth;
}

void eWidget::invalidate()
{
	m_dirty = true;
	// During a paint pass, or when the widget is off screen or there is no hook, the widget is
	// only marked dirty.
	if (screen().repaint && !screen().paintDepth && isVisibleOnScreen())
		screen().repaint(this);
}

void eWidget::setRepaintHook(std::function<void(eWidget *)> hook)
{
	screen().repaint = std::move(hook);
}

eWidget *eWidget::desktop()
{
	// Never deleted, like the screen: widgets may still name it as their parent at exit.
	if (!screen().desktop)
		screen().desktop = new eWidget(DesktopTag());
	return screen().desktop;
}

const std::list<eWidget *> &eWidget::topLevelWidgets()
{
	return screen().topLevels;
}

void eWidget::redrawScreen(gPainter &painter)
{
	// Copied, as the child list is in redraw. Windows are painted back to front so later ones
	// cover earlier ones, then the painter is flushed once.
	std::list<eWidget *> list = screen().topLevels;
	for (eWidget *w : list)
		if (w->isVisibleOnScreen())
			w->redraw(painter);
	painter.flush();
}

eWidget *eWidget::keyTarget()
{
	// A modal run takes all keys. Otherwise the frontmost visible window that has action maps or
	// focusable widgets gets them.
	if (!screen().modal.empty())
		return screen().modal.back();
	auto &list = screen().topLevels;
	for (auto it = list.rbegin(); it != list.rend(); ++it)
	{
		eWidget *w = *it;
		if (w->isVisibleOnScreen() && (!w->m_actionMaps.empty() || !w->m_focusChain.empty()))
			return w;
	}
	return nullptr;
}

bool eWidget::textClipped() const
{
	return !m_paintClipped.empty() || ownTextClipped();
}

bool eWidget::ownTextClipped() const
{
	eRect area;
	int flags = 0;
	const eString &text = getText();
	if (text.empty() || !textArea(area, flags))
		return false;
	// When the text area has no room, a nonempty text counts as clipped without being measured.
	if (area.w <= 0 || area.h <= 0)
		return true;
	ClipCheck &c = m_clipCheck;
	const gFont &font = getFont();
	// The measurement is redone only when the text, area or font has changed since the last check.
	if (!c.valid || c.text != text || c.area != area || c.font != font)
	{
		c.text = text;
		c.area = area;
		c.font = font;
		c.clipped = !TextMeasurer::active().fits(text, font, eSize(area.w, area.h), flags);
		c.valid = true;
	}
	return c.clipped;
}

void eWidget::warnIfTextClipped()
{
	eString text = !m_paintClipped.empty() ? m_paintClipped : ownTextClipped() ? getText() : eString();
	// Each clipped text is reported once. The same text clipped again on later paints stays silent
	// until a different text is clipped.
	if (text.empty() || text == m_clipWarned)
		return;
	m_clipWarned = text;
	const gFont &font = getFont();
	eWarning("[screen] text does not fit %s \"%s\" (%dx%d, %s %d px): \"%s\"", className(), getName().c_str(), m_size.w,
		m_size.h, font.family.c_str(), font.pointSize, text.c_str());
}
