#ifndef SUPPORT_PNGFILE_H
#define SUPPORT_PNGFILE_H

// PNG files encoded here by hand rather than with libpng, so that the picture
// reader is checked against the file format itself and not against its own
// library: stored (uncompressed) deflate blocks, every row unfiltered.

#include <cstdint>
#include <string>
#include <vector>

struct PngImage
{
	// The colour types of the format.
	enum ColourType : uint8_t
	{
		Gray = 0,
		Rgb = 2,
		Palette = 3,
		GrayAlpha = 4,
		Rgba = 6,
	};
	struct Rgb8
	{
		uint8_t r, g, b;
	};

	int width = 0, height = 0;
	uint8_t colourType = Rgba;
	uint8_t bitDepth = 8;
	// The pixels in the file's own layout: all rows, each (width * channels *
	// bitDepth + 7) / 8 bytes, samples packed as the format stores them.
	std::vector<uint8_t> rows;
	std::vector<Rgb8> palette;
	std::vector<uint8_t> transparency; // the tRNS chunk, empty for none
	bool interlaced = false;           // Adam7
};

// The bytes of a PNG file of the image.
std::string encodePng(const PngImage &image);

// A PNG file of width x height pixels of one opaque colour (0xRRGGBB).
std::string pngFile(int width, int height, uint32_t rgb = 0x3080C0);

#endif
