/*
 * Lays out and paints text, fills and pictures without a real device. A replaceable TextMeasurer
 * estimates text sizes, and eTextPara keeps one reference-counted block of text with its bounding
 * box. gPainter converts logical to device coordinates, clips against a stack of rectangles and
 * passes what remains to draw hooks that do nothing here. Text operations also count each text
 * whose box does not lie wholly inside its area and the clip.
 */
#include "host/gpainter.h"

#include <algorithm>
#include <cmath>

namespace
{
const TextMeasurer defaultMeasurer;
// The built-in measurer stays in use until setActive installs another; an installed one is not
// owned, so it must outlive its use.
const TextMeasurer *activeMeasurer = &defaultMeasurer;

// Without a device the clip is the screen, with room for windows parked off it.
const eRect unlimited(-100000, -100000, 200000, 200000);
} // namespace

gFBDC *gFBDC::getInstance()
{
	static gFBDC instance;
	return &instance;
}

eSize TextMeasurer::measure(const eString &line, const gFont &font) const
{
	// With a 20-pixel font, a 10-byte line is lround(0.55 * 20 * 10) = 110 pixels wide and 20
	// high; bytes are counted, not characters.
	return eSize(int(std::lround(0.55 * font.pointSize * double(line.size()))), font.pointSize);
}

eSize TextMeasurer::layOut(const eString &text, const gFont &font, int width, int flags) const
{
	eSize total(0, 0);
	size_t start = 0;
	while (start != eString::npos)
	{
		size_t end = text.find('\n', start);
		eSize line = measure(text.substr(start, end == eString::npos ? eString::npos : end - start), font);
		int rows = 1;
		// Only with RT_WRAP and a positive width: a 110-pixel line in a 50-pixel area takes (110 +
		// 49) / 50 = 3 rows and counts as 50 wide.
		if ((flags & gPainter::RT_WRAP) && width > 0 && line.width() > width)
		{
			rows = (line.width() + width - 1) / width;
			line = eSize(width, line.height());
		}
		total = eSize(std::max(total.width(), line.width()), total.height() + rows * line.height());
		start = end == eString::npos ? eString::npos : end + 1;
	}
	return total;
}

bool TextMeasurer::fits(const eString &text, const gFont &font, eSize area, int flags) const
{
	if (text.empty())
		return true;
	eSize need = layOut(text, font, area.width(), flags);
	return need.width() <= area.width() && need.height() <= area.height();
}

const TextMeasurer &TextMeasurer::active()
{
	return *activeMeasurer;
}

void TextMeasurer::setActive(const TextMeasurer *measurer)
{
	activeMeasurer = measurer ? measurer : &defaultMeasurer;
}

eTextPara::eTextPara(const eRect &area, ePoint start) : m_area(area), m_start(start)
{
	layout();
}

void eTextPara::setFont(const gFont &font)
{
	m_font = font;
	layout();
}

void eTextPara::renderString(const eString &text, int flags)
{
	m_text = text;
	m_flags = flags;
	layout();
}

void eTextPara::layout()
{
	const TextMeasurer &measurer = TextMeasurer::active();
	int width = 0, height = 0;
	size_t start = 0;
	if (m_text.empty())
	{
		m_boundBox = eRect(m_area.x, m_area.y, 0, 0);
		return;
	}
	// Unlike layOut, this never wraps, whatever m_flags holds; the height is the sum of the line
	// heights.
	while (start != eString::npos)
	{
		size_t end = m_text.find('\n', start);
		eSize s = measurer.measure(m_text.substr(start, end == eString::npos ? eString::npos : end - start), m_font);
		width = std::max(width, s.w);
		height += s.h;
		start = end == eString::npos ? eString::npos : end + 1;
	}
	m_boundBox = eRect(m_area.x, m_area.y, width, height);
}

eTextPara *eTextPara::grab()
{
	++m_refs;
	return this;
}

void eTextPara::destroy()
{
	if (--m_refs == 0)
		delete this;
}

gPainter::gPainter()
{
	// clippop never removes this bottom entry, so m_clips.back() always exists.
	m_clips.push_back(unlimited);
}

gPainter::gPainter(gDC &dc, const eRect &area)
{
	eRect clip = area;
	if (clip.isEmpty())
	{
		gPixmap *pixmap = dc.getPixmap();
		clip = pixmap ? eRect(ePoint(0, 0), pixmap->size()) : unlimited;
	}
	m_clips.push_back(clip);
}

void gPainter::clip(const eRect &area)
{
	m_clips.push_back(toDevice(area).intersected(m_clips.back()));
}

void gPainter::clippop()
{
	// The device's own clip stays.
	if (m_clips.size() > 1)
		m_clips.pop_back();
}

void gPainter::fill(const eRect &area, const gColor &color)
{
	eRect r = toDevice(area).intersected(m_clips.back());
	if (!r.isEmpty())
		drawFill(r, color);
}

void gPainter::clear()
{
	if (!m_clips.back().isEmpty())
		drawFill(m_clips.back(), m_background);
}

void gPainter::blit(const gPixmap &pixmap, ePoint pos, const eRect &clipArea, int flags)
{
	eRect c = m_clips.back();
	if (!clipArea.isEmpty())
		c = c.intersected(toDevice(clipArea));
	eRect where = eRect(pos + m_zero, pixmap.size());
	if (c.isEmpty() || where.intersected(c).isEmpty())
		return;
	drawPixmap(pixmap, where.topLeft(), c, flags);
}

void gPainter::renderText(const eRect &area, const eString &text, int flags)
{
	eRect r = toDevice(area);
	const eRect &c = m_clips.back();
	if (text.empty() || c.isEmpty() || r.intersected(c).isEmpty())
		return;
	// A line wider than the area makes need.w exceed r.w, so the offsets below go negative.
	eSize need = TextMeasurer::active().layOut(text, m_font, r.w, flags);
	int x = r.x;
	// Centering a 110-wide text in a 200-wide area moves it right by (200 - 110) / 2 = 45.
	if (flags & RT_HALIGN_CENTER)
		x += (r.w - need.w) / 2;
	else if (flags & RT_HALIGN_RIGHT)
		x += r.w - need.w;
	int y = (flags & RT_VALIGN_CENTER) ? r.y + (r.h - need.h) / 2 : r.y;
	// This box only feeds the clipped-text count; drawText receives the area and flags, not the
	// box.
	noteTextBox(text, eRect(x, y, need.w, need.h), r, c);
	drawText(r, text, m_font, m_foreground, flags, c);
}

void gPainter::renderPara(const eTextPara &para, ePoint offset)
{
	eRect box = para.getBoundBox();
	eRect r = toDevice(eRect(box.topLeft() + offset, box.size()));
	const eRect &c = m_clips.back();
	if (para.getText().empty() || c.isEmpty() || r.intersected(c).isEmpty())
		return;
	// The paragraph's box serves as both box and area, so only the clip can make it count as
	// clipped.
	noteTextBox(para.getText(), r, r, c);
	drawText(r, para.getText(), para.getFont(), m_foreground, para.getFlags(), c);
}

void gPainter::noteTextBox(const eString &text, const eRect &box, const eRect &area, const eRect &clip)
{
	// An empty box is never counted; any other box passes only when it equals its intersection
	// with both rectangles.
	if (box.isEmpty() || (box.intersected(area) == box && box.intersected(clip) == box))
		return;
	++m_clippedTexts;
	m_lastClippedText = text;
}
