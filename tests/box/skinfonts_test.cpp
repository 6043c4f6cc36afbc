// The box's skin gives every text a size a television viewer can read from the
// sofa: no font below 16 pixels on the 720x576 screen, be it a named font or an
// element's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/testfiles.h"

namespace
{
// The pixel sizes the skin gives: size="N" of every <font> element, and the N
// of every font="Family:N" attribute.
std::vector<std::pair<int, std::string>> fontSizes(const std::string &skin)
{
	std::vector<std::pair<int, std::string>> sizes;
	for (size_t at = skin.find("<font "); at != std::string::npos; at = skin.find("<font ", at + 1))
	{
		size_t end = skin.find('>', at);
		size_t size = skin.find(" size=\"", at);
		if (size < end)
			sizes.emplace_back(std::atoi(skin.c_str() + size + 7), skin.substr(at, end - at + 1));
	}
	for (size_t at = skin.find(" font=\""); at != std::string::npos; at = skin.find(" font=\"", at + 1))
	{
		size_t end = skin.find('"', at + 7);
		size_t colon = skin.find(':', at + 7);
		if (colon < end)
			sizes.emplace_back(std::atoi(skin.c_str() + colon + 1), skin.substr(at + 1, end - at));
	}
	return sizes;
}
} // namespace

TEST(BoxSkin, NoFontIsSmallerThanSixteenPixels)
{
	std::string skin = readSourceFile("box-root/share/tuxbox/enigma/skins/default.xml");
	ASSERT_FALSE(skin.empty());
	std::vector<std::pair<int, std::string>> sizes = fontSizes(skin);
	EXPECT_GT(sizes.size(), 20u) << "the skin's fonts were not found";
	for (const auto &[pixels, where] : sizes)
		EXPECT_GE(pixels, 16) << where;
}
