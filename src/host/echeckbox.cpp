/*
 * A label with a check box drawn beside its text. OK from the cursor map toggles the state, then
 * fires checked with the new value, then selected.
 */
#include "host/echeckbox.h"

#include <algorithm>

#include "host/gpainter.h"

// Any nonzero checked becomes 1. The cursor map is added so that OK reaches eventHandler.
eCheckbox::eCheckbox(eWidget *parent, int checked, int takeFocus, bool swapTxtPixmap, const char *deco)
	: eLabel(parent, 0, takeFocus, deco), m_checked(checked ? 1 : 0), m_swap(swapTxtPixmap)
{
	addActionMap(&i_cursorActions->map);
}

void eCheckbox::setCheck(int c)
{
	// Normalised to 0 or 1, so setCheck(5) on a checked box returns early without a redraw.
	c = c ? 1 : 0;
	if (c == m_checked)
		return;
	m_checked = c;
	invalidate();
}

int eCheckbox::eventHandler(const eWidgetEvent &event)
{
	if (event.type == eWidgetEvent::evtAction && event.action == &i_cursorActions->ok)
	{
		setCheck(!m_checked);
		// The checked handler may destroy this box; selected fires only if the box still lives,
		// and the key counts as used either way.
		std::weak_ptr<char> alive = lifeToken();
		checked(m_checked);
		if (!alive.expired())
			selected();
		return 1;
	}
	return eLabel::eventHandler(event);
}

void eCheckbox::describe(eString &out) const
{
	out += eString::format(" checked=%d", m_checked);
}

void eCheckbox::redrawWidget(gPainter *target, const eRect &area)
{
	eRect client = getClientRect();
	if (hasFocus())
		target->fill(client, gColor(0x30, 0x50, 0x90));
	// The box side is 20 pixels, or the client height when smaller, centred vertically. A height
	// of 30 puts the box 5 pixels down, with a 2-pixel frame and a mark inset by 5.
	int side = std::min(20, client.h);
	int boxX = m_swap ? client.right() - side : client.x;
	eRect box(boxX, client.y + (client.h - side) / 2, side, side);
	target->fill(box, getForegroundColor());
	target->fill(eRect(box.x + 2, box.y + 2, box.w - 4, box.h - 4), gColor(0x20, 0x20, 0x20));
	if (m_checked)
		target->fill(eRect(box.x + 5, box.y + 5, box.w - 10, box.h - 10), getForegroundColor());
	eRect text;
	int flags = 0;
	textArea(text, flags);
	target->setForegroundColor(getForegroundColor());
	target->renderText(text, getText(), flags);
}

bool eCheckbox::textArea(eRect &area, int &flags) const
{
	eRect client = getClientRect();
	int side = std::min(20, client.h);
	// The text skips the box plus an 8-pixel gap: with side 20 and width 200 it gets 172 pixels,
	// starting at x+28, or at x when swapped.
	area = m_swap ? eRect(client.x, client.y, client.w - side - 8, client.h)
		      : eRect(client.x + side + 8, client.y, client.w - side - 8, client.h);
	flags = gPainter::RT_VALIGN_CENTER;
	return true;
}
