/*
 * Checks loadPNG, which turns a PNG file into a gPixmap of 32-bit pixels in 0xAARRGGBB order. Each
 * picture is built as a PngImage, encoded with encodePng into a temporary directory and loaded
 * back. The parameterised test walks colour types, bit depths and interlacing. The other tests
 * cover palette transparency, receiver paths looked up under the host root, and broken or missing
 * files that must give null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/gpixmap.h"
#include "host/paths.h"
#include "support/pngfile.h"

namespace
{
// One temporary directory per test or fixture, removed with its contents on destruction.
class TempDir
{
public:
	TempDir()
	{
		std::string tmpl = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pixmap_test.XXXXXX";
		m_path = mkdtemp(tmpl.data());
	}
	~TempDir() { std::filesystem::remove_all(m_path); }
	const std::string &path() const { return m_path; }

private:
	std::string m_path;
};

using enum PngImage::ColourType;

// A picture as the file holds it, and the ARGB pixels the reader is to make of it.
struct PngFixture
{
	const char *what;
	PngImage image;
	std::vector<uint32_t> expected;
};

void PrintTo(const PngFixture &fixture, std::ostream *os)
{
	*os << fixture.what;
}

// Returns whether the stream is still good after the encoded bytes go out, so a failed write stops
// the test before loading.
bool writePng(const std::string &path, const PngImage &image)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << encodePng(image);
	return bool(out);
}

class PngColorTypeTest : public ::testing::TestWithParam<PngFixture>
{
protected:
	TempDir dir;
};

TEST_P(PngColorTypeTest, EveryColourTypeBecomesArgb)
{
	const PngFixture &fixture = GetParam();
	std::string file = dir.path() + "/picture.png";
	ASSERT_TRUE(writePng(file, fixture.image));
	// loadPNG gives an owned pointer or null; unique_ptr deletes the pixmap when the test ends.
	std::unique_ptr<gPixmap> pixmap(loadPNG(file.c_str()));
	ASSERT_NE(pixmap, nullptr);
	ASSERT_EQ(pixmap->width(), fixture.image.width);
	ASSERT_EQ(pixmap->height(), fixture.image.height);
	for (int i = 0; i < fixture.image.width * fixture.image.height; ++i)
		EXPECT_EQ(pixmap->pixels()[i], fixture.expected[i]) << std::hex << "pixel " << i;
	// source keeps the path exactly as it was passed to loadPNG.
	EXPECT_EQ(pixmap->source, file);
}

// RGBA bytes 10, 20, 30, 255 become 0xFF0A141E, and gray 200 with alpha 100 becomes 0x64C8C8C8.
// The 1-bit byte 0xA5 (10100101) is read from its top bit, with 1 as white. The 4-bit palette
// bytes 0x01, 0x20 hold indices 0, 1, 2, high nibble first. The 16-bit samples keep their high
// byte (0x8080 gives 0x80). Types without alpha come out opaque.
INSTANTIATE_TEST_SUITE_P(ColourTypes, PngColorTypeTest,
	::testing::Values(
		PngFixture{"rgba", {2, 1, Rgba, 8, {10, 20, 30, 255, 200, 100, 50, 128}, {}, {}, false}, {0xFF0A141E, 0x80C86432}},
		PngFixture{"gray alpha", {2, 1, GrayAlpha, 8, {200, 100, 7, 255}, {}, {}, false}, {0x64C8C8C8, 0xFF070707}},
		PngFixture{"rgb", {2, 2, Rgb, 8, {1, 2, 3, 4, 5, 6, 255, 0, 0, 0, 0, 255}, {}, {}, false},
			{0xFF010203, 0xFF040506, 0xFFFF0000, 0xFF0000FF}},
		PngFixture{"gray", {3, 1, Gray, 8, {0, 77, 255}, {}, {}, false}, {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}},
		PngFixture{"gray 1 bit", {8, 1, Gray, 1, {0xA5}, {}, {}, false},
			{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
		PngFixture{"palette 4 bit", {3, 1, Palette, 4, {0x01, 0x20}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {}, false},
			{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
		PngFixture{"rgb 16 bit", {1, 1, Rgb, 16, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}, {}, {}, false}, {0xFFFF0080}},
		PngFixture{"interlaced", {3, 3, Gray, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, true},
			{0xFF000000, 0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404, 0xFF050505, 0xFF060606, 0xFF070707, 0xFF080808}}));

TEST(LoadPngTest, TransparencyIsKept)
{
	TempDir dir;
	std::string file = dir.path() + "/logo.png";
	// A palette picture with a transparent entry, as logos are drawn with an alpha test.
	PngImage picture{2, 1, Palette, 8, {0, 1}, {{9, 9, 9}, {250, 250, 250}}, {0}, false};
	ASSERT_TRUE(writePng(file, picture));
	std::unique_ptr<gPixmap> pixmap(loadPNG(file.c_str()));
	ASSERT_NE(pixmap, nullptr);
	EXPECT_EQ(pixmap->at(0, 0) >> 24, 0u);
	EXPECT_EQ(pixmap->at(1, 0), 0xFFFAFAFAu);
}

TEST(LoadPngTest, ReceiverPathsAreLookedUpUnderTheBoxRoot)
{
	TempDir root;
	std::filesystem::create_directories(root.path() + "/var/tuxbox/config/enigma/pictures/quelt");
	PngImage picture{1, 1, Gray, 8, {128}, {}, {}, false};
	ASSERT_TRUE(writePng(root.path() + "/var/tuxbox/config/enigma/pictures/quelt/quelt.png", picture));
	TempDir elsewhere;
	ASSERT_TRUE(writePng(elsewhere.path() + "/plain.png", picture));

	// While the root is set, a receiver path starting /var/tuxbox is looked up under the temporary
	// directory.
	hostpaths::setRoot(root.path());
	std::unique_ptr<gPixmap> mapped(loadPNG("/var/tuxbox/config/enigma/pictures/quelt/quelt.png"));
	// An absolute path that is not under the root is still found as given.
	std::unique_ptr<gPixmap> asGiven(loadPNG((elsewhere.path() + "/plain.png").c_str()));
	std::unique_ptr<gPixmap> missing(loadPNG("/var/tuxbox/config/enigma/pictures/quelt/none.png"));
	// Reset before any ASSERT can return early, so a failure does not leave later tests with the
	// temporary root.
	hostpaths::setRoot("/");

	ASSERT_NE(mapped, nullptr);
	// source keeps the receiver path as it was asked for, not the location it was found at.
	EXPECT_EQ(mapped->source, "/var/tuxbox/config/enigma/pictures/quelt/quelt.png");
	// Gray 128 is 0x80 in each colour channel, fully opaque.
	EXPECT_EQ(mapped->at(0, 0), 0xFF808080u);
	EXPECT_NE(asGiven, nullptr);
	EXPECT_EQ(missing, nullptr);
}

TEST(LoadPngTest, BrokenFilesGiveNull)
{
	TempDir dir;
	std::string good = dir.path() + "/good.png";
	// A 64x64 RGB picture whose bytes follow i * 37 gives a file over 100 bytes. Half of it is
	// then well past the first 8 bytes that the header-only case keeps.
	std::vector<uint8_t> rows(64 * 64 * 3);
	for (size_t i = 0; i < rows.size(); ++i)
		rows[i] = uint8_t(i * 37);
	ASSERT_TRUE(writePng(good, PngImage{64, 64, Rgb, 8, rows, {}, {}, false}));
	std::ifstream in(good, std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(bytes.size(), 100u);

	std::string flipped = bytes;
	// XOR with 0x55 always changes the byte, since 0x55 is not zero.
	flipped[bytes.size() / 2] ^= 0x55;
	const std::vector<std::pair<std::string, std::string>> files = {
		{"truncated", bytes.substr(0, bytes.size() / 2)},
		{"header only", bytes.substr(0, 8)},
		{"damaged data", flipped},
		{"empty", ""},
		{"text", "<html>not a picture</html>"},
	};
	for (const auto &[what, content] : files)
	{
		std::string path = dir.path() + "/broken.png";
		// Each case overwrites the same file before loading it.
		std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
		EXPECT_EQ(std::unique_ptr<gPixmap>(loadPNG(path.c_str())), nullptr) << what;
	}
	EXPECT_EQ(loadPNG((dir.path() + "/missing.png").c_str()), nullptr);
	EXPECT_EQ(loadPNG(""), nullptr);
	// An empty or null path also gives null.
	EXPECT_EQ(loadPNG(nullptr), nullptr);
}
} // namespace
