// The engine's waits as a box run's environment sets them: what is taken, and
// what is refused without touching the timings in force.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/enginetimings.h"

TEST(EngineTimingsText, TakesNamedWaitsAndRefusesAnythingElseWhole)
{
	// Each row is a text, whether the parser takes it, and the five waits in milliseconds it
	// should then hold; refused rows leave the waits at zero because they are never read.
	struct Case
	{
		const char *text;
		bool taken;
		int playOut = 0, videoStall = 0, audioStall = 0, prebuffer = 0, answer = 0;
	} cases[] = {
		{"", true, 7000, 10000, 30000, 7000, 3000},
		{"playout=1500", true, 1500, 10000, 30000, 7000, 3000},
		{"playout=1500,videostall=5000,audiostall=4000,prebuffer=900,answer=800", true, 1500, 5000, 4000, 900, 800},
		{"videostall=1,audiostall=600000", true, 7000, 1, 600000, 7000, 3000},
		{"playout=0", false},
		{"playout=600001", false},
		{"playout=-5", false},
		{"playout=15x", false},
		{"playout=", false},
		{"playout=99999999999999999999", false},
		{"stall=5000", false},
		{"playout", false},
		{"playout=1500,bogus=1", false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.text);
		// A fresh EngineTimings for each row, so a refused text is checked against the defaults:
		// "playout=1500,bogus=1" must not keep its valid 1500.
		EngineTimings t;
		std::string error;
		EXPECT_EQ(c.taken, parseEngineTimings(c.text, t, error)) << error;
		if (!c.taken)
		{
			EXPECT_FALSE(error.empty());
			// Only playOutMs is compared, against its default of 7000 as the empty text shows.
			EXPECT_EQ(EngineTimings::defaultPlayOutMs, t.playOutMs) << "a refused text changes nothing";
			continue;
		}
		EXPECT_EQ(c.playOut, t.playOutMs);
		EXPECT_EQ(c.videoStall, t.videoStallMs);
		EXPECT_EQ(c.audioStall, t.audioStallMs);
		EXPECT_EQ(c.prebuffer, t.prebufferWaitMs);
		EXPECT_EQ(c.answer, t.answerTimeoutMs);
	}
}

TEST(EngineTimingsText, TheEnvironmentSetsTheTimingsInForceAndAWrongValueLeavesThem)
{
	setenv(engineTimingsVariable, "playout=1234", 1);
	applyEngineTimingsFromEnvironment();
	EXPECT_EQ(1234, engineTimings().playOutMs);
	// "never" is refused, so the 1234 set above stays in force.
	setenv(engineTimingsVariable, "playout=never", 1);
	applyEngineTimingsFromEnvironment();
	EXPECT_EQ(1234, engineTimings().playOutMs);
	// Unsetting the variable and restoring the defaults keeps later tests from seeing 1234.
	unsetenv(engineTimingsVariable);
	setEngineTimings(EngineTimings());
}
