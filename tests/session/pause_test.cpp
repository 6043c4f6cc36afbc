// Pause and resume of a playing file: VLC, the worker threads and the decoder
// stop together, and the supervision tick after the resume ends the pause.

#include "support/sessionfixture.h"

namespace
{
using namespace sessiontest;

// Waits on the real clock for what the worker threads do by themselves.
bool eventually(const std::function<bool()> &pred)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!pred())
	{
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

class PauseTest : public SessionTest
{
protected:
	void SetUp() override
	{
		SessionTest::SetUp();
		serveEndlessStreams();
	}

	// The first file plays on, with the first supervision tick over.
	void startPlaying()
	{
		press({RcKey::down, RcKey::ok});
		EXPECT_EQ(STATUS_STARTED, engine->status.load());
		runFor(1800);
		EXPECT_EQ(STATUS_PLAYING, engine->status.load());
		vlc.clearRequests();
	}

	void pauseAndResume(eQUELT &window);
};

TEST_F(PauseTest, YellowPausesAndTheTickAfterTheResumeEndsThePause)
{
	auto window = openBrowser();
	runInside(*window, [&] { pauseAndResume(*window); });
}

void PauseTest::pauseAndResume(eQUELT &window)
{
	startPlaying();

	press({RcKey::yellow});
	EXPECT_EQ(STATUS_PAUSED, engine->status.load());
	EXPECT_TRUE(window.pauseBox->isVisible());
	EXPECT_EQ("Stream paused. Press yellow or green to release.", window.pauseBox->getMessage());
	EXPECT_EQ(std::vector<eString>{"pl_pause"}, commands());
	EXPECT_TRUE(eventually([this] { return decoderCalls("Pause") == 1; }));

	// The resume asks VLC to play on and fetches the stream anew at once; the
	// pause itself lasts until the next tick.
	int64_t resumedAt = host.clock().nowMs();
	press({RcKey::yellow});
	EXPECT_EQ((std::vector<eString>{"pl_pause", "pl_pause"}), commands());
	EXPECT_EQ(2u, vlc.connections(VlcDouble::Port::stream));
	EXPECT_TRUE(paused);
	EXPECT_EQ(STATUS_PAUSED, engine->status.load());
	EXPECT_TRUE(window.pauseBox->isVisible());

	ASSERT_TRUE(runUntilTrue([] { return !paused; }, 100));
	EXPECT_LE(host.clock().nowMs(), resumedAt + 2000);
	EXPECT_EQ(STATUS_PLAYING, engine->status.load());
	EXPECT_FALSE(window.pauseBox->isVisible());
	EXPECT_TRUE(eventually([this] { return decoderCalls("Resume") == 1; }));

	press({RcKey::exit});
	EXPECT_EQ(STATUS_IDLE, engine->status.load());
	EXPECT_EQ(nullptr, engine->stream());
	EXPECT_FALSE(window.pauseBox->isVisible());
}

TEST_F(PauseTest, AResumeWhoseStreamIsRefusedEndsInTheErrorBox)
{
	auto window = openBrowser();
	runInside(*window, [&] {
		startPlaying();
		press({RcKey::yellow});
		vlc.setFailure(VlcDouble::Failure::refuse, VlcDouble::Port::stream);

		press({RcKey::green});
		EXPECT_EQ(STATUS_ERROR, engine->status.load());
		ASSERT_TRUE(runUntilTrue([&] { return window->menuVisible; }, 100));
	});

	EXPECT_EQ(std::vector<eString>{"Error"}, watcher->titles());
	EXPECT_EQ(STATUS_IDLE, engine->status.load());
	EXPECT_EQ(nullptr, engine->stream());
	EXPECT_FALSE(window->pauseBox->isVisible());
	// The pause ended with the stream: the next one is not released by a tick.
	EXPECT_FALSE(paused);
}

TEST_F(PauseTest, ExitFromAPauseEndsIt)
{
	auto window = openBrowser();
	runInside(*window, [&] {
		startPlaying();
		press({RcKey::yellow});
		press({RcKey::green});
		ASSERT_TRUE(paused);
		press({RcKey::exit});
	});
	EXPECT_FALSE(paused);
	EXPECT_FALSE(window->pauseBox->isVisible());
	EXPECT_FALSE(Decoder::isPaused());
}
} // namespace

