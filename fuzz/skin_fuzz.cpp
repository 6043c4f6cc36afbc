// A skin file, which other tools write: loaded into a skin, its layouts built
// onto a window of named widgets, and the window painted. Every position and
// size a layout gives lies within the screen's range, every font size within a
// font's, and no sum a paint pass forms of them overflows.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/elabel.h"
#include "host/eprogress.h"
#include "host/erect.h"
#include "host/eskin.h"
#include "host/ewindow.h"
#include "host/gpainter.h"
#include "support/fuzzhost.h"

namespace
{
const char *const skinFile = "/share/tuxbox/enigma/skins/fuzz/skin.xml";

void checkWidget(const eWidget &widget)
{
	const ePoint position = widget.getPosition();
	const eSize size = widget.getSize();
	FUZZ_CHECK(isScreenCoordinate(position.x) && isScreenCoordinate(position.y),
		"a widget stands within the screen's range");
	FUZZ_CHECK(size.w >= 0 && size.h >= 0 && isScreenCoordinate(size.w) && isScreenCoordinate(size.h),
		"a widget's size lies within the screen's range");
	const gFont &font = widget.getFont();
	FUZZ_CHECK(font.pointSize >= 1 && font.pointSize <= gFont::maxPointSize, "a font's size lies within 1..200");
	for (const eWidget *child : widget.getChildren())
		checkWidget(*child);
}

void checkFont(const eSkin &skin, const char *name)
{
	gFont font = skin.queryFont(name);
	FUZZ_CHECK(font.pointSize >= 1 && font.pointSize <= gFont::maxPointSize, "a skin font's size lies within 1..200");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzzhost::writeFile(skinFile, data, size);
	eSkin skin;
	int result = skin.load(skinFile);
	FUZZ_CHECK(result == 0 || result == -2 || result == -3, "a file that exists is a skin, not XML, or no skin");
	if (result != 0)
	{
		FUZZ_CHECK(skin.queryValue("fontsize", -7) == -7 && !skin.hasColor("background") && !skin.hasFont("eLabel"),
			"a file that is refused adds nothing");
		return 0;
	}
	skin.makeActive();
	for (const char *font : {"eLabel", "eWindow", "eListBox.EntryText.normal", "f"})
		checkFont(skin, font);

	// A window with named widgets three deep, as the infobar and the windows have
	// them; the names are short, so the fuzzer finds them.
	for (const char *layout : {"l", "ezap_main"})
	{
		eWindow window;
		auto *a = new eLabel(&window);
		a->setName("a");
		auto *b = new eProgress(a);
		b->setName("b");
		auto *c = new eLabel(b);
		c->setName("c");
		auto *d = new eWidget(&window);
		d->setName("d");
		auto *e = new eLabel(d);
		e->setName("e");
		a->setText("a text");
		e->setText("another text");
		skin.build(&window, layout);
		checkWidget(window);

		window.show();
		gPainter painter;
		eWidget::redrawScreen(painter);
		window.hide();
	}
	eSkin::setActive(nullptr);
	return 0;
}
