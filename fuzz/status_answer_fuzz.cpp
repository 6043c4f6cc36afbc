// VLC's answer to a status request: which dialect it shows, the infobar's fields
// read from it in both dialects, and the infobar's texts and widths made of them.

#include <cctype>
#include <cstdint>
#include <memory>

#include "host/xmltree.h"
#include "infobar/infobartimes.h"
#include "support/fuzzhost.h"
#include "vlc/parsexml.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlcstatus.h"

namespace
{
bool allDigits(const eString &text)
{
	if (text.empty())
		return false;
	for (char c : text)
		if (!isdigit(static_cast<unsigned char>(c)))
			return false;
	return true;
}

// "+N min" with N a count of whole minutes, never negative.
void checkRemaining(const eString &text)
{
	FUZZ_CHECK(text.size() > 5 && text.left(1) == "+" && text.right(4) == " min", "the time left reads +N min");
	FUZZ_CHECK(allDigits(text.mid(1, text.size() - 5)), "the minutes left are a count");
}

// "HH:MM": the minute of a clock, the hour at least two digits.
void checkClockTime(const eString &text)
{
	size_t colon = text.find(':');
	FUZZ_CHECK(colon != eString::npos && colon >= 2, "the end time reads HH:MM");
	eString minutes = text.mid(colon + 1);
	FUZZ_CHECK(minutes.size() == 2 && allDigits(minutes) && minutes < "60", "the end minute lies in 00..59");
	FUZZ_CHECK(allDigits(text.left(colon)), "the end hour is a count");
}

void checkStatus(const VlcStatus &status)
{
	FUZZ_CHECK(status.position >= 0 && status.position <= 100, "the position is a percentage");
	checkRemaining(infobartimes::remainingText(status.length, status.time));
	// The seek and the start time as the viewer's keys and the clock can make them.
	const int seeks[] = {0, 90, -90, 1000000};
	for (int seek : seeks)
		checkClockTime(infobartimes::projectedEnd(status.length, seek, 23, 59));
	checkClockTime(infobartimes::projectedEnd(status.length, 0, 0, 0));
	int width = infobartimes::progressWidth(510, status.position);
	FUZZ_CHECK(width >= 0 && width <= 500, "the event bar stays within its skin width");
	FUZZ_CHECK(status.share >= 0 && status.share <= 1, "the position's share lies in 0..1");
	for (size_t i = 0; i < status.tracks.size(); ++i)
	{
		const VlcTrack &track = status.tracks[i];
		FUZZ_CHECK(track.number >= 0 && track.id >= 0, "a track's number and id are counts");
		FUZZ_CHECK(i == 0 || status.tracks[i - 1].number <= track.number, "the tracks come in the order of N");
	}
	size_t byKind = 0;
	for (auto kind : {VlcTrack::Kind::video, VlcTrack::Kind::audio, VlcTrack::Kind::subtitle, VlcTrack::Kind::other})
		byKind += status.tracksOf(kind).size();
	FUZZ_CHECK(byKind == status.tracks.size(), "every track is of one kind");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const eString answer = fuzzhost::text(data, size);
	const VlcDialect &shown = vlcDialectOfStatus(answer);
	FUZZ_CHECK(&shown == (answer.find("<apiversion>") != eString::npos ? &luaDialect() : &classicDialect()),
		"an answer with <apiversion> is Lua's, any other the classic one's");

	std::unique_ptr<XMLTreeParser> tree(parseXml(answer.c_str()));
	for (const VlcDialect *dialect : {&classicDialect(), &luaDialect()})
	{
		setActiveVlcDialect(*dialect);
		VlcStatus status;
		if (tree)
			status.read(tree->RootNode());
		else
			FUZZ_CHECK(status.time == 0 && status.length == 0 && status.codec == "unknown",
				"without an answer the fields stay as made");
		checkStatus(status);
	}
	return 0;
}
