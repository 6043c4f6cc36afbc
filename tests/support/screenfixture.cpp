/*
 * Pixel helpers for the screen tests. Surface wraps a Cairo ARGB32 image and reads pixels back
 * unpremultiplied. inkIn and inkColumns look for pixels more than 24 per channel away from a
 * background, using near for that test. picture loads a PNG from the staged box root.
 * expectMatchesReference counts the pixels that differ from a committed PNG, or writes that PNG
 * when asked.
 */
#include "support/screenfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "box/compositor.h"
#include "box/pngsnapshot.h"
#include "host/gpixmap.h"
#include "support/testfiles.h"

namespace fs = std::filesystem;

namespace ScreenTest
{
Surface::Surface(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))
{
}

Surface::~Surface()
{
	cairo_surface_destroy(surface);
}

uint32_t Surface::at(int x, int y) const
{
	// Flushes so that pending drawing lands in the data before it is read; rows are stride bytes
	// apart.
	cairo_surface_flush(surface);
	const unsigned char *data = cairo_image_surface_get_data(surface);
	uint32_t p = reinterpret_cast<const uint32_t *>(data + size_t(y) * cairo_image_surface_get_stride(surface))[x];
	uint32_t a = p >> 24;
	if (a == 0 || a == 255)
		return p;
	// Undoes premultiplication with rounding, clamped to 255. Alpha 128 with a stored 64 gives
	// (64*255+64)/128 = 128. Alpha 0 and alpha 255 need no change.
	auto back = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
	return (a << 24) | (back((p >> 16) & 0xff) << 16) | (back((p >> 8) & 0xff) << 8) | back(p & 0xff);
}

void Surface::fill(uint32_t rgb)
{
	cairo_t *cr = cairo_create(surface);
	cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
	cairo_paint(cr);
	cairo_destroy(cr);
}

bool inkIn(const Surface &s, const eRect &area, uint32_t colour)
{
	return inkColumns(s, area, colour).first >= 0;
}

bool inkIn(const ScreenFrame &f, const eRect &area, uint32_t colour)
{
	for (int y = area.y; y < area.bottom(); ++y)
		for (int x = area.x; x < area.right(); ++x)
			if (!near(f.at(x, y), colour, 24))
				return true;
	return false;
}

std::pair<int, int> inkColumns(const Surface &s, const eRect &area, uint32_t colour)
{
	int first = -1, last = -1;
	// Scans column by column and leaves each column at its first differing pixel, since one is
	// enough to mark it.
	for (int x = area.x; x < area.right(); ++x)
		for (int y = area.y; y < area.bottom(); ++y)
			if (!near(s.at(x, y), colour, 24))
			{
				if (first < 0)
					first = x;
				last = x;
				break;
			}
	return {first, last};
}

bool near(uint32_t a, uint32_t b, int tolerance)
{
	// All four bytes count, alpha included.
	for (int shift = 0; shift < 32; shift += 8)
		if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
			return false;
	return true;
}

std::unique_ptr<gPixmap> picture(const std::string &receiverPath)
{
	// The path is joined as text, so receiverPath carries its own leading slash. A missing picture
	// fails the test but still returns null, which the caller has to check.
	std::string path = stagedBoxRoot().string() + receiverPath;
	std::unique_ptr<gPixmap> p(loadPNG(path.c_str()));
	EXPECT_TRUE(p) << "no picture " << path << " (is the box root staged?)";
	return p;
}

void expectMatchesReference(const ScreenFrame &frame, const std::string &name)
{
	fs::path reference = testSourceDir() / "tests/box/reference" / (name + ".png");
	std::string error;
	const char *update = std::getenv("QUELT_UPDATE_REFERENCES");
	// Only the exact value 1 writes the reference. The ASSERT returns early when the write fails.
	if (update && std::string(update) == "1")
	{
		fs::create_directories(reference.parent_path());
		ASSERT_TRUE(writePngSnapshot(reference.string(), frame, error)) << error;
		return;
	}
	std::unique_ptr<gPixmap> expected(loadPNG(reference.string().c_str()));
	ASSERT_TRUE(expected) << "no reference picture " << reference << "; make one with QUELT_UPDATE_REFERENCES=1";
	ASSERT_EQ(expected->width(), frame.width);
	ASSERT_EQ(expected->height(), frame.height);
	int differing = 0;
	for (int y = 0; y < frame.height; ++y)
		for (int x = 0; x < frame.width; ++x)
			if (!near(expected->at(x, y) | 0xff000000u, frame.at(x, y) | 0xff000000u, 40))
				++differing;
	// A 720 by 576 frame allows 414720 / 200 = 2073 differing pixels.
	int allowed = frame.width * frame.height / 200;
	if (differing > allowed)
	{
		fs::path actual = fs::temp_directory_path() / ("quelt-" + name + "-actual.png");
		// A failure to write the actual picture is ignored; the mismatch is reported either way.
		writePngSnapshot(actual.string(), frame, error);
		ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference << " (at most " << allowed
			      << " may); the screen as drawn is in " << actual;
	}
}
} // namespace ScreenTest
