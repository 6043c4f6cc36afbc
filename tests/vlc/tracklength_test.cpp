#include "vlc/tracklength.h"

#include <gtest/gtest.h>

#include "vlc/vlcstatus.h"

namespace
{
// What VLC 3 reported for a VCD track of 30 s while it claimed 1625 s.
TEST(TrackLength, TimeOverShareOnceWholeSecondsTell)
{
	const struct
	{
		bool hasTime;
		int time;
		double share;
		int length;
	} cases[] = {
		{true, 10, 0.3378, 31}, // measured: a 30 s track
		{true, 1, 0.05, -1},    // one whole second tells too little
		{true, 10, 0.0, -1},
		{false, 10, 0.5, -1},
		{true, 100000, 0.001, -1}, // beyond a day: a misreading
	};
	for (const auto &c : cases)
	{
		VlcStatus status;
		status.hasTime = c.hasTime;
		status.time = c.time;
		status.share = c.share;
		EXPECT_EQ(c.length, trackLengthOf(status)) << c.time << " " << c.share;
	}
}

TEST(TrackLength, RateOfThePositionByTheClock)
{
	EXPECT_EQ(120, trackLengthFromRate(0.02, 0.0325, 1.5));
	EXPECT_EQ(-1, trackLengthFromRate(0.02, 0.02, 1.5)) << "a paused track";
	EXPECT_EQ(-1, trackLengthFromRate(0.5, 0.1, 1.5)) << "a seek between the looks";
	EXPECT_EQ(-1, trackLengthFromRate(0.02, 0.03, 0.1)) << "too close together";
}

TEST(TrackLength, SeekValueIsAPercentHeldWithinTheTrack)
{
	EXPECT_EQ("50.00%25", percentSeekValue(60, 120));
	EXPECT_EQ("0.00%25", percentSeekValue(-30, 120));
	EXPECT_EQ("99.00%25", percentSeekValue(600, 120));
	EXPECT_EQ("0.00%25", percentSeekValue(60, 0));
}
} // namespace
