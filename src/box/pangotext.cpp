/*
 * Builds pango layouts for the platform's 8-bit texts, so that the painter and the measurer get
 * the same glyphs. createLayout converts the text with toUtf8, gives the layout's context the
 * fixed font options and sets the font from describe. wrapAt can then set the width and alignment
 * on such a layout.
 */
#include "box/pangotext.h"

#include <algorithm>

#include "host/gpainter.h"

namespace PangoText
{
eString toUtf8(const eString &text)
{
	if (g_utf8_validate(text.data(), gssize(text.size()), nullptr))
		return text;
	eString out;
	out.reserve(text.size() * 2);
	// Only reached for invalid UTF-8: each byte from 0x80 up becomes two bytes, so 0xE9 gives 0xC3
	// 0xA9. That is why twice the size is reserved.
	for (unsigned char c : text)
	{
		if (c < 0x80)
			out += char(c);
		else
		{
			out += char(0xc0 | (c >> 6));
			out += char(0x80 | (c & 0x3f));
		}
	}
	return out;
}

void applyFontOptions(PangoContext *context)
{
	cairo_font_options_t *options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	pango_cairo_context_set_font_options(context, options);
	cairo_font_options_destroy(options);
}

PangoFontDescription *describe(const gFont &font)
{
	PangoFontDescription *description = pango_font_description_from_string(font.family.c_str());
	// A size beyond any screen would only make pango work for nothing.
	int pixels = std::clamp(font.pointSize, 1, 400);
	pango_font_description_set_absolute_size(description, double(pixels) * PANGO_SCALE);
	return description;
}

PangoLayout *createLayout(cairo_t *cr, const eString &text, const gFont &font)
{
	PangoLayout *layout = pango_cairo_create_layout(cr);
	applyFontOptions(pango_layout_get_context(layout));
	// The layout caches font settings from its context, so it must be told the options changed
	// before it measures.
	pango_layout_context_changed(layout);
	PangoFontDescription *description = describe(font);
	pango_layout_set_font_description(layout, description);
	pango_font_description_free(description);
	eString utf8 = toUtf8(text);
	pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
	return layout;
}

void wrapAt(PangoLayout *layout, int width, int flags)
{
	// A width of zero or less still wraps at one pixel, never unbounded.
	pango_layout_set_width(layout, std::max(1, width) * PANGO_SCALE);
	pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
	// Neither flag leaves pango's default left alignment; centre wins when both are set.
	if (flags & gPainter::RT_HALIGN_CENTER)
		pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
	else if (flags & gPainter::RT_HALIGN_RIGHT)
		pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
}
} // namespace PangoText
