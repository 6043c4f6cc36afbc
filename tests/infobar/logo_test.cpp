// The logo configuration and where the infobar shows the logo.

#include <gtest/gtest.h>

#include "host/gpainter.h"
#include "host/gpixmap.h"
#include "infobar/equeltinfo.h"
#include "support/mainwindowfixture.h"

namespace
{
using namespace mainwindowtest;

// The logo configuration that readLogoConf reads.
const char *const configuration = "/var/tuxbox/config/picon.xml";
// The plug-in's own logo picture, which is preferred when it exists.
const char *const ownLogo = "/var/tuxbox/config/enigma/pictures/quelt/quelt.png";
// The receiver's logo, used when the own picture is missing.
const char *const receiverLogo = "/var/tuxbox/config/enigma/pictures/picon/default.png";

class LogoTest : public MainWindowTest
{
};

// result is readLogoConf's expected return value; x and y are the expected posx and posy, and
// skinPosition is the expected formatted_skin.
struct LogoCase
{
	const char *name;
	const char *file; // null: no file at all
	int result;
	int x, y;
	bool skinPosition;
};

TEST_F(LogoTest, TheLogoConfigurationPlacesTheLogo)
{
	// A skin entry matching active_skin wins over the framebuffer entry in either order, and the
	// match is case-sensitive. Of several framebuffer entries the last one counts. Coordinates
	// outside -4096..4096 are rejected, and a rejected or missing coordinate keeps the earlier
	// value. A skin entry still sets skinPosition when its posx is rejected. An empty, unparsable
	// or missing file returns -1 and changes nothing.
	const LogoCase cases[] = {
		{"framebuffer only", "<picon><values><framebuffer posx=\"100\" posy=\"50\"/></values></picon>", 0, 100, 50,
			false},
		{"the skin before the framebuffer",
			"<picon><pskins><skin name=\"default\" posx=\"400\" posy=\"60\"/></pskins>"
			"<values><framebuffer posx=\"100\" posy=\"50\"/></values></picon>",
			0, 400, 60, true},
		{"the skin after the framebuffer",
			"<picon><values><framebuffer posx=\"100\" posy=\"50\"/></values>"
			"<pskins><skin name=\"blue\" posx=\"1\" posy=\"2\"/><skin name=\"default\" posx=\"400\" posy=\"60\"/>"
			"</pskins></picon>",
			0, 400, 60, true},
		{"a name differing in case",
			"<picon><pskins><skin name=\"Default\" posx=\"400\" posy=\"60\"/></pskins>"
			"<values><framebuffer posx=\"100\" posy=\"50\"/></values></picon>",
			0, 100, 50, false},
		{"the last framebuffer entry",
			"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<x><values><framebuffer posx=\"1\" posy=\"2\"/>"
			"<framebuffer posx=\"3\" posy=\"4\"/></values></x>",
			0, 3, 4, false},
		{"neither values nor skins", "<picon><other/></picon>", 0, 200, 300, false},
		{"a coordinate left out", "<picon><values><framebuffer posy=\"80\"/></values></picon>", 0, 200, 80, false},
		{"the screen's range at both ends",
			"<picon><values><framebuffer posx=\"-4096\" posy=\"4096\"/></values></picon>", 0, -4096, 4096, false},
		{"a posy beyond the screen", "<picon><values><framebuffer posx=\"100\" posy=\"3333333380\"/></values></picon>",
			0, 100, 300, false},
		{"a posx near the int limit",
			"<picon><pskins><skin name=\"default\" posx=\"2147483600\" posy=\"60\"/></pskins></picon>", 0, 200, 60,
			true},
		{"a posx just off the range", "<picon><values><framebuffer posx=\"-4097\" posy=\"5\"/></values></picon>", 0,
			200, 5, false},
		{"an empty file", "", -1, 200, 300, false},
		{"not XML", "<picon><values>", -1, 200, 300, false},
		{"no file", nullptr, -1, 200, 300, false},
	};
	auto window = openWindow();
	for (const LogoCase &c : cases)
	{
		// The globals are reset before each case because readLogoConf overwrites only the values
		// it accepts, and would otherwise keep values left by the case before.
		posx = 200;
		posy = 300;
		formatted_skin = false;
		active_skin = "default";
		if (c.file)
			host.writeFile(configuration, c.file);
		else
			host.removeFile(configuration);

		// The cases run in order on one window and share one file path, which each case rewrites
		// or removes.
		EXPECT_EQ(c.result, window->readLogoConf()) << c.name;
		EXPECT_EQ(c.x, posx) << c.name;
		EXPECT_EQ(c.y, posy) << c.name;
		EXPECT_EQ(c.skinPosition, formatted_skin) << c.name;
	}
	// Each coordinate beyond the screen is named once.
	EXPECT_EQ(1u, host.logCount("posy=\"3333333380\" lies beyond the screen"));
	// Each rejected value is logged exactly once, even though the file is read case after case.
	EXPECT_EQ(1u, host.logCount("posx=\"2147483600\" lies beyond the screen"));
	EXPECT_EQ(1u, host.logCount("posx=\"-4097\" lies beyond the screen"));
}

// The configuration of a damaged file, read at start-up, shown and painted: the
// logo stays where it was, and no sum of its place overflows.
TEST_F(LogoTest, ALogoConfigurationBeyondTheScreenLeavesTheLogoWhereItWas)
{
	// The own logo is 40x30 pixels, and start-up reads a configuration whose two coordinates are
	// both out of range.
	writePicture(ownLogo, 40, 30);
	host.writeFile(configuration,
		"<picon><values><framebuffer posx=\"2147483647\" posy=\"3333333380\"/></values></picon>");
	auto window = openWindow();
	// The configuration is still taken as present although both of its coordinates were rejected.
	ASSERT_TRUE(hasPicon);
	eQUELTInfo infobar;
	// The rejected values leave the defaults 200 and 300 in place, so the logo is drawn at x 200
	// and y 298.
	EXPECT_EQ(eRect(200, 298, 40, 30), infobar.logo().getAbsoluteRect());
	gPainter painter;
	// The redraw carries no expectation of its own; the test checks that painting with this
	// configuration completes.
	eWidget::redrawScreen(painter);
}

TEST_F(LogoTest, TheInfobarShowsTheLogoTwoPixelsAboveItsPlace)
{
	writePicture(ownLogo, 40, 30);
	writePicture(receiverLogo, 20, 10);
	// Setting the globals directly skips readLogoConf.
	hasPicon = true;
	posx = 100;
	posy = 50;
	eQUELTInfo infobar;
	const eLabel &logo = infobar.logo();
	EXPECT_TRUE(logo.isVisible());
	// posy 50 gives y 48, and the size comes from the own 40x30 picture, not the receiver's 20x10
	// one.
	EXPECT_EQ(eRect(100, 48, 40, 30), logo.getAbsoluteRect());
	// The logo is blitted with the alpha-test flag.
	EXPECT_EQ(gPainter::BF_ALPHA_TEST, logo.getBlitFlags());
	ASSERT_NE(nullptr, logo.getPixmap());
	// The pixmap's source names the own picture, which confirms it was chosen over the receiver's
	// logo.
	EXPECT_NE(eString::npos, logo.getPixmap()->source.find("quelt/quelt.png"));
}

TEST_F(LogoTest, TheReceiversLogoStandsInForTheOwnOne)
{
	writePicture(receiverLogo, 20, 10);
	hasPicon = true;
	eQUELTInfo infobar;
	// With only the receiver's logo present, its 20x10 size is used at the default place 200, 298.
	EXPECT_EQ(eRect(200, 298, 20, 10), infobar.logo().getAbsoluteRect());
	ASSERT_NE(nullptr, infobar.logo().getPixmap());
	EXPECT_NE(eString::npos, infobar.logo().getPixmap()->source.find("picon/default.png"));
}

TEST_F(LogoTest, WithoutPictureOrConfigurationNoLogoShows)
{
	// The first infobar has a configuration but no picture file at all.
	hasPicon = true;
	{
		// This scope destroys the first infobar before the picture is written for the second case.
		eQUELTInfo withoutPicture;
		EXPECT_FALSE(withoutPicture.logo().isVisible());
	}
	writePicture(ownLogo, 40, 30);
	// The second infobar has a picture but hasPicon is false.
	hasPicon = false;
	eQUELTInfo withoutConfiguration;
	EXPECT_FALSE(withoutConfiguration.logo().isVisible());
}
} // namespace
