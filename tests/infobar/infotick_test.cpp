// The infobar while it is up: the scrolling title, the logo's repaints and the clock.

#include <gtest/gtest.h>

#include <vector>

#include "support/infobarfixture.h"
#include "support/mainwindowfixture.h"
#include "support/pngfile.h"

namespace
{
using namespace infobartest;

// What the title shows on one tick: the last width bytes of the name, or of the
// name behind five blanks.
struct Shown
{
	bool padded;
	size_t width;
};

// The 26-byte name is one byte longer than the longest name that stays put, so it is the shortest
// name that scrolls.
TEST_F(InfobarTest, ANameOf26BytesScrollsOutAndBackInTicks)
{
	loadFile = "abcdefghijklmnopqrstuvwxyz";
	// The padded name has 31 bytes, so the widths of 27 to 30 taken below show four down to one of
	// its five blanks before the full name.
	const eString padded = "     " + loadFile;
	// One scroll cycle is 16 ticks: six ticks shrinking from 26 to 21 bytes, then ten ticks on the
	// padded name growing from 21 to 30, after which tick 17 starts again at the full name.
	const std::vector<Shown> ticks = {
		{false, 26}, {false, 25}, {false, 24}, {false, 23}, {false, 22}, {false, 21}, // out to the last 21
		{true, 21}, {true, 22}, {true, 23}, {true, 24}, {true, 25}, {true, 26}, {true, 27}, {true, 28},
		{true, 29}, {true, 30}, // back, up to four blanks before the name
		{false, 26}, {false, 25}, // and over again
	};
	auto infobar = openInfobar();
	// Before the first tick the title holds the whole name.
	ASSERT_EQ(loadFile, text(*infobar, "e_now_title"));

	for (size_t tick = 0; tick < ticks.size(); ++tick)
	{
		infobar->actualize_EinNow();
		// For example, tick 12 takes the last 26 bytes of the padded name, which is the bare name,
		// and tick 16 takes 30 bytes, four blanks followed by all 26 letters.
		eString expected = (ticks[tick].padded ? padded : loadFile).right(ticks[tick].width);
		EXPECT_EQ(expected, text(*infobar, "e_now_title")) << "tick " << tick + 1;
		// The LCD must show the same slice as the title on every tick.
		EXPECT_EQ(expected, lcdText()) << "tick " << tick + 1;
	}
}

TEST_F(InfobarTest, NamesOf25BytesOrFewerStay)
{
	// The cases are 25 bytes (the limit), a short name and the empty name.
	for (const char *name : {"abcdefghijklmnopqrstuvwxy", "short.avi", ""})
	{
		loadFile = name;
		auto infobar = openInfobar();
		// Twenty ticks cover more than one full 16-tick cycle of a scrolling name.
		for (int tick = 0; tick < 20; ++tick)
			infobar->actualize_EinNow();
		EXPECT_EQ(loadFile, text(*infobar, "e_now_title"));
		EXPECT_EQ(loadFile, lcdText());
	}
}

TEST_F(InfobarTest, TheLogoShowsAndIsRepaintedOnTheFirstThreeTicks)
{
	host.writeFile("/var/tuxbox/config/enigma/pictures/quelt/quelt.png", pngFile(48, 32));
	hasPicon = true;
	posx = 100;
	posy = 50;
	auto infobar = openInfobar();
	const eLabel &logo = infobar->logo();
	ASSERT_TRUE(logo.isVisibleOnScreen());
	// The logo sits two pixels above posy (50 gives 48), and its size is taken from the 48x32
	// picture.
	EXPECT_EQ(eRect(100, 48, 48, 32), logo.getAbsoluteRect());

	int repaints = 0;
	// The hook counts repaints of the logo widget only; repaints of other widgets are ignored.
	eWidget::setRepaintHook([&repaints, &logo](eWidget *w) {
		if (w == &logo)
			++repaints;
	});
	for (int tick = 0; tick < 6; ++tick)
		infobar->actualize_EinNow();
	// The hook is removed before the lambda's captured locals go out of scope.
	eWidget::setRepaintHook(nullptr);

	// Of six ticks, only the first three repaint the logo.
	EXPECT_EQ(3, repaints);
}

TEST_F(InfobarTest, TheClockAlternatesItsSeparatorsOnSkinsWithSeconds)
{
	for (bool seconds : {true, false})
	{
		// Each run sets f_support and opens a fresh infobar; only the true run expects the
		// separators to alternate.
		f_support = seconds;
		auto infobar = openInfobar();
		eString hoursAndMinutes = text(*infobar, "time");
		std::vector<char> separators;
		for (int second = 0; second < 4; ++second)
		{
			infobar->updateTime();
			eString clock = text(*infobar, "fulltime");
			// The full clock has eight characters, with its two separators at indexes 2 and 5, and
			// both separators must be the same character.
			ASSERT_EQ(8u, clock.size());
			EXPECT_EQ(clock[2], clock[5]);
			separators.push_back(clock[2]);
		}
		if (seconds)
			EXPECT_EQ((std::vector<char>{'.', ':', '.', ':'}), separators);
		else
			EXPECT_EQ((std::vector<char>{'.', '.', '.', '.'}), separators);
		// updateTime must leave the hours-and-minutes field as it was before the four updates.
		EXPECT_EQ(hoursAndMinutes, text(*infobar, "time"));
	}
}
} // namespace
