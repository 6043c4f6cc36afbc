// The logo configuration /var/tuxbox/config/picon.xml, which other tools write:
// read by the main window, the position it gives within the screen's range, and
// the infobar's logo placed there and painted.

#include <cstdint>

#include "host/erect.h"
#include "host/gpainter.h"
#include "infobar/equeltinfo.h"
#include "infobar/infostate.h"
#include "plugin/equelt.h"
#include "support/fuzzhost.h"
#include "support/fuzzwindow.h"

namespace
{
const char *const configuration = "/var/tuxbox/config/picon.xml";
const char *const ownLogo = "/var/tuxbox/config/enigma/pictures/quelt/quelt.png";

// A 2x1 RGBA picture.
const eString tinyPng(
	"\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00\x00"
	"\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x10\x54\x32\xfe\xef\x12\x9a\xd6\x00\x00\x0b\x07"
	"\x02\xe5\x33\x19\xb2\xc0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
	74);

// The places a configuration may leave the logo at: where it was, or on the screen.
constexpr int startX = 200, startY = 300;

eQUELTInfo &infobar()
{
	// Never destroyed, like the window it belongs to.
	static eQUELTInfo *bar = nullptr;
	if (!bar)
	{
		fuzzwindow::window();
		fuzzhost::writeFile(ownLogo, tinyPng);
		bar = new eQUELTInfo;
	}
	return *bar;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	infobar();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	eQUELT &window = fuzzwindow::window();
	fuzzhost::writeFile(configuration, data, size);
	posx = startX;
	posy = startY;
	formatted_skin = false;
	active_skin = "default";

	int result = window.readLogoConf();
	FUZZ_CHECK(result == 0 || result == -1, "the configuration was read, or not");
	FUZZ_CHECK(isScreenCoordinate(posx) && isScreenCoordinate(posy), "the logo's place lies within the screen's range");
	if (result != 0)
		FUZZ_CHECK(posx == startX && posy == startY && !formatted_skin, "a file that is not read changes nothing");

	eQUELTInfo &bar = infobar();
	bar.showLogo();
	FUZZ_CHECK(bar.logo().getAbsoluteRect() == eRect(posx, posy - 2, 2, 1),
		"the logo stands two pixels above its place");
	gPainter painter;
	eWidget::redrawScreen(painter);
	return 0;
}
