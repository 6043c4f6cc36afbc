#include "session/resumepoint.h"

#include <algorithm>
#include <cmath>

ResumePoint judgeStop(const StopReport &report)
{
	ResumePoint point;
	if (!report.answered || !report.hasTime || report.time < 0 || report.time > longestFileSeconds)
		return point;
	// A length that cannot be right says nothing about the end of the file.
	const bool knownLength = report.hasLength && report.length > 0 && report.length <= longestFileSeconds;
	// VLC's time is ahead of the picture by what is held: taking it off starts a
	// resume a little early rather than late.
	double held = std::isfinite(report.heldSeconds) ? std::clamp(report.heldSeconds, 0.0, double(report.time)) : 0.0;
	int seen = int(std::floor(double(report.time) - held));
	if (report.hasPosition && std::isfinite(report.position) && report.position >= 0 &&
		report.position <= longestFileSeconds)
		seen = int(std::floor(report.position));
	if (seen < resumeHeadSeconds || (knownLength && seen >= report.length - resumeTailSeconds))
	{
		point.verdict = ResumePoint::Verdict::forget;
		return point;
	}
	point.verdict = ResumePoint::Verdict::remember;
	point.minutes = seen / 60;
	return point;
}
