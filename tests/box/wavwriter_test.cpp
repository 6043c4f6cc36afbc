// The box's sound file: the decoder's sound as 16-bit PCM WAV, whole after
// every piece, one format a file.

#include "box/wavwriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace
{
// Reads four bytes at at as a little-endian value, last byte highest. The bytes 18 00 00 00 give
// 24.
uint32_t read32(const std::string &s, size_t at)
{
	uint32_t v = 0;
	for (int i = 3; i >= 0; --i)
		v = (v << 8) | static_cast<unsigned char>(s[at + size_t(i)]);
	return v;
}

TEST(WavWriter, WritesTheSoundAsPcmInTheFormatOfItsFirstPiece)
{
	const std::string path =
		(std::filesystem::temp_directory_path() / ("quelt-wav-" + std::to_string(getpid()) + ".wav")).string();
	std::vector<int16_t> stereo48 = {1, -1, 2, -2, 3, -3};
	std::vector<int16_t> mono44 = {7, 7, 7};
	{
		WavWriter writer;
		std::string error;
		ASSERT_TRUE(writer.open(path, error)) << error;
		writer.write(AudioChunk{stereo48.data(), 3, 2, 48000});
		// Three pieces of three frames each. The mono piece differs from the first piece's format
		// and is dropped. The data is then 2 pieces × 3 frames × 2 channels × 2 bytes = 24.
		writer.write(AudioChunk{mono44.data(), 3, 1, 44100}); // another format: left out
		writer.write(AudioChunk{stereo48.data(), 3, 2, 48000});

		// Whole after every piece, before the writer closes.
		std::ifstream early(path, std::ios::binary);
		std::string text((std::istreambuf_iterator<char>(early)), std::istreambuf_iterator<char>());
		// The header is 44 bytes, and the data size at offset 40 already counts the 24 bytes while
		// the writer is still open.
		EXPECT_EQ(44u + 24u, text.size());
		EXPECT_EQ(24u, read32(text, 40));
	}
	std::ifstream in(path, std::ios::binary);
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::filesystem::remove(path);
	ASSERT_EQ(44u + 24u, text.size());
	EXPECT_EQ("RIFF", text.substr(0, 4));
	// The RIFF size is 36 plus the data size.
	EXPECT_EQ(36u + 24u, read32(text, 4));
	EXPECT_EQ("WAVEfmt ", text.substr(8, 8));
	// The channel count is the upper half of the 32-bit word read at 20.
	EXPECT_EQ(2u, read32(text, 20) >> 16) << "two channels";
	EXPECT_EQ(48000u, read32(text, 24));
	// Byte rate = 48000 × 2 channels × 2 bytes.
	EXPECT_EQ(48000u * 4, read32(text, 28));
	EXPECT_EQ("data", text.substr(36, 4));
	// The first 12 data bytes are the first piece, unchanged.
	EXPECT_EQ(0, std::memcmp(text.data() + 44, stereo48.data(), 12));

	WavWriter unwritable;
	std::string error;
	// Opening in a missing folder fails, and the error names the path.
	EXPECT_FALSE(unwritable.open("/nonexistent-folder/x.wav", error));
	EXPECT_NE(std::string::npos, error.find("/nonexistent-folder/x.wav"));
}
} // namespace
