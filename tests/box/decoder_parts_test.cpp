/*
 * Table-driven tests of three pieces of the box's decoder, each used on its own, with time passed
 * in rather than read from a clock. PresentationClock turns a frame's stamp and the current time
 * into the time the frame is due. TsSyncMonitor counts how often a byte stream loses the
 * transport-stream packet rhythm. DryRunWatch reports gaps in the data of a playing stream. Each
 * row runs its steps in order on a fresh object, and the test compares the result with the row's
 * expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

#include "box/dryrunwatch.h"
#include "box/presentationclock.h"
#include "box/tssyncmonitor.h"
#include "support/tsstream.h"

// The pieces the box's decoder is made of, on their own.
namespace
{
using Bytes = std::vector<uint8_t>;

// One call to due: the stamp in microseconds, the current time as microseconds after origin, and
// the due time expected on the same scale.
struct ClockStep
{
	int64_t ptsUs;
	int64_t nowUs;
	int64_t dueUs;
};

struct ClockCase
{
	const char *name;
	std::vector<ClockStep> steps;
};

// Table cases print as their names in test listings.
void PrintTo(const ClockCase &c, std::ostream *os)
{
	*os << c.name;
}

class PresentationClockTest : public ::testing::TestWithParam<ClockCase>
{
};

TEST_P(PresentationClockTest, SchedulesFramesByTheirStamps)
{
	PresentationClock clock;
	// origin is a default time point; only the offsets from it matter.
	const PresentationClock::TimePoint origin{};
	int step = 0;
	for (const ClockStep &s : GetParam().steps)
	{
		auto due = clock.due(s.ptsUs, origin + std::chrono::microseconds(s.nowUs));
		EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(due - origin).count(), s.dueUs)
			<< "step " << step;
		++step;
	}
}

// From the rows: "steady" anchors stamp 1000000 at time 0, so stamp 1040000 is due at 40000 even
// when asked at 10000. A call 1.5 s late keeps the schedule, while one 3 s late anchors again, so
// the next frame is due 40 ms after that call. Jumps forward or back in the stamps anchor at once.
// INT64_MAX or INT64_MIN stamps do not overflow; they are due at the call's time.
INSTANTIATE_TEST_SUITE_P(
	Clock, PresentationClockTest,
	::testing::Values(ClockCase{"steady", {{1000000, 0, 0}, {1040000, 0, 40000}, {1080000, 10000, 80000}}},
			  ClockCase{"lateWithinLimit", {{0, 0, 0}, {40000, 1500000, 40000}}},
			  ClockCase{"stallAnchorsAgain", {{0, 0, 0}, {40000, 3000000, 3000000}, {80000, 3000000, 3040000}}},
			  ClockCase{"jumpForward", {{0, 0, 0}, {10000000, 0, 0}, {10040000, 0, 40000}}},
			  ClockCase{"jumpBackward", {{10000000, 0, 0}, {0, 0, 0}, {40000, 0, 40000}}},
			  ClockCase{"damagedStamp", {{0, 0, 0}, {INT64_MAX, 0, 0}, {INT64_MIN, 5, 5}}}),
	[](const auto &info) { return std::string(info.param.name); });

// A packet of the null PID: only where its sync byte stands matters here.
Bytes nullPacket()
{
	eString p = tsPacket(0x1FFF);
	return Bytes(p.begin(), p.end());
}

Bytes join(std::initializer_list<Bytes> parts)
{
	Bytes out;
	for (const Bytes &p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

struct SyncCase
{
	const char *name;
	Bytes bytes;
	size_t chunk; // fed in pieces of this size
	// Lost syncs the whole feed must report, summed over all pieces.
	unsigned losses;
};

void PrintTo(const SyncCase &c, std::ostream *os)
{
	*os << c.name;
}

class TsSyncMonitorTest : public ::testing::TestWithParam<SyncCase>
{
};

TEST_P(TsSyncMonitorTest, CountsLostSyncs)
{
	const SyncCase &c = GetParam();
	TsSyncMonitor monitor;
	// Losses are summed over every feed call. The small-piece and byte-by-byte rows give the same
	// total as one large feed, so the monitor carries its place in the rhythm from one call to the
	// next.
	monitor.reset();
	unsigned losses = 0;
	for (size_t at = 0; at < c.bytes.size(); at += c.chunk)
		losses += monitor.feed(c.bytes.data() + at, std::min(c.chunk, c.bytes.size() - at));
	EXPECT_EQ(losses, c.losses);
}

Bytes cut(Bytes b, size_t size)
{
	// Keeps only the first size bytes, so a packet cut to 100 is a short packet that still starts
	// with its sync byte.
	b.resize(size);
	return b;
}

// Bytes of 0xFF before the first packet cost no loss. A packet cut short, garbage between packets,
// or a run of 0x47 bytes among the garbage each cost one.
INSTANTIATE_TEST_SUITE_P(
	Sync, TsSyncMonitorTest,
	::testing::Values(SyncCase{"clean", join({nullPacket(), nullPacket(), nullPacket()}), 4096, 0},
			  SyncCase{"cleanInSmallPieces", join({nullPacket(), nullPacket(), nullPacket()}), 7, 0},
			  SyncCase{"leadingBytesOfAResumedWriter", join({Bytes(50, 0xFF), nullPacket(), nullPacket()}), 4096, 0},
			  SyncCase{"packetCutShort", join({nullPacket(), cut(nullPacket(), 100), nullPacket(), nullPacket()}), 4096, 1},
			  SyncCase{"cutShortByteByByte", join({nullPacket(), cut(nullPacket(), 100), nullPacket(), nullPacket()}), 1, 1},
			  SyncCase{"garbageBetween", join({nullPacket(), Bytes(20, 0xFF), nullPacket(), nullPacket()}), 64, 1},
			  SyncCase{"falseSyncInGarbage", join({nullPacket(), Bytes(20, 0x47), nullPacket()}), 4096, 1}),
	[](const auto &info) { return std::string(info.param.name); });

// What the decoder tells the watch, at a time in milliseconds where it matters.
struct DryStep
{
	enum Kind { set, play, pause, empty, data } kind;
	int ms = 0;
};

struct DryCase
{
	const char *name;
	std::vector<DryStep> steps;
	std::vector<int> reported; // the dry runs' lengths in ms, in order
};

void PrintTo(const DryCase &c, std::ostream *os)
{
	*os << c.name;
}

class DryRunWatchTest : public ::testing::TestWithParam<DryCase>
{
};

// Only data steps can report: dataCame returns true and fills in the gap's length when the gap
// counts, and count must equal the number of gaps reported.
TEST_P(DryRunWatchTest, ReportsOnlyTheGapsOfAPlayingStream)
{
	DryRunWatch watch;
	const DryRunWatch::TimePoint origin{};
	std::vector<int> reported;
	for (const DryStep &s : GetParam().steps)
	{
		auto at = origin + std::chrono::milliseconds(s.ms);
		DryRunWatch::Duration length{};
		switch (s.kind)
		{
		case DryStep::set: watch.streamBegins(); break;
		case DryStep::play: watch.played(); break;
		case DryStep::pause: watch.paused(); break;
		case DryStep::empty: watch.empty(at); break;
		case DryStep::data:
			if (watch.dataCame(at, length))
				reported.push_back(int(std::chrono::duration_cast<std::chrono::milliseconds>(length).count()));
			break;
		}
	}
	EXPECT_EQ(reported, GetParam().reported);
	EXPECT_EQ(watch.count(), reported.size());
}

using D = DryStep;
// From the rows: a gap runs from the first empty look to the data, so 1000 to 1700 is 700. 199 ms
// reports nothing, while 200 reports 200. Each gap is reported once. Nothing counts before the
// first play after a set, while paused, or across a new set, and after a pause the next empty look
// starts the gap.
INSTANTIATE_TEST_SUITE_P(
	DryRuns, DryRunWatchTest,
	::testing::Values(
		DryCase{"gapInAPlayingStream", {{D::set}, {D::play}, {D::empty, 1000}, {D::data, 4000}}, {3000}},
		DryCase{"measuredFromTheFirstEmptyLook",
			{{D::set}, {D::play}, {D::empty, 1000}, {D::empty, 1500}, {D::data, 1700}}, {700}},
		DryCase{"shortGapIsJitter", {{D::set}, {D::play}, {D::empty, 1000}, {D::data, 1199}}, {}},
		DryCase{"gapAtTheThreshold", {{D::set}, {D::play}, {D::empty, 1000}, {D::data, 1200}}, {200}},
		DryCase{"eachGapOnce",
			{{D::set}, {D::play}, {D::empty, 0}, {D::data, 500}, {D::data, 900}, {D::play}, {D::empty, 2000},
				{D::data, 2300}},
			{500, 300}},
		DryCase{"waitForTheFirstFrame", {{D::set}, {D::empty, 0}, {D::data, 5000}, {D::play}}, {}},
		DryCase{"beforeAnySet", {{D::empty, 0}, {D::data, 5000}}, {}},
		DryCase{"pauseWhileDry", {{D::set}, {D::play}, {D::empty, 0}, {D::pause}, {D::data, 5000}}, {}},
		DryCase{"afterAPauseCountsFromTheNextEmptyLook",
			{{D::set}, {D::play}, {D::empty, 0}, {D::pause}, {D::empty, 6000}, {D::data, 6400}}, {400}},
		DryCase{"flushOrNewStreamEndsIt",
			{{D::set}, {D::play}, {D::empty, 0}, {D::set}, {D::empty, 100}, {D::data, 5000}}, {}},
		DryCase{"newStreamCountsOnceItPlays",
			{{D::set}, {D::play}, {D::empty, 0}, {D::set}, {D::data, 5000}, {D::play}, {D::empty, 6000},
				{D::data, 7000}},
			{1000}}),
	[](const auto &info) { return std::string(info.param.name); });
} // namespace
