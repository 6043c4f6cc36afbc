#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/decoder.h"
#include "host/elabel.h"
#include "support/enginefixture.h"

namespace
{
const eString stopPath = "/requests/status.xml?command=pl_stop";
const eString emptyPath = "/requests/status.xml?command=pl_empty";
const eString pausePath = "/requests/status.xml?command=pl_pause";
constexpr long streamRate = 4 * 1000 * 1000;

class PlaybackTest : public EngineFixture
{
protected:
	void serveEndlessStream(int vpid = 0x64)
	{
		vlc.setStreamRate(streamRate);
		vlc.setStreamSource([vpid] { return std::make_unique<EndlessStream>(vpid, 0xC8); });
	}

	void startEndless()
	{
		serveEndlessStream();
		engine->control("start2", "Movie%2eavi", 0);
		ASSERT_EQ(engine->status.load(), STATUS_STARTED);
		// The main window's supervision moves on to playing.
		engine->handle(EngineEvent::supervised);
	}

	// Waits until the worker loops have stood still for a while, and says
	// whether they did; a spinning thread never does.
	bool threadsHold()
	{
		StreamPlayback &stream = *engine->stream();
		for (int attempt = 0; attempt < 20; ++attempt)
		{
			unsigned long receiverBefore = stream.receiverPasses, feederBefore = stream.feederPasses;
			std::this_thread::sleep_for(std::chrono::milliseconds(150));
			if (stream.receiverPasses == receiverBefore && stream.feederPasses == feederBefore)
				return true;
		}
		return false;
	}

