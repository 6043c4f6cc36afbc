// The tracks of the file that plays, from VLC 3's status answer in whatever
// language VLC runs: recorded from Debian's VLC 3 playing an MKV with an
// English and a German audio track, a German subtitle track and a .srt beside
// it, once in English, once in German and once in French.

#include <gtest/gtest.h>

#include <memory>

#include "host/xmltree.h"
#include "support/testfiles.h"
#include "vlc/parsexml.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlcstatus.h"

namespace
{
// Reads a recorded answer from the fixtures directory, parses it as XML and fills a status from
// its root; a missing file is flagged, and an unparsable one leaves a default status, so the size
// checks that follow fail rather than crash.
VlcStatus statusOf(const char *fixture)
{
	eString answer = readSourceFile(eString("tests/fixtures/vlc3/") + fixture);
	EXPECT_FALSE(answer.empty()) << fixture;
	std::unique_ptr<XMLTreeParser> tree(parseXml(answer.c_str()));
	VlcStatus status;
	if (tree)
		status.read(tree->RootNode());
	return status;
}

// Each test reads with the Lua dialect active, and the classic dialect is set again afterwards so
// that later tests in the same run see it.
class TracksTest : public ::testing::Test
{
protected:
	void SetUp() override { setActiveVlcDialect(luaDialect()); }
	void TearDown() override { setActiveVlcDialect(classicDialect()); }
};

TEST_F(TracksTest, EveryLanguageOfVlcGivesTheSameTracksInTheOrderOfTheirNumbers)
{
	using Kind = VlcTrack::Kind;
	const struct
	{
		const char *fixture;
		const char *english, *german;
	} cases[] = {
		{"status-tracks-en.xml", "English", "German"},
		{"status-tracks-de.xml", "Englisch", "Deutsch"},
		{"status-tracks-fr.xml", "Anglais", "Allemand"},
	};
	for (const auto &c : cases)
	{
		// Names the fixture in every failure below, since the three languages share the same
		// checks.
		SCOPED_TRACE(c.fixture);
		VlcStatus status = statusOf(c.fixture);
		ASSERT_EQ(5u, status.tracks.size());
		// The five tracks in number order: the video, the English and German audio, the German
		// subtitle track and the .srt.
		const Kind kinds[] = {Kind::video, Kind::audio, Kind::audio, Kind::subtitle, Kind::subtitle};
		for (int n = 0; n < 5; ++n)
		{
			EXPECT_EQ(n, status.tracks[n].number);
			EXPECT_EQ(n, status.tracks[n].id);
			EXPECT_EQ(kinds[n], status.tracks[n].kind) << n;
		}
		std::vector<VlcTrack> audio = status.tracksOf(Kind::audio);
		ASSERT_EQ(2u, audio.size());
		// Language names come translated into the language VLC runs in, so each case brings its
		// own words, while the codec text is the same in all three.
		EXPECT_EQ(c.english, audio[0].language);
		EXPECT_EQ(c.german, audio[1].language);
		EXPECT_EQ("MPEG Audio layer 1/2 (mpga)", audio[0].codec);
		EXPECT_EQ(c.german, status.tracks[3].language);
		EXPECT_EQ("", status.tracks[4].language) << "the .srt beside the file";
		// The infobar's fields, whatever the language.
		EXPECT_EQ("320x240", status.pictureSize);
		EXPECT_EQ("mp4v", status.codec);
	}
}

TEST_F(TracksTest, OriginalIdsAndOddCategoriesAreTakenAsVlcGivesThem)
{
	// Of these six categories only 'Stream 2', 'Stream 1' and the Hungarian '5. adatfolyam' become
	// tracks; 'meta', 'Stream x' and 'Stream 99999999' yield none.
	const char *answer = "<root><information>"
						 "<category name='Stream 2'><info name='Type'>Audio</info>"
						 "<info name='Original ID'>4352</info><info name='Description'>Director</info></category>"
						 "<category name='5. adatfolyam'><info name='Típus'>x</info></category>"
						 "<category name='meta'><info name='Type'>Audio</info></category>"
						 "<category name='Stream x'><info name='Type'>Audio</info></category>"
						 "<category name='Stream 99999999'><info name='Type'>Audio</info></category>"
						 "<category name='Stream 1'><info name='Type'>Subtitle</info>"
						 "<info name='Original ID'>-7</info></category>"
						 "</information></root>";
	std::unique_ptr<XMLTreeParser> tree(parseXml(answer));
	ASSERT_TRUE(tree);
	VlcStatus status;
	status.read(tree->RootNode());
	// Tracks come out ordered by number, not by their place in the answer: Stream 1 comes first
	// though it follows Stream 2.
	ASSERT_EQ(3u, status.tracks.size());
	EXPECT_EQ(1, status.tracks[0].number);
	EXPECT_EQ(0, status.tracks[0].id) << "a negative id is held to 0";
	EXPECT_EQ(2, status.tracks[1].number);
	EXPECT_EQ(4352, status.tracks[1].id);
	EXPECT_EQ("Director", status.tracks[1].description);
	EXPECT_EQ(5, status.tracks[2].number) << "Hungarian puts the number first";
	// A type text the reader does not recognise, here "x", gives the kind other.
	EXPECT_EQ(VlcTrack::Kind::other, status.tracks[2].kind);
}
} // namespace
