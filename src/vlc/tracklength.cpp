#include "vlc/tracklength.h"

#include <algorithm>
#include <cmath>

#include "vlc/vlcstatus.h"

namespace
{
// A track longer than a day is a misreading.
constexpr double longestTrack = 24 * 3600;
// Whole seconds of time before they tell the length within a few percent.
constexpr int fewestSeconds = 2;
// The shortest interval between two looks that tells the rate.
constexpr double shortestInterval = 0.5;

int lengthOrNone(double seconds)
{
	if (!std::isfinite(seconds) || seconds < 1 || seconds > longestTrack)
		return -1;
	return int(std::lround(seconds));
}
} // namespace

int trackLengthOf(const VlcStatus &status)
{
	if (!status.hasTime || status.time < fewestSeconds || status.share <= 0)
		return -1;
	// VLC's time is the whole seconds played: half a second more is nearer.
	return lengthOrNone((status.time + 0.5) / status.share);
}

int trackLengthFromRate(double shareBefore, double shareAfter, double seconds)
{
	if (!std::isfinite(seconds) || seconds < shortestInterval || !(shareAfter > shareBefore))
		return -1;
	return lengthOrNone(seconds / (shareAfter - shareBefore));
}

eString percentSeekValue(double seconds, int length)
{
	double percent = length > 0 ? 100.0 * std::max(0.0, seconds) / length : 0;
	// The last percent would end the track before the picture is there.
	percent = std::clamp(percent, 0.0, 99.0);
	return eString::format("%.2f%%25", percent);
}