	size_t decoderCalls(const std::string &call)
	{
		std::vector<std::string> history = Decoder::history();
		return size_t(std::count(history.begin(), history.end(), call));
	}
};

struct EndCase
{
	const char *what;
	const char *mrl;
	eString payload;
	bool device; // /dev/pvr can be opened
	bool senderStalls;
	bool senderResets = false; // the connection is reset after the payload
};

TEST_F(PlaybackTest, TheEndOfTheStreamLeadsToIdle)
{
	const EndCase cases[] = {
		{"video, the sender closes", "Movie%2eavi", tsStream(9000), true, false},
		{"pure audio, the sender closes", "Song%2emp3", tsStream(3000, -1, 0xC8), true, false},
		{"video, the sender stalls", "Movie%2eavi", tsStream(7000), true, true},
		{"no /dev/pvr", "Movie%2eavi", tsStream(7000), false, false},
		{"video, the sender resets", "Movie%2eavi", tsStream(7000), true, true, true},
	};
	for (const EndCase &c : cases)
	{
		SCOPED_TRACE(c.what);
		if (c.device)
			host.writeFile("/dev/pvr", "");
		else
			host.removeFile("/dev/pvr");
		vlc.setStreamData(served(c.payload));
		vlc.setStreamHoldAfter(c.senderStalls ? droppedWithHead() + c.payload.size() : 0);
		vlc.setFailure(c.senderResets ? VlcDouble::Failure::reset : VlcDouble::Failure::none, VlcDouble::Port::stream);
		// Paced, so that the engine has read what came before the reset: a reset
		// drops whatever its socket still held.
		vlc.setStreamRate(c.senderResets ? 4000000 : 0);
		vlc.clearRequests();
		Decoder::clearHistory();
		host.clearLog();

		engine->control("start2", c.mrl, 0);
		ASSERT_TRUE(waitForStatus(STATUS_IDLE)) << engine->status.load();
		// The end path: the feeder has reported the end, and after the play-out
		// the GUI thread has ended both threads, emptied VLC's play list, reset
		// the box side and let the stream go, its display with it.
		expectCollected();
		EXPECT_EQ(host.logCount("[quelt]: end of stream"), 1u);
		std::vector<eString> targets = vlc.targets(VlcDouble::Port::web);
		ASSERT_FALSE(targets.empty());
		EXPECT_EQ(targets.back(), emptyPath);
		EXPECT_EQ(Decoder::history().back(), "Flush");
		EXPECT_FALSE(audioOnly);
		EXPECT_EQ(host.logCount("[quelt]: leaving vdc"), eString(c.mrl) == "Song%2emp3" ? 1u : 0u);
		// A reset may take with it what the socket still held.
		if (c.device && !c.senderResets)
		{
			EXPECT_TRUE(readPvrFile() == c.payload) << readPvrFile().size() << " of " << c.payload.size();
		}
	}
}

TEST_F(PlaybackTest, StopEndsRunningThreads)
{
	startEndless();
	vlc.clearRequests();
	engine->control("stop", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_IDLE);
	EXPECT_EQ(vlc.targets(VlcDouble::Port::web), (std::vector<eString>{emptyPath, stopPath, emptyPath, emptyPath}));
	expectCollected();
}

TEST_F(PlaybackTest, PauseHoldsBothThreadsAndStopStillWorks)
{
	host.writeFile("/dev/pvr", "");
	startEndless();
	Decoder::clearHistory();
	StreamPlayback &stream = *engine->stream();
	ASSERT_TRUE(waitUntil([&] { return stream.feederPasses > 10; }));

	engine->handle(EngineEvent::pauseKey);
	ASSERT_TRUE(waitUntil([] { return Decoder::isPaused(); }));
	EXPECT_TRUE(threadsHold());
	int held = 0;
	{
		std::lock_guard<std::mutex> lock(stream.bufferMutex);
		held = stream.tsBuffer_Stream.size();
	}
	size_t written = pvrFileSize();
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	{
		std::lock_guard<std::mutex> lock(stream.bufferMutex);
		EXPECT_EQ(stream.tsBuffer_Stream.size(), held);
	}
	EXPECT_EQ(pvrFileSize(), written);
	EXPECT_EQ(decoderCalls("Pause"), 1u);
	EXPECT_EQ(decoderCalls("Resume"), 0u);

	// The supervision ends the pause; both threads go on.
	engine->handle(EngineEvent::pauseReleased);
	unsigned long feeder = stream.feederPasses;
	EXPECT_TRUE(waitUntil([&] { return pvrFileSize() > written && stream.feederPasses > feeder; }));
	EXPECT_EQ(decoderCalls("Pause"), 1u);
	EXPECT_EQ(decoderCalls("Resume"), 1u);

	// A stop from a pause ends the threads without the reset of an end, and
	// the decoder plays again: no frozen picture.
	engine->handle(EngineEvent::pauseKey);
	ASSERT_TRUE(waitUntil([] { return Decoder::isPaused(); }));
	vlc.clearRequests();
	engine->control("stop", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_IDLE);
	EXPECT_FALSE(Decoder::isPaused());
	EXPECT_EQ(decoderCalls("Resume"), 2u);
	EXPECT_EQ(vlc.targets(VlcDouble::Port::web), (std::vector<eString>{stopPath, emptyPath, emptyPath}));
	expectCollected();
}

// A pause pressed while the end of a file plays out has nothing to hold: the
// end undoes it, and the play-back ends in STATUS_IDLE as it does without.
TEST_F(PlaybackTest, APauseDuringThePlayOutIsUndoneByTheEnd)
{
	EngineTimings timings = testTimings();
	timings.playOutMs = 600;
	setEngineTimings(timings);
	host.writeFile("/dev/pvr", "");
	vlc.setStreamData(served(tsStream(9000)));
	host.clearLog();
	engine->control("start2", "Movie%2eavi", 0);
	ASSERT_TRUE(waitUntil([this] {
		runPosted();
		return host.logContains("[quelt]: end of stream");
	}));
	engine->handle(EngineEvent::supervised);
	engine->handle(EngineEvent::pauseKey);
	ASSERT_TRUE(waitForStatus(STATUS_IDLE)) << engine->status.load();
	EXPECT_FALSE(Decoder::isPaused());
	EXPECT_TRUE(host.logContains("[quelt]: the pause ended with the stream"));
	expectCollected();
}

TEST_F(PlaybackTest, AResumeFollowsTheNewConnection)
{
	host.writeFile("/dev/pvr", "");
	std::atomic<int> connection{0};
	vlc.setStreamRate(streamRate);
	// The second connection carries its video on another PID, to tell it apart.
	vlc.setStreamSource([&connection] {
		return std::make_unique<EndlessStream>(connection++ == 0 ? 0x64 : 0x65, 0xC8);
	});
	engine->control("start2", "Movie%2eavi", 0);
	ASSERT_EQ(engine->status.load(), STATUS_STARTED);
	engine->handle(EngineEvent::supervised);
	engine->handle(EngineEvent::pauseKey);
	ASSERT_TRUE(waitUntil([] { return Decoder::isPaused(); }));
	EXPECT_TRUE(threadsHold());

	vlc.clearRequests();
	engine->control("play", "nofile", 1);
	EXPECT_EQ(vlc.targets(VlcDouble::Port::web), std::vector<eString>{pausePath});
	EXPECT_EQ(vlc.connections(VlcDouble::Port::stream), 2u);
	EXPECT_NE(engine->status.load(), STATUS_ERROR);
	// Still paused: nothing moves until the supervision ends the pause.
	EXPECT_TRUE(threadsHold());

	size_t before = pvrFileSize();
	engine->handle(EngineEvent::pauseReleased);
	const eString newVideo("\x47\x00\x65", 3);
	EXPECT_TRUE(waitUntil([&] { return readPvrFile(before).find(newVideo) != eString::npos; }));
}

TEST_F(PlaybackTest, AFailedResumeIsAnError)
{
	startEndless();
	engine->handle(EngineEvent::pauseKey);
	vlc.setFailure(VlcDouble::Failure::refuse, VlcDouble::Port::stream);
	engine->control("play", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_ERROR);
	// The old connection was given up for none (the second), and no third came.
	EXPECT_EQ(engine->stream()->connectionNumber(), 2u);
	// The main window answers an error with "terminate".
	engine->control("terminate", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_IDLE);
	expectCollected();
}

TEST_F(PlaybackTest, AStartWhileStreamingCollectsTheRunningThreads)
{
	startEndless();
	vlc.clearRequests();
	engine->control("start2", "Movie%2eavi", 0);
	EXPECT_EQ(engine->status.load(), STATUS_STARTED);
	EXPECT_EQ(vlc.connections(VlcDouble::Port::stream), 2u);
	ASSERT_NE(display(), nullptr);
}
} // namespace
