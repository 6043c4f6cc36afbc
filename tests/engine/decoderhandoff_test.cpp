// The engine and the box's decoder together: a real transport stream from the
// VLC double, through reception and feeder, into the decoder behind /dev/pvr.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box/boxdecoder.h"
#include "host/decoder.h"
#include "support/enginefixture.h"
#include "support/process.h"
#include "support/testfiles.h"

namespace
{
// Three seconds of MPEG-2 video and MPEG audio on PIDs 100 and 101, as VLC's
// transcoder sends them; empty when ffmpeg cannot make it.
eString encodeStream(const std::string &file)
{
	std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
		"testsrc=size=352x288:rate=25", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "3",
		"-c:v", "mpeg2video", "-b:v", "2M", "-c:a", "mp2", "-f", "mpegts", "-mpegts_start_pid", "100", "-muxrate",
		"4000000", file};
	// Bounded below the fixture's watchdog, so a hung ffmpeg fails this test alone.
	if (runProcess(args, 100).exitStatus != 0)
		return eString();
	return eString(readWholeFile(file));
}

using BoxPlaybackTest = EngineFixture;

TEST_F(BoxPlaybackTest, TheDecoderPlaysTheStreamTheEngineFound)
{
	eString stream = encodeStream(std::string(host.root().c_str()) + "/stream.ts");
	if (stream.empty())
		GTEST_SKIP() << "ffmpeg cannot make the stream";
	EngineTimings timings = testTimings();
	// Time for the decoder to take the rest before the end of the stream flushes it.
	timings.playOutMs = 1000;
	setEngineTimings(timings);

	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start()) << decoder.error();
	Decoder::setBackend(&decoder);
	vlc.setStreamData(stream);

	engine->control("start2", "Movie%2eavi", 0);
	EXPECT_EQ(engine->status.load(), STATUS_STARTED);
	EXPECT_EQ(decoder.parameters().vpid, 100);
	EXPECT_EQ(decoder.parameters().apid, 101);
	EXPECT_EQ(decoder.parameters().audio_type, 0);

	EXPECT_TRUE(waitForStatus(STATUS_IDLE));
	expectCollected();
	EXPECT_GT(decoder.videoFrames(), 0u);
	EXPECT_GT(decoder.audioFrames(), 0u);
	// Everything but the bytes dropped with the answer head reached the decoder.
	EXPECT_GE(decoder.bytesRead() + 511, stream.size());

	Decoder::setBackend(nullptr);
	decoder.stop();
}
} // namespace
