// The receiver's timer list as the recording-timer guard reads it, and the
// guard's verdict on it at moments around each entry: the verdict is the one
// its rule gives (a running entry decides, else the next to begin; entries over
// are ignored), whatever numbers the file holds.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "host/paths.h"
#include "support/fuzzhost.h"
#include "timerguard/timerlist.h"
#include "timerguard/timerverdict.h"

namespace
{
const char *const timerListFile = "/var/tuxbox/config/enigma/timer.epl";

// The rule, entry by entry.
TimerVerdict expectedVerdict(const TimerList &list, long long now)
{
	TimerVerdict v;
	bool running = false, ahead = false;
	long long latestEnd = 0, nearest = 0;
	for (size_t i = 0; i < list.begins.size(); ++i)
	{
		long long begin = list.begins[i];
		long long end = begin + (i < list.durations.size() ? list.durations[i] : 0);
		if (begin <= now && now < end)
		{
			latestEnd = running ? std::max(latestEnd, end) : end;
			running = true;
		}
		else if (begin > now)
		{
			nearest = ahead ? std::min(nearest, begin - now) : begin - now;
			ahead = true;
		}
	}
	if (running)
	{
		v.kind = TimerVerdict::inProgress;
		v.secondsLeft = latestEnd - now;
	}
	else if (ahead)
	{
		v.kind = nearest <= TimerVerdict::closeDistance ? TimerVerdict::dueSoon : TimerVerdict::later;
		v.distance = nearest;
	}
	return v;
}

void checkVerdict(const TimerList &list, long long now)
{
	TimerVerdict verdict = judgeTimerList(list, now);
	TimerVerdict expected = expectedVerdict(list, now);
	FUZZ_CHECK(verdict.kind == expected.kind, "the verdict's kind follows the rule");
	switch (verdict.kind)
	{
	case TimerVerdict::inProgress:
		FUZZ_CHECK(verdict.secondsLeft == expected.secondsLeft && verdict.secondsLeft > 0,
			"a running entry reports the time until the last one ends");
		break;
	case TimerVerdict::dueSoon:
	case TimerVerdict::later:
		FUZZ_CHECK(verdict.distance == expected.distance && verdict.distance > 0,
			"the next entry reports how far ahead it begins");
		break;
	case TimerVerdict::nothingAhead:
		break;
	}
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzzhost::writeFile(timerListFile, data, size);
	TimerList list;
	FUZZ_CHECK(readTimerList(hostPath(timerListFile), list), "a timer list that exists is read");
	const size_t lines = TimerList::maxLines;
	FUZZ_CHECK(list.begins.size() <= lines && list.durations.size() <= lines && list.types.size() <= lines,
		"at most one value of a kind per line read");
	for (int begin : list.begins)
		if (begin <= TimerList::lastRepeatingBegin)
			FUZZ_CHECK(list.unjudged, "a repeating timer is reported as one the guard cannot judge");

	// Moments around each entry, and a few fixed ones.
	std::vector<long long> moments = {0, 1700000000, INT_MAX, -1};
	for (size_t i = 0; i < list.begins.size() && i < 8; ++i)
	{
		long long begin = list.begins[i];
		long long duration = i < list.durations.size() ? list.durations[i] : 0;
		for (long long now : {begin, begin - 1, begin - TimerVerdict::closeDistance,
				 begin - TimerVerdict::closeDistance - 1, begin + duration - 1, begin + duration})
			moments.push_back(now);
	}
	for (long long now : moments)
		checkVerdict(list, now);
	return 0;
}
