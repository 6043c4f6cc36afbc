// How long a stream plays by its own clock, read from its PCRs in whatever
// pieces the bytes come.

#include <gtest/gtest.h>

#include "engine/streamclock.h"
#include "support/tsstream.h"

namespace
{
constexpr int64_t second = 27000000;

struct ClockCase
{
	const char *what;
	eString bytes;
	double span;
};

eString pcrs(std::initializer_list<int64_t> values, int pid = 0x64)
{
	eString out;
	for (int64_t v : values)
		out += tsPcrPacket(pid, v) + tsPacket(pid);
	return out;
}

TEST(StreamClockTest, SpansFromTheFirstPcrToTheLast)
{
	const int64_t wrap = (int64_t(1) << 33) * 300;
	const ClockCase cases[] = {
		{"no PCR", tsStream(50), 0},
		{"one PCR", pcrs({5 * second}), 0},
		{"five seconds in steps", tsClockedStream(500, TsClock{10, second / 10}), 4.9},
		{"garbage before the first packet", eString(77, 'x') + pcrs({0, second, 2 * second}), 2},
		{"across the clock's wrap", pcrs({wrap - second, wrap - second / 2, second / 2}), 1.5},
		// A new input or a discontinuity adds nothing, and the count goes on.
		{"a jump", pcrs({0, second, 100 * second, 101 * second}), 2},
		{"a step back", pcrs({10 * second, 11 * second, 3 * second, 4 * second}), 2},
		// Only the first PID that carries a clock counts.
		{"another PID's clock", pcrs({0, second}) + pcrs({50 * second, 60 * second}, 0x65) + pcrs({2 * second}), 2},
	};
	for (const ClockCase &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Whole, and in pieces of every awkward size.
		for (size_t piece : {c.bytes.size(), size_t(1), size_t(187), size_t(189), size_t(1000)})
		{
			StreamClock clock;
			for (size_t at = 0; at < c.bytes.size(); at += piece)
				clock.feed(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
			EXPECT_NEAR(c.span, clock.spanSeconds(), 1e-6) << "pieces of " << piece;
		}
	}
}
} // namespace
