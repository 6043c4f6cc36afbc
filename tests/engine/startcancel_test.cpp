// Exit during the start sequence: every wait of the start gives way within half
// a second of the key, and the start ends as a stop from the list does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "host/actions.h"
#include "support/enginefixture.h"
#include "support/freeport.h"

namespace
{
using Clock = std::chrono::steady_clock;

const eString inPlay = "command=in_play";

// The remote control as the host offers it: Exit is pressed exitAfterMs into
// the start, and taken once.
class ExitPressed
{
public:
	explicit ExitPressed(int exitAfterMs) : m_due(Clock::now() + std::chrono::milliseconds(exitAfterMs))
	{
		KeyRouter::setExitPoll([this] {
			if (m_taken || Clock::now() < m_due)
				return false;
			m_taken = true;
			m_takenAt = Clock::now();
			return true;
		});
	}
	~ExitPressed() { KeyRouter::setExitPoll(nullptr); }

	bool taken() const { return m_taken; }
	long msSinceTaken() const
	{
		return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_takenAt).count());
	}

private:
	Clock::time_point m_due, m_takenAt;
	bool m_taken = false;
};

size_t count(const std::vector<eString> &targets, const eString &what)
{
	return size_t(std::count_if(
		targets.begin(), targets.end(), [&](const eString &t) { return t.find(what) != eString::npos; }));
}

using StartCancelTest = EngineFixture;

// A sender that trickles (a byte every quarter second) would hold the
// pre-buffering for ever; the one that has stopped answering holds each
// request to its bound. Exit ends either at once.
TEST_F(StartCancelTest, ExitEndsTheStartWithinHalfASecondWhereverItWaits)
{
	struct Case
	{
		const char *what;
		VlcDouble::Failure web, stream;
		int exitAfterMs;
	} const cases[] = {
		{"while pre-buffering a trickle", VlcDouble::Failure::none, VlcDouble::Failure::slowAnswer, 1500},
		{"while waiting for an answer", VlcDouble::Failure::stall, VlcDouble::Failure::none, 700},
		{"while the stream request stalls", VlcDouble::Failure::none, VlcDouble::Failure::stall, 700},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		host.writeFile("/dev/pvr", "");
		vlc.setFailure(c.web, VlcDouble::Port::web);
		vlc.setFailure(c.stream, VlcDouble::Port::stream);
		vlc.setStreamSource([] { return std::make_unique<EndlessStream>(0x64, 0xC8); });
		vlc.clearRequests();
		ExitPressed exitKey(c.exitAfterMs);

		engine->control("start2", "Movie%2eavi", 0);

		ASSERT_TRUE(exitKey.taken());
		EXPECT_LT(exitKey.msSinceTaken(), 500);
		EXPECT_EQ(STATUS_IDLE, engine->status.load());
		EXPECT_TRUE(engine->takeCancelledStart());
		EXPECT_FALSE(engine->takeCancelledStart()) << "told once";
		expectCollected();
		std::vector<eString> targets = vlc.targets(VlcDouble::Port::web);
		EXPECT_LE(count(targets, inPlay), 1u) << "no retry after an Exit";
		// The stop as from the list: VLC is told to stop after it was asked to play.
		if (c.web == VlcDouble::Failure::none)
		{
			auto play = std::find_if(targets.begin(), targets.end(), [](const eString &t) { return t.find(inPlay) != eString::npos; });
			EXPECT_NE(targets.end(), std::find_if(play, targets.end(), [](const eString &t) {
				return t.find("command=pl_stop") != eString::npos;
			})) << ::testing::PrintToString(targets);
		}
	}
	vlc.setFailure(VlcDouble::Failure::none, VlcDouble::Port::web);
	vlc.setFailure(VlcDouble::Failure::none, VlcDouble::Port::stream);
}

// With VLC gone every connection is retried for seconds, three attempts in
// all; Exit cuts that short as well.
TEST_F(StartCancelTest, ExitEndsTheAttemptsToReachAVlcThatIsGone)
{
	int port = freePort();
	host.writeFile("/var/tuxbox/config/quelt.xml",
		eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\"/>"
						"<config name=\"set1\" startdir=\"/films\" cddrive=\"D:\"/></vlc>",
			port, port));
	ExitPressed exitKey(600);
	auto started = Clock::now();

	engine->control("start2", "Movie%2eavi", 0);

	ASSERT_TRUE(exitKey.taken());
	EXPECT_LT(exitKey.msSinceTaken(), 500);
	long total = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
	EXPECT_LT(total, 600 + 500 + 1000) << "no second attempt after the Exit";
	EXPECT_EQ(STATUS_IDLE, engine->status.load());
	EXPECT_TRUE(engine->takeCancelledStart());
	writeSettings();
}

// Without a host that can tell, the start runs as it always did.
TEST_F(StartCancelTest, WithoutAnExitPollTheStartRunsToItsEnd)
{
	host.writeFile("/dev/pvr", "");
	vlc.setStreamSource([] { return std::make_unique<EndlessStream>(0x64, 0xC8); });
	engine->control("start2", "Movie%2eavi", 0);
	EXPECT_EQ(STATUS_STARTED, engine->status.load());
	EXPECT_FALSE(engine->takeCancelledStart());
}
} // namespace
