/*
 * Tests BoxDecoder through the FIFO at dev/pvr under a temporary root, writing transport streams
 * into it as the plug-in would. The tests read the decoder's counters (bytes read, frames, errors,
 * dry runs) only after waitUntilIdle reports that everything was taken. Each test gets its own
 * root through hostpaths::setRoot and starts a decoder; most then choose PIDs with set. Each then
 * feeds the recorded VLC 3 stream, an ffmpeg-made stream or a damaged copy. Pause, flush, resume
 * and stop are called on the decoder directly, or through the static Decoder calls the plug-in
 * uses.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "box/boxdecoder.h"
#include "host/decoder.h"
#include "host/log.h"
#include "host/paths.h"
#include "support/hostfixture.h"
#include "support/process.h"
#include "support/tsstream.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Generous: the waits end as soon as the decoder is done; this only turns a hang
// into a failure.
constexpr auto patience = 60s;

constexpr int videoPid = 0x64;
constexpr int audioPid = 0xC8;

// A file that cannot be opened gives an empty vector, since its stream buffer yields nothing.
Bytes readFile(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The recorded VLC 3 transcode: MPEG-2 video on PID 0x64, MPEG audio on PID 0xC8.
const Bytes &vlcStream()
{
	// Read on first use and kept for every later test in the process.
	static const Bytes bytes = [] {
		std::string recorded = recordedStream();
		return Bytes(recorded.begin(), recorded.end());
	}();
	return bytes;
}

// Only the two PIDs and the audio type are filled in; a vpid of -1 is used by the rows that have
// no video.
decoderParameters pids(int vpid, int apid, int audioType = 0)
{
	decoderParameters p;
	p.vpid = vpid;
	p.apid = apid;
	p.audio_type = audioType;
	return p;
}

// The plug-in's side of /dev/pvr, without blocking: a full FIFO shows as EAGAIN.
class FifoWriter
{
public:
	// Opening a FIFO's write end with O_NONBLOCK fails when no reader has it open, so isOpen also
	// shows that the decoder holds the read end.
	explicit FifoWriter(const std::string &path) : m_fd(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) {}
	~FifoWriter() { close(); }
	bool isOpen() const { return m_fd >= 0; }
	void close()
	{
		if (m_fd >= 0)
			::close(m_fd);
		m_fd = -1;
	}

	// Writes until the FIFO is full; returns the bytes written.
	size_t writeUntilFull(const uint8_t *data, size_t size)
	{
		size_t done = 0;
		while (done < size)
		{
			ssize_t n = write(m_fd, data + done, size - done);
			// A failed write leaves its errno in lastError, EAGAIN when the FIFO is full, and ends
			// the loop with what was written so far.
			if (n <= 0)
			{
				lastError = errno;
				break;
			}
			done += size_t(n);
		}
		return done;
	}

	// Writes everything, waiting for room whenever the FIFO is full.
	bool writeAll(const uint8_t *data, size_t size)
	{
		size_t done = 0;
		while (done < size)
		{
			ssize_t n = write(m_fd, data + done, size - done);
			if (n > 0)
			{
				done += size_t(n);
				continue;
			}
			// Here n is 0 or an EAGAIN failure: both count as full and wait for room, bounded by
			// patience. Any other error, or a wait that times out, gives false.
			if (n < 0 && errno != EAGAIN)
				return false;
			++fullCount;
			pollfd p{m_fd, POLLOUT, 0};
			if (poll(&p, 1, int(std::chrono::milliseconds(patience).count())) != 1)
				return false;
		}
		return true;
	}
	bool writeAll(const Bytes &bytes) { return writeAll(bytes.data(), bytes.size()); }

	// Makes the FIFO hold at least bytes, so that a stream goes in with one write.
	bool grow(int bytes) { return fcntl(m_fd, F_SETPIPE_SZ, bytes) >= bytes; }

	bool hasRoom() const
	{
		pollfd p{m_fd, POLLOUT, 0};
		// A zero timeout only asks: true when a write would find room at this moment.
		return poll(&p, 1, 0) == 1;
	}

	// How often writeAll found the FIFO full; the real-time pacing test expects at least once.
	int fullCount = 0;
	int lastError = 0;

private:
	int m_fd;
};

// A box root of its own for every test, with the decoder's FIFO in it.
class DecoderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Without this, a write after the decoder closed the read end would kill the test process
		// with SIGPIPE; ignored, the write fails with EPIPE instead.
		signal(SIGPIPE, SIG_IGN);
		// mkdtemp replaces the XXXXXX in place, so the name must be a writable array.
		char name[] = "/tmp/quelt-decoder-XXXXXX";
		ASSERT_NE(mkdtemp(name), nullptr);
		m_root = name;
		hostpaths::setRoot(m_root);
		ASSERT_FALSE(vlcStream().empty()) << "the transport-stream fixture is missing";
	}

	void TearDown() override
	{
		// Back to / before the directory goes, so nothing later resolves paths into the removed
		// root.
		hostpaths::setRoot("/");
		std::error_code ignored;
		// The error_code overload reports a failed removal instead of throwing, so teardown cannot
		// fail a test.
		std::filesystem::remove_all(m_root, ignored);
	}

	std::string pvrPath() const { return m_root + "/dev/pvr"; }

	// Feeds a whole stream and waits until the decoder has taken all of it.
	void play(BoxDecoder &decoder, const Bytes &stream)
	{
		// The writer closes when play returns, as a plug-in's feeder closes at the end of a
		// stream.
		FifoWriter writer(pvrPath());
		ASSERT_TRUE(writer.isOpen());
		ASSERT_TRUE(writer.writeAll(stream));
		// The counters are final only once the decoder is idle; reading them earlier would race
		// the decoder.
		ASSERT_TRUE(decoder.waitUntilIdle(patience));
	}

	// A hang beyond the limit of 120 given here is caught by the watchdog instead of blocking the
	// whole run.
	Watchdog m_watchdog{120, "a decoder test"};
	std::string m_root;
};

struct PidCase
{
	const char *name;
	int vpid, apid;
	bool video, audio;
};

// Table cases print as their names in test listings.
void PrintTo(const PidCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecoderPidTest : public DecoderTest, public ::testing::WithParamInterface<PidCase>
{
};

TEST_P(DecoderPidTest, PlaysOnlyThePidsThatSetChose)
{
	const PidCase &c = GetParam();
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	std::mutex soundMutex;
	int chunks = 0, channels = 0, rate = 0;
	// The sink is called from the decoder's side, so the counts are written and finally read under
	// a mutex.
	decoder.setAudioSink([&](const AudioChunk &chunk) {
		std::lock_guard<std::mutex> lock(soundMutex);
		++chunks;
		channels = chunk.channels;
		rate = chunk.rate;
	});
	ASSERT_TRUE(decoder.start()) << decoder.error();
	decoder.set(pids(c.vpid, c.apid));
	EXPECT_EQ(decoder.parameters().vpid, c.vpid);
	EXPECT_EQ(decoder.parameters().apid, c.apid);
	play(decoder, vlcStream());

	EXPECT_EQ(decoder.bytesRead(), vlcStream().size());
	EXPECT_EQ(decoder.errors(), 0u);
	// Frames count only for the PIDs that set chose: 0x99 is not the recording's audio PID, -1
	// means no video, and 0x65 and 0xC9 match neither stream.
	EXPECT_EQ(decoder.videoFrames() > 0, c.video) << decoder.videoFrames();
	EXPECT_EQ(decoder.audioFrames() > 0, c.audio) << decoder.audioFrames();

	DecodedPicture picture;
	ASSERT_EQ(decoder.lastPicture(picture), c.video);
	if (c.video)
	{
		// The recording's picture: 704x576 with an aspect of 11:9, held as one ARGB word per
		// pixel.
		EXPECT_EQ(picture.width, 704);
		EXPECT_EQ(picture.height, 576);
		EXPECT_EQ(picture.aspectNum, 11);
		EXPECT_EQ(picture.aspectDen, 9);
		ASSERT_EQ(picture.argb.size(), size_t(704) * 576);
		EXPECT_EQ(picture.argb[0] >> 24, 0xFFu) << "pixels are opaque";
		// The last picture's serial equals the number of video frames, so serial counts pictures
		// from one.
		EXPECT_EQ(picture.serial, decoder.videoFrames());
	}
	std::lock_guard<std::mutex> lock(soundMutex);
	// Each audio frame reaches the sink as one chunk.
	EXPECT_EQ(uint64_t(chunks), decoder.audioFrames());
	if (c.audio)
	{
		EXPECT_EQ(channels, 2);
		EXPECT_EQ(rate, 44100);
	}
}

INSTANTIATE_TEST_SUITE_P(Pids, DecoderPidTest,
			 ::testing::Values(PidCase{"both", videoPid, audioPid, true, true},
					   PidCase{"videoOnly", videoPid, 0x99, true, false},
					   PidCase{"audioOnly", -1, audioPid, false, true},
					   PidCase{"neither", 0x65, 0xC9, false, false}),
			 [](const auto &info) { return std::string(info.param.name); });

TEST_F(DecoderTest, ReadsAndDropsEverythingUntilSet)
{
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	// Without set the decoder still drains the FIFO, every byte of it, but decodes nothing.
	play(decoder, vlcStream());
	EXPECT_EQ(decoder.bytesRead(), vlcStream().size());
	EXPECT_EQ(decoder.videoFrames(), 0u);
	EXPECT_EQ(decoder.audioFrames(), 0u);
}

// Streams made by ffmpeg at test time: other encoders, AC3, no video, a video
// codec the receiver does not decode.
struct EncodedCase
{
	const char *name;
	std::vector<std::string> codecArgs;
	int vpid, apid, audioType;
	bool video;
	bool unsupported;
};

void PrintTo(const EncodedCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecoderEncodedTest : public DecoderTest, public ::testing::WithParamInterface<EncodedCase>
{
protected:
	// Runs ffmpeg; false when it cannot be run.
	bool encode(const EncodedCase &c, const std::string &out)
	{
		// -nostdin and -y keep ffmpeg from waiting on the terminal or on an existing output file.
		std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"};
		if (c.video)
			args.insert(args.end(), {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25"});
		// -t 1 stands after the inputs, so it limits the output to one second and so ends the
		// endless lavfi sources.
		args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "1"});
		args.insert(args.end(), c.codecArgs.begin(), c.codecArgs.end());
		// -mpegts_start_pid 100 puts the first stream on PID 100 and the next on 101, the PIDs the
		// rows name.
		args.insert(args.end(), {"-f", "mpegts", "-mpegts_start_pid", "100", out});
		// Bounded below the watchdog, so a hung ffmpeg fails the case alone.
		return runProcess(args, 100).exitStatus == 0;
	}
};

TEST_P(DecoderEncodedTest, DecodesWhatTheReceiverDecodes)
{
	const EncodedCase &c = GetParam();
	std::string file = m_root + "/stream.ts";
	if (!encode(c, file))
		GTEST_SKIP() << "ffmpeg cannot make the stream";
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(c.vpid, c.apid, c.audioType));
	play(decoder, readFile(file));

	// MPEG-4 video is read but not decoded: it gives no frames and counts errors. Audio plays in
	// every row.
	EXPECT_EQ(decoder.videoFrames() > 0, c.video && !c.unsupported) << decoder.videoFrames();
	EXPECT_GT(decoder.audioFrames(), 0u);
	EXPECT_EQ(decoder.errors() > 0, c.unsupported) << decoder.errors();
}

INSTANTIATE_TEST_SUITE_P(
	Ffmpeg, DecoderEncodedTest,
	::testing::Values(EncodedCase{"mpeg2Mp2", {"-c:v", "mpeg2video", "-c:a", "mp2"}, 100, 101, 0, true, false},
			  EncodedCase{"mpeg1Ac3", {"-c:v", "mpeg1video", "-c:a", "ac3"}, 100, 101, 1, true, false},
			  EncodedCase{"noVideo", {"-c:a", "mp2"}, -1, 100, 0, false, false},
			  EncodedCase{"mpeg4VideoIsNotDecoded", {"-c:v", "mpeg4", "-c:a", "mp2"}, 100, 101, 0, true, true}),
	[](const auto &info) { return std::string(info.param.name); });

TEST_F(DecoderTest, PauseBlocksTheWriterAndResumeContinues)
{
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	// Through the platform's calls, as the plug-in makes them.
	Decoder::setBackend(&decoder);
	Decoder::parms = pids(videoPid, audioPid);
	Decoder::Set();
	// Paused before any byte arrives, the decoder reads nothing, so the FIFO fills and a
	// nonblocking write meets EAGAIN.
	Decoder::Pause(1);
	EXPECT_TRUE(decoder.isPaused());

	const Bytes &stream = vlcStream();
	FifoWriter writer(pvrPath());
	size_t written = writer.writeUntilFull(stream.data(), stream.size());
	// The recording is larger than the FIFO can hold, so some of it must be left over.
	EXPECT_LT(written, stream.size()) << "the writer must meet a full FIFO";
	EXPECT_EQ(writer.lastError, EAGAIN);
	EXPECT_EQ(decoder.bytesRead(), 0u);
	EXPECT_EQ(decoder.videoFrames(), 0u);

	Decoder::Resume(true);
	EXPECT_FALSE(decoder.isPaused());
	// The rest goes in with waits for room. bytesRead must then equal the whole stream, so nothing
	// was lost across the pause.
	ASSERT_TRUE(writer.writeAll(stream.data() + written, stream.size() - written));
	ASSERT_TRUE(decoder.waitUntilIdle(patience));
	EXPECT_EQ(decoder.bytesRead(), stream.size());
	EXPECT_GT(decoder.videoFrames(), 0u);
	EXPECT_GT(decoder.audioFrames(), 0u);
	Decoder::setBackend(nullptr);
}

TEST_F(DecoderTest, FlushDropsWhatTheFifoHoldsAndKeepsThePause)
{
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	decoder.pause();
	const Bytes &stream = vlcStream();
	FifoWriter writer(pvrPath());
	size_t written = writer.writeUntilFull(stream.data(), stream.size());
	// The paused decoder has read nothing, so the FIFO is still full.
	ASSERT_FALSE(writer.hasRoom());

	// flush takes what the FIFO holds even while paused: bytesRead counts it, no frames come of
	// it, the writer has room again and the pause stays.
	decoder.flush();
	EXPECT_EQ(decoder.bytesRead(), written);
	EXPECT_TRUE(writer.hasRoom());
	EXPECT_TRUE(decoder.isPaused());
	EXPECT_EQ(decoder.videoFrames(), 0u);
	EXPECT_EQ(decoder.audioFrames(), 0u);

	// Only after resume does the next stream decode.
	decoder.resume();
	ASSERT_TRUE(writer.writeAll(stream));
	ASSERT_TRUE(decoder.waitUntilIdle(patience));
	EXPECT_GT(decoder.videoFrames(), 0u);
}

TEST_F(DecoderTest, RealTimePacingPushesBackOnTheWriter)
{
	BoxDecoder decoder(BoxDecoder::Pacing::realTime);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	// Two and a half seconds of pictures do not fit the FIFO; the writer has to
	// wait for the decoder, which takes them at their pace.
	FifoWriter writer(pvrPath());
	// writeAll waits whenever the FIFO fills. A fullCount above 0 shows that the decoder, at its
	// real-time pace, made the writer wait.
	ASSERT_TRUE(writer.writeAll(vlcStream()));
	EXPECT_GT(writer.fullCount, 0);
	ASSERT_TRUE(decoder.waitUntilIdle(patience));
	EXPECT_GT(decoder.videoFrames(), 0u);
	EXPECT_GT(decoder.audioFrames(), 0u);
}

TEST_F(DecoderTest, AWriterThatVanishesMidPacketDoesNotEndTheReader)
{
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	const Bytes &stream = vlcStream();
	{
		FifoWriter first(pvrPath());
		// 40 packets and 77 bytes of a 41st, so this writer closes in the middle of a packet.
		ASSERT_TRUE(first.writeAll(stream.data(), 188 * 40 + 77));
	}
	play(decoder, stream);
	// The 7597 bytes of the broken writer count as read, and the next writer's stream still
	// decodes after them.
	EXPECT_EQ(decoder.bytesRead(), 188 * 40 + 77 + stream.size());
	EXPECT_GT(decoder.videoFrames(), 0u);
	EXPECT_GT(decoder.audioFrames(), 0u);
}

struct DamageCase
{
	const char *name;
	// Takes the clean recording and returns the bytes to feed.
	std::function<Bytes(const Bytes &)> damage;
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecoderDamageTest : public DecoderTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DecoderDamageTest, CountsErrorsAndPlaysTheNextStream)
{
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	// The damaged stream must raise errors, then the same decoder must play a clean stream after a
	// new set.
	play(decoder, GetParam().damage(vlcStream()));
	EXPECT_GT(decoder.errors(), 0u);

	decoder.set(pids(videoPid, audioPid));
	// The damaged stream may already have produced frames, so the check is for growth, not for a
	// count.
	uint64_t videoBefore = decoder.videoFrames();
	play(decoder, vlcStream());
	EXPECT_GT(decoder.videoFrames(), videoBefore);
}

Bytes randomBytes(size_t size, unsigned seed)
{
	// Seeded, so each damaged stream is the same on every run.
	std::mt19937 random(seed);
	Bytes out(size);
	for (uint8_t &b : out)
		b = uint8_t(random());
	return out;
}

INSTANTIATE_TEST_SUITE_P(
	Damage, DecoderDamageTest,
	::testing::Values(DamageCase{"randomBytes", [](const Bytes &) { return randomBytes(200000, 1); }},
			  DamageCase{"packetsCutShort",
				     [](const Bytes &s) {
					     Bytes out;
					     // Every seventh packet, from the first on, is cut to 100 bytes: at % (188
					     // * 7) is 0 for packets 0, 7, 14 and so on.
					     for (size_t at = 0; at + 188 <= s.size(); at += 188)
						     out.insert(out.end(), s.begin() + at, s.begin() + at + (at % (188 * 7) ? 188 : 100));
					     return out;
				     }},
			  DamageCase{"payloadsScrambled",
				     [](const Bytes &s) {
					     Bytes out = s;
					     Bytes noise = randomBytes(s.size(), 2);
					     // Packet headers and program tables stay whole, so the
					     // damage reaches the decoders.
					     for (size_t at = 0; at < out.size(); ++at)
						     if (at % 188 >= 100)
							     out[at] ^= noise[at];
					     return out;
				     }},
			  DamageCase{"truncatedStream",
				     [](const Bytes &s) {
					     // 300 packets and 50 bytes of the recording, then three packets' worth of
					     // random bytes.
					     Bytes out(s.begin(), s.begin() + 188 * 300 + 50);
					     Bytes tail = randomBytes(188 * 3, 3);
					     out.insert(out.end(), tail.begin(), tail.end());
					     return out;
				     }}),
	[](const auto &info) { return std::string(info.param.name); });

TEST_F(DecoderTest, StopReturnsWhileAWriterIsBlocked)
{
	BoxDecoder decoder(BoxDecoder::Pacing::realTime);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	decoder.pause();
	// A blocking writer as the plug-in's feeder is; the open itself succeeds at
	// once because the decoder holds the read end.
	int fd = open(pvrPath().c_str(), O_WRONLY | O_CLOEXEC);
	// The decoder holds the read end, so a blocking open returns at once.
	ASSERT_GE(fd, 0);
	std::atomic<bool> writerDone{false};
	std::thread writer([&] {
		// A 4 MiB write cannot fit the FIFO, and the paused decoder reads nothing, so the write
		// blocks.
		Bytes big(4 << 20, 0);
		ssize_t n = write(fd, big.data(), big.size());
		(void)n;
		writerDone = true;
	});
	// stop must return while the write is blocked, and the write must then end too, with whatever
	// count or error it gets.
	decoder.stop();
	writer.join();
	close(fd);
	EXPECT_TRUE(writerDone.load());
	// After stop, waitUntilIdle returns false, even with a wait of 1 ms.
	EXPECT_FALSE(decoder.waitUntilIdle(1ms));
}

// The dry-run rule inside the decoder, on the real clock: a gap of 300 ms, above
// the threshold however late the test thread wakes. Each piece of the stream goes
// into the FIFO, made large enough, with one write, so the decoder finds the FIFO
// empty only where a case leaves a gap; a writer that took turns with a fast
// decoder could leave gaps of its own on a loaded machine.
struct DryCase
{
	enum class Gap { plain, paused, flushed, beforeFirstPicture };
	const char *name;
	Gap gap;
	uint64_t dryRuns;
};

void PrintTo(const DryCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecoderDryRunRealClock : public DecoderTest, public ::testing::WithParamInterface<DryCase>
{
};

TEST_P(DecoderDryRunRealClock, CountsOnlyTheGapsOfAPlayingStream)
{
	using Gap = DryCase::Gap;
	const DryCase &c = GetParam();
	const Bytes &stream = vlcStream();
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	ASSERT_TRUE(decoder.start());
	decoder.set(pids(videoPid, audioPid));
	FifoWriter writer(pvrPath());
	ASSERT_TRUE(writer.isOpen());
	// grow asks F_SETPIPE_SZ for room for the whole stream; a system that refuses skips the case.
	if (!writer.grow(int(stream.size())))
		GTEST_SKIP() << "the FIFO cannot be made to hold the stream";

	// Half the stream, rounded down to whole packets: for 1000000 bytes, 500000 / 188 = 2659
	// packets, so 499892 bytes.
	size_t half = stream.size() / 2 / tsPacketSize * tsPacketSize;
	size_t from = 0;
	uint64_t framesBefore = 0;
	// In every case but the last, the first half plays and shows pictures first, so the gap falls
	// in a stream that has already played.
	if (c.gap != Gap::beforeFirstPicture)
	{
		ASSERT_EQ(writer.writeUntilFull(stream.data(), half), half);
		ASSERT_TRUE(decoder.waitUntilIdle(patience));
		framesBefore = decoder.videoFrames();
		ASSERT_GT(framesBefore, 0u);
		from = half;
	}
	if (c.gap == Gap::paused)
		decoder.pause();
	// The gap itself; every write before and after it is a single write into the grown FIFO.
	std::this_thread::sleep_for(300ms);
	if (c.gap == Gap::flushed)
		decoder.flush();
	ASSERT_EQ(writer.writeUntilFull(stream.data() + from, stream.size() - from), stream.size() - from);
	if (c.gap == Gap::paused)
		decoder.resume();
	ASSERT_TRUE(decoder.waitUntilIdle(patience));
	EXPECT_GT(decoder.videoFrames(), framesBefore) << "the stream played on";
	// Only the plain gap counts a dry run. A pause, a flush or a gap before the first picture
	// keeps the count at zero.
	EXPECT_EQ(decoder.dryRuns(), c.dryRuns);
}

INSTANTIATE_TEST_SUITE_P(
	Gaps, DecoderDryRunRealClock,
	::testing::Values(DryCase{"inAPlayingStream", DryCase::Gap::plain, 1},
			  DryCase{"whilePaused", DryCase::Gap::paused, 0},
			  DryCase{"beforeAFlush", DryCase::Gap::flushed, 0},
			  DryCase{"beforeTheFirstPicture", DryCase::Gap::beforeFirstPicture, 0}),
	[](const auto &info) { return std::string(info.param.name); });

struct FifoCase
{
	const char *name;
	// Prepares dev/pvr under the root before start runs.
	std::function<void(const std::string &root)> prepare;
	bool starts;
	bool warns;
};

void PrintTo(const FifoCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecoderFifoTest : public DecoderTest, public ::testing::WithParamInterface<FifoCase>
{
};

void collectLog(const char *line, void *user)
{
	// user is the vector the test passed to setSink.
	static_cast<std::vector<std::string> *>(user)->push_back(line);
}

TEST_P(DecoderFifoTest, MakesTheFifoInTheBoxRoot)
{
	const FifoCase &c = GetParam();
	c.prepare(m_root);
	std::vector<std::string> log;
	// The sink is set only around start, so the log holds the start's lines alone.
	hostlog::setSink(collectLog, &log);
	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	bool started = decoder.start();
	hostlog::setSink(nullptr, nullptr);

	EXPECT_EQ(started, c.starts) << decoder.error();
	// error is empty exactly when start succeeds.
	EXPECT_EQ(decoder.error().empty(), c.starts);
	bool warned = false;
	for (const std::string &line : log)
		warned |= line.find("replacing it with a FIFO") != std::string::npos;
	EXPECT_EQ(warned, c.warns);
	if (!c.starts)
		return;
	struct stat st{};
	ASSERT_EQ(stat(pvrPath().c_str(), &st), 0);
	EXPECT_TRUE(S_ISFIFO(st.st_mode));
	// The FIFO at dev/pvr must have mode 0666.
	EXPECT_EQ(st.st_mode & 0777, 0666u);
	EXPECT_EQ(decoder.fifoPath(), pvrPath());
}

// An absent or existing FIFO starts quietly, a regular file at dev/pvr is replaced with a warning,
// and a directory there makes start fail with an error.
INSTANTIATE_TEST_SUITE_P(
	Fifo, DecoderFifoTest,
	::testing::Values(FifoCase{"absent", [](const std::string &) {}, true, false},
			  FifoCase{"presentAlready", [](const std::string &root) {
					   mkdir((root + "/dev").c_str(), 0755);
					   mkfifo((root + "/dev/pvr").c_str(), 0666);
					   // mkfifo's mode is narrowed by the umask, so chmod sets 0666 after it.
					   chmod((root + "/dev/pvr").c_str(), 0666);
				   }, true, false},
			  FifoCase{"regularFile", [](const std::string &root) {
					   mkdir((root + "/dev").c_str(), 0755);
					   std::ofstream((root + "/dev/pvr").c_str()) << "stale";
				   }, true, true},
			  FifoCase{"directory", [](const std::string &root) {
					   mkdir((root + "/dev").c_str(), 0755);
					   mkdir((root + "/dev/pvr").c_str(), 0755);
				   }, false, false}),
	[](const auto &info) { return std::string(info.param.name); });
} // namespace
