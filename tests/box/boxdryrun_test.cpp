// The box's decoder running dry in the middle of a film, as a person sees it: VLC
// sends the film at its steady rate, falls silent for three seconds and goes on.
// The plug-in's buffer runs empty, the picture stands still, and then the film
// plays on to its end; the box says once how long its decoder waited.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/boxsandbox.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

namespace
{
// The recorded clip with packets of the null PID after each of its packets: the
// same pictures in twelve times the bytes. The smallest pre-buffer then holds
// about half a second of the film, so a pause of the sender reaches the decoder;
// at the clip's own rate it would hold seven seconds and hide a three-second pause.
constexpr int paddingFactor = 12;
// The clip lasts 2.44 s by its stamps and holds 61 pictures.
constexpr double clipSeconds = 2.44;
constexpr unsigned long long clipPictures = 61;
constexpr int copies = 4;
constexpr int pauseMs = 3000;

eString paddedClip(const std::string &clip)
{
	const eString null = tsPacket(0x1FFF);
	eString out;
	out.reserve(clip.size() * paddingFactor);
	for (size_t at = 0; at + tsPacketSize <= clip.size(); at += tsPacketSize)
	{
		out.append(clip.data() + at, tsPacketSize);
		for (int i = 1; i < paddingFactor; ++i)
			out += null;
	}
	return out;
}

// The lines of the output that hold text.
std::vector<std::string> linesWith(const std::string &output, const std::string &text)
{
	std::vector<std::string> lines;
	for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
	{
		size_t begin = output.rfind('\n', at);
		begin = begin == std::string::npos ? 0 : begin + 1;
		lines.push_back(output.substr(begin, output.find('\n', at) - begin));
	}
	return lines;
}

TEST(BoxDryRun, ASenderThatPausesMidFilmIsOneDryRunAndTheFilmPlaysOn)
{
	BoxSandbox box("boxdryrun");
	std::string error;
	ASSERT_TRUE(box.create(error)) << error;
	std::string clip = recordedStream();
	ASSERT_GT(clip.size(), 100000u);
	const eString padded = paddedClip(clip);
	eString film;
	for (int i = 0; i < copies; ++i)
		film += padded;

	VlcDouble vlc;
	box.writeSettings(BoxSettings::forDouble(vlc));
	vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
										{"file", "a.mpg", "/media/films/a.mpg", 700}}));
	vlc.setStreamData(film);
	// A little faster than the decoder plays (it goes from a copy's last picture
	// straight on to the next copy's first), so the buffer never runs low before
	// the pause; the surplus waits in the socket, a few tenths of a second of it.
	vlc.setStreamRate(long(double(padded.size()) / clipSeconds * 1.08));
	vlc.setStreamPause(padded.size() * copies / 2, pauseMs);

	// The product's stall times (10 s) stay far above the pause, which the plug-in
	// must not take for the end of the stream; the end comes when VLC closes it.
	ProcessResult r = box.run("wait 1500\n"
							  "down\n"
							  "ok            # a.mpg plays\n"
							  "await 60000 [box] video: first picture\n"
							  "await 60000 [quelt]: end of stream\n"
							  "quit\n",
		120, EngineWaits::product);
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(film.size(), vlc.streamBytesSent());
	EXPECT_EQ(1u, vlc.connections(VlcDouble::Port::stream));

	std::vector<std::string> dry = linesWith(r.output, "[box] decoder: ran dry for ");
	ASSERT_EQ(1u, dry.size()) << r.output;
	long ms = std::strtol(dry[0].c_str() + dry[0].find(" for ") + 5, nullptr, 10);
	EXPECT_EQ(dry[0].substr(dry[0].find("[box]")), "[box] decoder: ran dry for " + std::to_string(ms) + " ms");
	// The buffer covers under a second of the pause; what is left is the wait.
	EXPECT_GE(ms, 1000) << dry[0];

	// Seen while the film played: after its first picture and before its end.
	size_t first = r.output.find("[box] video: first picture");
	size_t ranDry = r.output.find("[box] decoder: ran dry for ");
	size_t end = r.output.find("[quelt]: end of stream");
	ASSERT_NE(end, std::string::npos) << r.output;
	EXPECT_LT(first, ranDry);
	EXPECT_LT(ranDry, end) << "the plug-in took the pause for the end of the stream";

	// Half the film comes after the pause: more than the pictures before it, and
	// a copy of the clip more, reached the screen.
	std::vector<std::string> counts = linesWith(r.output, " video frames");
	EXPECT_GT(decodedVideoFrames(r.output), clipPictures * (copies / 2 + 1)) << (counts.empty() ? r.output : counts.back());
}
} // namespace
