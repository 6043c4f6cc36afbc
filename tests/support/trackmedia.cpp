/*
 * Makes test media with the ffmpeg command-line tool and analyses a WAV recording for the tones it
 * contains. makeTrackMedia builds ffmpeg argument lists from lavfi sources, plain colour video and
 * sine tones, joined with the local operator+, and writes an .srt file beside the first film.
 * tonesHeard reads 16-bit PCM behind a 44-byte header and estimates a frequency for each quarter
 * second from zero crossings. It reports each tone that holds for long enough.
 */
#include "support/trackmedia.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/process.h"

namespace fs = std::filesystem;

namespace
{
bool ffmpeg(const std::vector<std::string> &arguments, const fs::path &file, std::string &error)
{
	// A file that already exists is used as it is, so a kept media folder is made only once.
	if (fs::exists(file))
		return true;
	std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	argv.push_back(file.string());
	ProcessResult made = runProcess(argv, 600);
	// Success needs both a zero exit status and the output file on disk; otherwise error carries
	// ffmpeg's output.
	if (made.exitStatus == 0 && fs::exists(file))
		return true;
	error = "ffmpeg could not make " + file.string() + ": " + made.output;
	return false;
}

std::vector<std::string> tone(int hz, int seconds)
{
	// One sine input at 48 kHz, lasting the given number of seconds.
	return {"-f", "lavfi", "-i",
		"sine=frequency=" + std::to_string(hz) + ":sample_rate=48000:duration=" + std::to_string(seconds)};
}

std::string eTwo(int n)
{
	// Pads to two digits: 7 gives "07", 42 stays "42".
	return (n < 10 ? "0" : "") + std::to_string(n);
}

// a comes in by value, so the right-hand list is appended to a copy and neither operand changes.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}
} // namespace

bool makeTrackMedia(const fs::path &folder, std::string &error)
{
	fs::create_directories(folder);
	const std::vector<std::string> black = {"-f", "lavfi", "-i", "color=c=black:size=720x576:rate=25:duration=120"};
	auto twoTracks = [](const char *audioCodec) {
		// Maps input 0 as video and inputs 1 and 2 as two audio tracks. The first audio track is
		// tagged eng and the second ger, in the order the tones are passed.
		return std::vector<std::string>{"-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-q:v", "8", "-c:a",
			audioCodec, "-b:a", "64k", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=ger"};
	};
	if (!ffmpeg(black + tone(englishTone, 120) + tone(germanTone, 120) + twoTracks("libmp3lame"),
			folder / "a-tracks.mkv", error))
		return false;
	// A line every second, as films have them: VLC may load the file a
	// moment into the film and then shows only lines that begin after that.
	std::ofstream srt(folder / "a-tracks.srt");
	// Cue numbers start at 1. Second 61, for example, gives cue 62, "00:01:01,000 -->
	// 00:01:02,000".
	for (int second = 0; second < 120; ++second)
		srt << second + 1 << "\n00:" << eTwo(second / 60) << ":" << eTwo(second % 60) << ",000 --> 00:"
			<< eTwo((second + 1) / 60) << ":" << eTwo((second + 1) % 60) << ",000\nSUBTITLE SUBTITLE\n\n";
	srt.close();
	if (!ffmpeg(std::vector<std::string>{"-f", "lavfi", "-i", "color=c=white:size=1280x720:rate=25:duration=10"} +
				tone(wideTone, 10) + std::vector<std::string>{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"},
			folder / "b-wide.avi", error))
		return false;
	const std::vector<std::string> shortBlack = {"-f", "lavfi", "-i", "color=c=black:size=720x576:rate=25:duration=60"};
	return ffmpeg(shortBlack + tone(englishTone, 60) + tone(germanTone, 60) + twoTracks("aac"),
		folder / "c-disabled.mp4", error);
}

std::vector<int> tonesHeard(const fs::path &wav, const std::vector<int> &tones, double minSeconds)
{
	std::ifstream in(wav, std::ios::binary);
	std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Assumes the canonical 44-byte WAV header. Channels are at byte 22, the rate at byte 24, and
	// samples start at byte 44. A shorter file gives no tones.
	if (data.size() < 44)
		return {};
	auto read = [&](size_t at, int bytes) {
		uint32_t v = 0;
		// Little-endian: the bytes 0x80 0xBB 0x00 0x00 read as 48000.
		for (int i = bytes - 1; i >= 0; --i)
			v = (v << 8) | static_cast<unsigned char>(data[at + size_t(i)]);
		return v;
	};
	const int channels = int(read(22, 2));
	const int rate = int(read(24, 4));
	if (channels <= 0 || rate <= 0)
		return {};
	// Frames of 16-bit samples; sample reads only the first channel of each frame.
	const size_t frames = (data.size() - 44) / (2 * size_t(channels));
	auto sample = [&](size_t frame) {
		return int16_t(read(44 + frame * 2 * size_t(channels), 2));
	};
	// A quarter of a second at a time: the tone nearest the rate of zero
	// crossings, within a tenth of it; anything else counts as none.
	const size_t window = size_t(rate) / 4;
	std::vector<int> heard;
	int current = 0, run = 0;
	// The number of consecutive windows a tone must fill: 0.75 s gives 3, and any value gives at
	// least 1.
	const int needed = std::max(1, int(std::lround(minSeconds * 4)));
	for (size_t start = 0; start + window <= frames; start += window)
	{
		int crossings = 0;
		for (size_t f = start + 1; f < start + window; ++f)
			if ((sample(f - 1) < 0) != (sample(f) < 0))
				++crossings;
		// A sine crosses zero twice per cycle, and a window is a quarter second, so crossings × 4
		// ÷ 2 gives Hz. About 220 crossings mean 440 Hz.
		double hz = crossings * 2.0;
		int tone = 0;
		// Accepts within 10 % on either side, so 1000 matches 901 to 1099. When several tones
		// match, the last one in tones wins.
		for (int t : tones)
			if (std::abs(hz - t) < t * 0.1)
				tone = t;
		// Silence counts as tone 0 and breaks a run. A tone is recorded once, when its run reaches
		// needed. The same tone is not recorded twice in a row even across silence. So 440,
		// silence, 440 gives [440].
		run = tone == current ? run + 1 : 1;
		current = tone;
		if (tone != 0 && run == needed && (heard.empty() || heard.back() != tone))
			heard.push_back(tone);
	}
	return heard;
}
