/*
 * Frames a top-level widget: the client area is inset by a border on every side and by a title bar
 * above. cmove, cresize and clientRectFor apply the same offsets, so children land inside the
 * frame. Painting draws the border and the title bar with the window's text, then hands over to
 * the plain widget.
 */
#include "host/ewindow.h"

#include <algorithm>

#include "host/gpainter.h"

namespace
{
const gColor frameColor(0x60, 0x70, 0x90);
const gColor titleColor(0x20, 0x38, 0x70);
const gColor clientColor(0x10, 0x18, 0x30);
} // namespace

eWindow::eWindow(int takeFocus) : eWidget(nullptr, takeFocus)
{
	setBackgroundColor(clientColor);
	addActionMap(&i_cursorActions->map);
}

void eWindow::cmove(const ePoint &pos)
{
	// Shifts by the frame's left and top thickness, so cmove(100, 50) moves the frame to (98, 16).
	move(ePoint(pos.x - borderWidth, pos.y - titleBarHeight - borderWidth));
}

void eWindow::cresize(const eSize &size)
{
	// For example, cresize(200, 100) gives a 204x136 frame.
	resize(eSize(size.w + 2 * borderWidth, size.h + titleBarHeight + 2 * borderWidth));
}

eRect eWindow::clientRectFor(const eSize &frame) const
{
	// Clamped at zero, so a frame smaller than its decorations yields an empty client area rather
	// than a negative one.
	return eRect(borderWidth, titleBarHeight + borderWidth, std::max(0, frame.w - 2 * borderWidth),
		std::max(0, frame.h - titleBarHeight - 2 * borderWidth));
}

int eWindow::eventHandler(const eWidgetEvent &event)
{
	if (event.type == eWidgetEvent::evtAction && event.action == &i_cursorActions->cancel && isModal())
	{
		close(-1);
		return 1;
	}
	return eWidget::eventHandler(event);
}

void eWindow::redrawWidget(gPainter *target, const eRect &area)
{
	target->fill(eRect(0, 0, area.w, borderWidth), frameColor);
	target->fill(eRect(0, area.h - borderWidth, area.w, borderWidth), frameColor);
	target->fill(eRect(0, 0, borderWidth, area.h), frameColor);
	target->fill(eRect(area.w - borderWidth, 0, borderWidth, area.h), frameColor);
	eRect title(borderWidth, borderWidth, area.w - 2 * borderWidth, titleBarHeight);
	target->fill(title, titleColor);
	target->setForegroundColor(getForegroundColor());
	eRect text;
	int flags = 0;
	textArea(text, flags);
	target->renderText(text, getText(), flags);
	eWidget::redrawWidget(target, area);
}

bool eWindow::textArea(eRect &area, int &flags) const
{
	// The title text is indented 10 pixels on each side, so a 204-wide window gets x 12 and width
	// 180.
	area = eRect(borderWidth + 10, borderWidth, getSize().w - 2 * borderWidth - 20, titleBarHeight);
	flags = gPainter::RT_VALIGN_CENTER;
	return true;
}
