/*
 * Draws a label: the base widget's drawing comes first, then, when there is text, the text in the
 * client rectangle, wrapped.
 */
#include "host/elabel.h"

#include "host/gpainter.h"

eLabel::eLabel(eWidget *parent, int flags, int takeFocus, const char *deco) : eWidget(parent, takeFocus), m_flags(flags)
{
	loadDeco(deco ? deco : "");
}

void eLabel::redrawWidget(gPainter *target, const eRect &area)
{
	eWidget::redrawWidget(target, area);
	if (getText().empty())
		return;
	eRect text;
	int flags = 0;
	textArea(text, flags);
	target->setForegroundColor(getForegroundColor());
	target->renderText(text, getText(), flags);
}

bool eLabel::textArea(eRect &area, int &flags) const
{
	area = getClientRect();
	// Wrapping is added to whatever alignment textFlags gives.
	flags = textFlags() | gPainter::RT_WRAP;
	return true;
}
