#ifndef SUPPORT_TRACKMEDIA_H
#define SUPPORT_TRACKMEDIA_H

// Files whose tracks tell in the box's sound file and snapshots what VLC sent:
// each audio track a tone of its own, subtitles white on a black picture, a
// widescreen film white.

#include <filesystem>
#include <string>
#include <vector>

// The tones of the tracks, in Hz.
inline constexpr int englishTone = 440;
inline constexpr int germanTone = 1000;
inline constexpr int wideTone = 660;

// Makes in folder, with FFmpeg:
//   a-tracks.mkv    2 min of black, an English track (englishTone, first) and a
//                   German one (germanTone), with a-tracks.srt beside it (a
//                   line of white text every second)
//   b-wide.avi      10 s of white in square pixels at 1280x720 (16:9), wideTone
//   c-disabled.mp4  a minute of black with an English and a German track, the
//                   second of which an MP4 made by FFmpeg flags disabled
// False, with FFmpeg's words in error, when it fails.
bool makeTrackMedia(const std::filesystem::path &folder, std::string &error);

// The tones of a WAV file the box wrote (--sound-file), in the order heard:
// each stretch of at least minSeconds where one of tones sounds, a tone
// repeated only after another one came between.
std::vector<int> tonesHeard(const std::filesystem::path &wav, const std::vector<int> &tones, double minSeconds = 0.75);

#endif
