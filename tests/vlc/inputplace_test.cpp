#include "vlc/inputplace.h"

#include <gtest/gtest.h>


namespace
{
// What VLC 3.0 answered while it played chapter 3 of a DVD image's first
// title (the answer trimmed of fields the reader passes over).
const char *const playingChapter3 = R"json({
  "apiversion":3, "time":5, "length":30, "state":"playing",
  "information":{
    "category":{"meta":{"filename":"dvd.iso#1:3"},
                "Stream 0":{"Codec":"MPEG-1/2 Video (mpgv)","Type":"Video"}},
    "title":0, "titles":[0,1], "chapters":[0,1,2,3,4,5,6,7,8,9], "chapter":2
  },
  "position":0.19
})json";

TEST(InputPlace, ReadsTitleAndChapterOfAnOpenInput)
{
	VlcInputPlace place;
	ASSERT_TRUE(readInputPlace(playingChapter3, place));
	EXPECT_TRUE(place.known);
	EXPECT_EQ(0, place.title);
	EXPECT_EQ(2, place.chapter);
}

TEST(InputPlace, AnswersWithoutAPlaceLeaveItUnknown)
{
	const char *cases[] = {
		R"({"state":"stopped","time":0,"apiversion":3})", // no input open
		R"({"information":{"title":0}})",
		R"({"information":{"title":"0","chapter":"2"}})",
		R"({"information":{"title":-1,"chapter":0}})",
		R"({"information":{"title":0,"chapter":1e12}})",
		R"({"information":{"title":0,"chapter":2.5}})",
		R"({"information":[0,2]})",
		R"([{"information":{"title":0,"chapter":2}}])",
		R"({"information":{"title":0,"chapter":2})",       // cut short
		"<root><state>playing</state></root>",               // status.xml
		"",
	};
	for (const char *answer : cases)
	{
		VlcInputPlace place;
		EXPECT_FALSE(readInputPlace(answer, place)) << answer;
		EXPECT_FALSE(place.known);
		EXPECT_EQ(-1, place.title);
	}
	VlcInputPlace place;
	EXPECT_TRUE(readInputPlace(R"({"information":{"title":1.0,"chapter":0}})", place)) << "Lua's whole floats";
	EXPECT_EQ(1, place.title);
}

// VLC falls back to the start of the disc for a chapter it lacks; a place at
// or past the chapter asked for is the chapter, since VLC may have gone on
// before the engine asks.
TEST(InputPlace, AnEarlierPlaceThanTheChapterAskedForIsAFallBack)
{
	using Disc = VlcDialect::Disc;
	const struct
	{
		Disc disc;
		int n;
		int title, chapter;
		bool fellBack;
	} cases[] = {
		{Disc::dvd, 3, 0, 2, false},
		{Disc::dvd, 3, 0, 3, false},  // went on into chapter 4
		{Disc::dvd, 10, 1, 0, false}, // went on into the second title
		{Disc::dvd, 9, 0, 0, true},
		{Disc::dvd, 1, 0, 0, false},
		{Disc::vcd, 2, 1, 0, false},
		{Disc::svcd, 4, 0, 0, true},
		{Disc::vcd, 1, 0, 0, false},
	};
	for (const auto &c : cases)
	{
		VlcInputPlace place;
		place.known = true;
		place.title = c.title;
		place.chapter = c.chapter;
		EXPECT_EQ(c.fellBack, fellBackFrom(c.disc, c.n, place)) << c.n << " " << c.title << ":" << c.chapter;
	}
	EXPECT_FALSE(fellBackFrom(Disc::dvd, 9, VlcInputPlace())) << "nothing known, nothing claimed";
}
} // namespace
