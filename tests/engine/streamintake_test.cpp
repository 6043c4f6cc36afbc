// How the bytes the plug-in holds are told in seconds of the stream.

#include <gtest/gtest.h>

#include "engine/streamintake.h"

namespace
{
using Clock = StreamIntake::Clock;
using std::chrono::seconds;

TEST(StreamIntake, HeldBytesLastAsLongAsTheAverageRateSinceTheStartSays)
{
	const Clock::time_point t0{};
	struct
	{
		const char *what;
		int pauseAt, resumeAt; // seconds after the start; -1 for none
		int takenBytes, at;    // taken so far, and when asked
		int held;
		double seconds;
	} const cases[] = {
		// 160 kB/s: 4 MB held last 26.2 s.
		{"steady", -1, -1, 16000000, 100, 4192000, 26.2},
		{"nothing taken yet", -1, -1, 0, 5, 1000, 0},
		{"asked at the start", -1, -1, 1000, 0, 1000, 0},
		// A pause of 50 s counts for nothing.
		{"after a pause", 40, 90, 16000000, 150, 4192000, 26.2},
		{"asked during a pause", 100, -1, 16000000, 400, 4192000, 26.2},
	};
	for (const auto &c : cases)
	{
		StreamIntake intake;
		intake.begin(t0);
		intake.took(size_t(c.takenBytes));
		if (c.pauseAt >= 0)
			intake.pause(t0 + seconds(c.pauseAt));
		if (c.resumeAt >= 0)
			intake.resume(t0 + seconds(c.resumeAt));
		EXPECT_NEAR(c.seconds, intake.secondsOf(size_t(c.held), t0 + seconds(c.at)), 0.01) << c.what;
	}
}

TEST(StreamIntake, ANewStreamStartsCountingAfresh)
{
	const Clock::time_point t0{};
	StreamIntake intake;
	intake.begin(t0);
	intake.took(1000);
	intake.pause(t0 + seconds(10));
	intake.begin(t0 + seconds(20));
	intake.took(500);
	EXPECT_NEAR(10.0, intake.secondsOf(500, t0 + seconds(30)), 0.01);
}
} // namespace
