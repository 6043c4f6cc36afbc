/*
 * Renders a widget tree as indented text, one line per widget giving its class, quoted name and
 * absolute rectangle, then whichever of text, help, pixmap source, focus, modal and clipped apply,
 * then the widget's own description and extra lines. Children follow one level deeper, and only
 * visible ones are walked. widget dumps one subtree; screen dumps every visible top-level widget
 * into one string.
 */
#include "host/widgetdump.h"

#include "host/ewidget.h"
#include "host/gpixmap.h"

eString WidgetDump::quote(const eString &text)
{
	eString out;
	out.reserve(text.size() + 2);
	out += '"';
	// Runs without a byte to escape go over whole: a busy paint dumps every row
	// of a list that may hold many thousands.
	size_t from = 0;
	for (size_t i = 0; i < text.size(); ++i)
	{
		char c = text[i];
		if (c != '\n' && c != '\t' && c != '"' && c != '\\')
			continue;
		// Copies the plain run since the last escaped byte, then the escape; a TAB b becomes a\tb
		// inside the quotes.
		out.append(text, from, i - from);
		out += '\\';
		out += c == '\n' ? 'n' : c == '\t' ? 't' : c;
		from = i + 1;
	}
	out.append(text, from, eString::npos);
	out += '"';
	return out;
}

void WidgetDump::dump(const eWidget *w, int depth, eString &out)
{
	// Two spaces per level; a widget's describeLines lines get two more than the widget itself.
	eString indent(size_t(depth) * 2, ' ');
	eRect r = w->getAbsoluteRect();
	out += indent;
	out += w->className();
	out += " " + quote(w->getName());
	out += eString::format(" %d,%d %dx%d", r.x, r.y, r.w, r.h);
	if (!w->getText().empty())
		out += " text=" + quote(w->getText());
	if (!w->getHelpText().empty())
		out += " help=" + quote(w->getHelpText());
	if (const gPixmap *p = w->getPixmap())
		out += " pixmap=" + quote(p->source);
	if (w->hasFocus())
		out += " focus";
	if (w->isModal())
		out += " modal";
	if (w->textClipped())
		out += " clipped";
	eString extra;
	w->describe(extra);
	out += extra;
	out += "\n";
	std::vector<eString> lines;
	w->describeLines(lines);
	for (const eString &line : lines)
	{
		out += indent;
		out += "  ";
		out += line;
		out += '\n';
	}
	// A hidden child drops out together with its whole subtree.
	for (const eWidget *child : w->getChildren())
		if (child->isVisible())
			dump(child, depth + 1, out);
}

eString WidgetDump::widget(const eWidget *w)
{
	eString out;
	if (w)
		dump(w, 0, out);
	return out;
}

eString WidgetDump::screen()
{
	eString out;
	for (const eWidget *w : eWidget::topLevelWidgets())
		if (w->isVisibleOnScreen())
			dump(w, 0, out);
	return out;
}
