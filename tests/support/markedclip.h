#ifndef SUPPORT_MARKEDCLIP_H
#define SUPPORT_MARKEDCLIP_H

// Clips whose picture tells in a snapshot where in the input it was taken: a
// picture of FFmpeg's with a stretch of plain white, which stays white however
// coarsely VLC transcodes it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct MarkedClip
{
	// FFmpeg's source for the picture outside the white stretch ("testsrc2",
	// or "color=c=black" for black).
	std::string picture = "testsrc2";
	int width = 720;
	int height = 576;
	int seconds = 120;
	// The white stretch, in seconds of the clip: the second minute, from a
	// few seconds before it, since VLC starts an input at the key frame before
	// the start time it is given.
	int whiteFrom = 55;
	int whiteTo = 120;
};

// Makes the clip as an AVI as scripts/sample-media makes its AVIs (MPEG-4
// video at 25 frames a second, MP3 sound), with a key frame every second, so
// that an input started at a whole second starts there and not at a key frame
// before it. False, with FFmpeg's words in error, when it fails.
bool makeMarkedClip(const std::filesystem::path &file, const MarkedClip &clip, std::string &error);

// The share (0 to 1) of white pixels in the lower part of a snapshot's screen,
// below the message boxes and with the picture's edges left out; -1 when the
// file is no picture of the screen.
double whiteShare(const std::filesystem::path &png);
// The same for the rows top to bottom (exclusive) of the screen.
double whiteShareIn(const std::filesystem::path &png, int top, int bottom);
// Whether a snapshot shows the white stretch: nearly all of that part white.
bool showsWhite(const std::filesystem::path &png);

// A plain colour a picture may show, as 0xRRGGBB.
struct NamedColour
{
	std::string name;
	uint32_t rgb;
};
// The colour of palette that most pixels of the same part of a snapshot lie
// nearest to, however VLC's transcoding shifted them; empty when the file is
// no picture of the screen.
std::string nearestColour(const std::filesystem::path &png, const std::vector<NamedColour> &palette);

#endif
