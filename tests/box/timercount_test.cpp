// The box's count of recording timers, which the volume and service code asks
// for on the GUI thread: a FIFO in the timer list's place must not hold it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "box/boxservices.h"

namespace fs = std::filesystem;

TEST(TimerCount, CountsTheEntriesOfARegularFileOnly)
{
	char pattern[] = "/tmp/quelt-timers-XXXXXX";
	ASSERT_NE(nullptr, mkdtemp(pattern));
	fs::path dir = pattern;
	std::ofstream(dir / "timer.epl") << "#SERVICE: 1:0:1\n#TIME_BEGIN 1\n#DURATION 60\n#TIME_BEGIN 2\n";
	EXPECT_EQ(2, BoxServices::countTimerEntries((dir / "timer.epl").string()));

	ASSERT_EQ(0, mkfifo((dir / "fifo.epl").c_str(), 0600));
	EXPECT_EQ(0, BoxServices::countTimerEntries((dir / "fifo.epl").string()));
	EXPECT_EQ(0, BoxServices::countTimerEntries((dir / "missing.epl").string()));
	fs::remove_all(dir);
}
