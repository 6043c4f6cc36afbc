// The box's skin gives every text a size a television viewer can read from the
// sofa: no font below 16 pixels on the 720x576 screen, be it a named font or an
// element's own.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/testfiles.h"

TEST(BoxSkin, NoFontIsSmallerThanSixteenPixels)
{
	std::string skin = readSourceFile("box-root/share/tuxbox/enigma/skins/default.xml");
	ASSERT_FALSE(skin.empty());
	int fonts = 0;
	// <font name="..." family="..." size="N"/> and font="Family:N" on elements.
	const std::regex named(R"re(<font\b[^>]*\bsize="(\d+)")re"), inElement(R"re(\bfont="[^":]*:(\d+)")re");
	for (const std::regex *pattern : {&named, &inElement})
		for (std::sregex_iterator it(skin.begin(), skin.end(), *pattern), end; it != end; ++it, ++fonts)
			EXPECT_GE(std::stoi((*it)[1]), 16) << it->str();
	EXPECT_GT(fonts, 20) << "the skin's fonts were not found";
}
