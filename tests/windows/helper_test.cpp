// The help window: the version and the sixteen lines about the keys.

#include <gtest/gtest.h>

#include <vector>

#include "browser/elistboxentryquelt.h"
#include "support/mainwindowfixture.h"
#include "support/pngfile.h"
#include "support/windowsfixture.h"
#include "windows/equelthelper.h"

namespace
{
using namespace windowstest;

// The picture every help entry shows; the tests that write it expect a pixmap on each entry, and
// without it none.
const char *const helpPicture = "/var/tuxbox/config/enigma/pictures/quelt/help.png";

// The entry texts in list order; some lines end in a space, which is part of the expected text
// since the comparison is exact.
const std::vector<eString> lines = {
	"RC21",
	"OK: Show/hide Infobar",
	"Up: Show some Stream Infos",
	"Down: Show Menu during Streaming",
	"Help: Show this",
	"Vol+: Volume Up",
	"Vol-: Volume Down",
	"Exit: Cancel playback and exit",
	"Red: Start skipping/seeking reverse",
	"Blue: Enter Settings/Start skipping/seeking forward / VolUp(Streambar)",
	"Green: Set Shutdown Mode / Play",
	"Yellow: Pause / VolDown(Streambar)",
	"1(4) <-> 3(6): Startoffset",
	"1-8: Seek +1-8 minutes ",
	"9: Activate Skip Mode/disabling SkipMode ",
	"0: Set Jump value to 1min.",
	"Audio: Choose the audio track (VLC 2 and newer)",
	"Text: Choose subtitles (VLC 2 and newer)",
};

// Collects each entry's text in list order, for comparing with the lines above.
std::vector<eString> shownLines(const eQUELTHelper &window)
{
	std::vector<eString> out;
	window.helpList->forEachEntry([&out](eListBoxEntryQUELT &e) { out.push_back(e.getText()); });
	return out;
}

TEST_F(WindowTest, TheHelpWindowListsTheKeysWithThePicture)
{
	host.writeFile(helpPicture, pngFile(16, 16));
	eQUELTHelper window;

	// The title, then the geometry: the list sits 5 pixels inside the 620x430 client area on every
	// side, so 5+610+5 = 620 and 5+420+5 = 430.
	EXPECT_EQ("Help", window.getText());
	EXPECT_EQ(eRect(60, 90, 620, 430), window.getAbsoluteClientRect());
	EXPECT_EQ(eRect(5, 5, 610, 420), eRect(window.helpList->getPosition(), window.helpList->getSize()));
	EXPECT_EQ(lines, shownLines(window));
	// Every entry must hold the very pointer the first one holds, so the entries share one pixmap.
	gPixmap *picture = window.helpList->getEntry(0)->getPixmap();
	ASSERT_NE(nullptr, picture);
	window.helpList->forEachEntry([picture](eListBoxEntryQUELT &e) { EXPECT_EQ(picture, e.getPixmap()); });
}

TEST_F(WindowTest, WithoutThePictureTheHelpWindowStillListsEveryLine)
{
	eQUELTHelper window;
	EXPECT_EQ(lines, shownLines(window));
	window.helpList->forEachEntry([](eListBoxEntryQUELT &e) { EXPECT_EQ(nullptr, e.getPixmap()); });
}

TEST_F(WindowTest, TheHelpWindowRunsUntilExit)
{
	host.writeFile(helpPicture, pngFile(16, 16));
	// The keys are queued on the host's loop before run starts; the two downs move in the list and
	// exit ends it, and an empty queue afterwards shows run took every key.
	KeyQueue keys(&host.loop());
	keys.push({RcKey::down, RcKey::down, RcKey::exit});
	eQUELTHelper::run();
	EXPECT_EQ(0u, keys.pending());
}
} // namespace