namespace
{
// Holds the feeder at its report of the stream's end until released, so that
// a key can come in between; every wait is bounded.
class FeederAtItsEnd
{
public:
	FeederAtItsEnd()
	{
		// The state outlives this object for a feeder that took the hook
		// before it was taken away.
		std::shared_ptr<State> state = m_state;
		setWorkerReportHook([state](EngineEvent event) {
			if (event != EngineEvent::ended)
				return;
			std::unique_lock<std::mutex> lock(state->mutex);
			state->arrived = true;
			state->changed.notify_all();
			state->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state->released; });
		});
	}
	~FeederAtItsEnd()
	{
		setWorkerReportHook(nullptr);
		release();
	}
	bool arrived()
	{
		std::unique_lock<std::mutex> lock(m_state->mutex);
		return m_state->changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_state->arrived; });
	}
	void release()
	{
		std::lock_guard<std::mutex> lock(m_state->mutex);
		m_state->released = true;
		m_state->changed.notify_all();
	}

private:
	struct State
	{
		std::mutex mutex;
		std::condition_variable changed;
		bool arrived = false, released = false;
	};
	std::shared_ptr<State> m_state = std::make_shared<State>();
};

struct PauseAtTheEndCase
{
	const char *what;
	// The feeder reports the end while the pause box comes up (between the key
	// seeing STATUS_PLAYING and the pause taking hold); otherwise the pause
	// comes while the end plays out.
	bool duringTheKey;
};

class PauseAtTheEndTest : public SessionTest, public ::testing::WithParamInterface<PauseAtTheEndCase>
{
};

// A pause pressed as the stream ends has nothing left to hold: the stream
// still winds down completely (VLC's list emptied, the decoder flushed and not
// left paused, the stream and its display gone), the pause ends with it and
// the next file starts.
TEST_P(PauseAtTheEndTest, ThePauseEndsWithTheStreamAndTheNextFileStarts)
{
	const PauseAtTheEndCase &c = GetParam();
	holdClock = false;
	auto window = openBrowser();
	runInside(*window, [&] {
		FeederAtItsEnd feeder;
		press({RcKey::down, RcKey::ok});
		ASSERT_EQ(STATUS_STARTED, engine->status.load());
		ASSERT_TRUE(feeder.arrived());
		runFor(1800);
		ASSERT_EQ(STATUS_PLAYING, engine->status.load());
		vlc.clearRequests();
		Decoder::clearHistory();

		if (c.duringTheKey)
		{
			StreamPlayback *stream = engine->stream();
			bool released = false;
			eWidget::setRepaintHook([&](eWidget *w) {
				if (released || w != window->pauseBox.get() || !w->isVisible())
					return;
				released = true;
				feeder.release();
				EXPECT_TRUE(stream->waitForReports(0, std::chrono::seconds(30)));
			});
			press({RcKey::yellow});
			eWidget::setRepaintHook(nullptr);
		}
		else
		{
			// The report is on its way on the real clock; the loop then takes it.
			StreamPlayback *stream = engine->stream();
			feeder.release();
			ASSERT_TRUE(stream->waitForReports(0, std::chrono::seconds(30)));
			ASSERT_TRUE(runUntilTrue([&] { return engine->stream() && engine->stream()->playOut; }, 1000));
			press({RcKey::yellow});
		}
		EXPECT_EQ(STATUS_PAUSED, engine->status.load());
		EXPECT_TRUE(window->pauseBox->isVisible());

		ASSERT_TRUE(runUntilTrue([&] { return playedInputs().size() == 1; }, 100000));
	});
	EXPECT_EQ(eQUELT::quote("/media/films/b.mpg"), playedInputs().at(0));
	// The pause, the wind-down's emptying of VLC's list, then the next start.
	std::vector<eString> web = vlc.webSteps();
	ASSERT_GE(web.size(), 5u) << ::testing::PrintToString(web);
	EXPECT_EQ((std::vector<eString>{"pl_pause", "pl_empty", "pl_stop", "pl_empty", "in_play"}),
		std::vector<eString>(web.begin(), web.begin() + 5));
	// The wind-down flushed the decoder before the next start did; no pause of
	// the feeder outlived the stream.
	std::vector<std::string> calls = Decoder::history();
	auto set = std::find_if(calls.begin(), calls.end(), [](const std::string &call) { return call.rfind("Set", 0) == 0; });
	EXPECT_EQ(2, std::count(calls.begin(), set, "Flush")) << ::testing::PrintToString(calls);
	EXPECT_EQ(std::count(calls.begin(), set, "Pause"), std::count(calls.begin(), set, "Resume"));
	EXPECT_FALSE(window->pauseBox->isVisible());
	EXPECT_FALSE(paused);
}

INSTANTIATE_TEST_SUITE_P(Races, PauseAtTheEndTest,
	::testing::Values(PauseAtTheEndCase{"theEndComesWhileThePauseKeyIsHandled", true},
		PauseAtTheEndCase{"thePauseComesDuringThePlayOut", false}),
	[](const ::testing::TestParamInfo<PauseAtTheEndCase> &info) { return std::string(info.param.what); });
} // namespace
