// VLC 3's status.json: where an input plays, and whether a disc chapter asked
// for is the one VLC plays.

#include <cstdint>
#include <string_view>

#include "support/fuzzhost.h"
#include "vlc/inputplace.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// A fresh place starts with title and chapter at -1, which the unread case below expects
	// unchanged.
	VlcInputPlace place;
	const bool read = readInputPlace(std::string_view(reinterpret_cast<const char *>(data), size), place);
	FUZZ_CHECK(read == place.known, "a place is known exactly when it was read");
	if (read)
		FUZZ_CHECK(place.title >= 0 && place.title <= 65535 && place.chapter >= 0 && place.chapter <= 65535,
			"title and chapter are small counts");
	else
		FUZZ_CHECK(place.title == -1 && place.chapter == -1, "an unread answer leaves the place as it was");
	// Each disc kind is checked, whatever the input says.
	for (auto disc : {VlcDialect::Disc::dvd, VlcDialect::Disc::vcd, VlcDialect::Disc::svcd})
	{
		// Chapter 1 must never count as fallen back from, read or not; chapter 20 only counts when
		// a place was read.
		FUZZ_CHECK(!fellBackFrom(disc, 1, place), "the first chapter is never missing");
		if (!read)
			FUZZ_CHECK(!fellBackFrom(disc, 20, place), "without a place nothing counts as missing");
	}
	return 0;
}
