/*
 * Builds PNG files byte by byte. scanlines packs the image's pixels into rows behind filter bytes,
 * in Adam7 pass order when the image is interlaced. zlibStored wraps those rows in uncompressed
 * deflate blocks. encodePng then frames the header, the optional palette and transparency, the
 * data and the end as chunks, and crc32 closes each chunk. pngFile is a shortcut for a picture of
 * one opaque RGBA colour.
 */
#include "support/pngfile.h"

#include <algorithm>

namespace
{
// Bitwise CRC-32 with the reflected polynomial that PNG uses, one bit at a time and with no table.
// The mask is all ones when the low bit is set and zero when it is not.
uint32_t crc32(const std::string &data)
{
	uint32_t crc = 0xFFFFFFFF;
	for (unsigned char c : data)
	{
		crc ^= c;
		for (int k = 0; k < 8; ++k)
			crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
	}
	return ~crc;
}

void put32(std::string &out, uint32_t v)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		out += char((v >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length.
void chunk(std::string &png, const char *type, const std::string &data)
{
	put32(png, uint32_t(data.size()));
	std::string body = std::string(type, 4) + data;
	png += body;
	put32(png, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string &raw)
{
	// After the zlib header, each block is a final-flag byte, its length little-endian, that
	// length's ones' complement, then the bytes. For example, 70000 bytes give a block of 65535
	// with flag 0 and a block of 4465 with flag 1. Because of the do-while, an empty input still
	// yields one empty final block.
	std::string out("\x78\x01", 2);
	size_t pos = 0;
	do
	{
		size_t n = std::min<size_t>(65535, raw.size() - pos);
		out += char(pos + n == raw.size() ? 1 : 0);
		out += char(n & 0xFF);
		out += char(n >> 8);
		out += char(~n & 0xFF);
		out += char((~n >> 8) & 0xFF);
		out += raw.substr(pos, n);
		pos += n;
	} while (pos < raw.size());
	// The Adler-32 checksum of the raw bytes, written big-endian after the last block.
	uint32_t a = 1, b = 0;
	for (unsigned char c : raw)
	{
		a = (a + c) % 65521;
		b = (b + a) % 65521;
	}
	put32(out, (b << 16) | a);
	return out;
}

int channels(uint8_t colourType)
{
	// Gray and Palette carry one sample per pixel.
	return colourType == PngImage::Rgb ? 3
		: colourType == PngImage::GrayAlpha ? 2
		: colourType == PngImage::Rgba ? 4
										 : 1;
}

// The scanlines as stored: each row behind a filter byte of 0, and for an
// interlaced picture the seven Adam7 passes one after the other.
std::string scanlines(const PngImage &image)
{
	const int bits = channels(image.colourType) * image.bitDepth;
	const size_t rowBytes = (size_t(image.width) * bits + 7) / 8;
	auto sample = [&](int x, int y) { // the bits of one pixel, right-aligned
		uint64_t v = 0;
		for (int i = 0; i < bits; ++i)
		{
			size_t bit = size_t(x) * bits + i;
			v = (v << 1) | ((image.rows[y * rowBytes + bit / 8] >> (7 - bit % 8)) & 1);
		}
		return v;
	};
	struct Pass
	{
		int x0, y0, dx, dy;
	};
	std::vector<Pass> passes = {{0, 0, 1, 1}};
	if (image.interlaced)
		passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
	std::string out;
	for (const Pass &p : passes)
	{
		// A pass with no pixels in the picture gets no rows, and so no filter bytes. A 3x3
		// picture, for example, skips the pass starting at column 4 and the one starting at row 4.
		if (p.x0 >= image.width || p.y0 >= image.height)
			continue;
		for (int y = p.y0; y < image.height; y += p.dy)
		{
			out += '\0';
			std::string row;
			uint32_t acc = 0;
			int used = 0;
			for (int x = p.x0; x < image.width; x += p.dx)
			{
				// Samples go in most significant bit first. A row of three 1-bit gray pixels fills
				// three bits, and the last byte is shifted left so that its padding is zeros.
				for (int i = bits - 1; i >= 0; --i)
				{
					acc = (acc << 1) | uint32_t((sample(x, y) >> i) & 1);
					if (++used == 8)
					{
						row += char(acc);
						acc = 0;
						used = 0;
					}
				}
			}
			if (used)
				row += char(acc << (8 - used));
			out += row;
		}
	}
	return out;
}
} // namespace

std::string encodePng(const PngImage &image)
{
	std::string png("\x89PNG\r\n\x1a\n", 8);
	std::string header;
	put32(header, uint32_t(image.width));
	put32(header, uint32_t(image.height));
	header += char(image.bitDepth);
	header += char(image.colourType);
	header += std::string("\0\0", 2);
	header += char(image.interlaced ? 1 : 0);
	chunk(png, "IHDR", header);
	if (!image.palette.empty())
	{
		std::string plte;
		for (const PngImage::Rgb8 &c : image.palette)
			plte += {char(c.r), char(c.g), char(c.b)};
		chunk(png, "PLTE", plte);
	}
	if (!image.transparency.empty())
		chunk(png, "tRNS", std::string(image.transparency.begin(), image.transparency.end()));
	chunk(png, "IDAT", zlibStored(scanlines(image)));
	chunk(png, "IEND", "");
	return png;
}

std::string pngFile(int width, int height, uint32_t rgb)
{
	PngImage image;
	image.width = width;
	image.height = height;
	image.colourType = PngImage::Rgba;
	for (int i = 0; i < width * height; ++i)
		image.rows.insert(image.rows.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0xFF});
	return encodePng(image);
}
