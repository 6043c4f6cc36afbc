// The two dialects of VLC's web interface, checked against answers that a real
// VLC 3 gave (tests/fixtures/vlc3) and against the classic double, and how the
// plug-in finds out which one it talks to.

#include <gtest/gtest.h>

#include <memory>

#include "config/equeltconfig.h"
#include "host/xmltree.h"
#include "support/pieces.h"
#include "support/testfiles.h"
#include "support/hostfixture.h"
#include "support/vlcdouble.h"
#include "vlc/basicauth.h"
#include "vlc/listingcheck.h"
#include "vlc/parsexml.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlcstatus.h"

namespace
{
// The text is returned even when the file is missing, so the test goes on. The empty answer then
// fails the test's own expectations, next to the note about running through ctest.
eString vlc3Answer(const char *name)
{
	eString text = readSourceFile(eString("tests/fixtures/vlc3/") + name);
	EXPECT_FALSE(text.empty()) << name << " not found; run through ctest";
	return text;
}

// The active dialect is process-wide state, read by activeVlcDialect and by VlcStatus::read. Going
// back to classic after each test keeps a switch to lua from reaching the next test.
class DialectTest : public ::testing::Test
{
protected:
	void TearDown() override { setActiveVlcDialect(classicDialect()); }
};

// Every three bytes become four characters, and a short last group is padded with "=". For
// example, ":secret" has 7 bytes: two full groups give 8 characters, and the single byte left over
// gives "OA==".
TEST(Base64, EncodesWithPadding)
{
	const std::pair<const char *, const char *> cases[] = {
		{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {":secret", "OnNlY3JldA=="},
		{"alice:secret", "YWxcN1T6w3LerkR7"}};
	for (const auto &[text, encoded] : cases)
		EXPECT_EQ(encoded, base64Encode(text)) << text;
	// Bytes above 127 are bytes, not signed characters.
	EXPECT_EQ("/+8=", base64Encode("\xff\xef"));
	EXPECT_EQ("Authorization: Basic OnNlY3JldA==\r\n", basicAuthorizationHeader(":secret"));
}

TEST_F(DialectTest, ListingsOfEachGenerationAreRecognisedOnlyByTheirOwnDialect)
{
	eString luaListing = vlc3Answer("browse-dir.xml");
	eString luaError = vlc3Answer("browse-missing.html");
	eString classicListing = VlcDouble::browseXml({{"directory", "..", "/films/..", 0}});
	eString classicError = "<html><head><title>Error 404</title></head><body><element type=\"file\"/></body></html>";

	EXPECT_TRUE(luaDialect().validListing(luaListing));
	EXPECT_FALSE(luaDialect().validListing(luaError));
	EXPECT_FALSE(luaDialect().validListing("<root>\n</root>\n")) << "an answer without entries";
	// VLC 3 writes its attributes in another order, so the classic test never
	// finds a listing in its answers.
	EXPECT_FALSE(classicDialect().validListing(luaListing));
	EXPECT_TRUE(classicDialect().validListing(classicListing));
	EXPECT_FALSE(classicDialect().validListing(classicError));

	// Each generation names its entry kinds in its own words. Lua uses "dir" and "file", classic
	// uses "directory". The other generation's word yields other.
	EXPECT_EQ(VlcDialect::EntryKind::directory, luaDialect().entryKind("dir"));
	EXPECT_EQ(VlcDialect::EntryKind::file, luaDialect().entryKind("file"));
	EXPECT_EQ(VlcDialect::EntryKind::other, luaDialect().entryKind("directory"));
	EXPECT_EQ(VlcDialect::EntryKind::directory, classicDialect().entryKind("directory"));
	EXPECT_EQ(VlcDialect::EntryKind::other, classicDialect().entryKind("dir"));
}

// A listing is read as it arrives: the check finds its marks also where a
// piece's end cuts them, and the pieces decode to what the whole answer does.
TEST_F(DialectTest, AnAnswerInPiecesIsCheckedAndDecodedAsTheWholeAnswer)
{
	// A VLC 3 listing, VLC 3's error page, a classic listing with escaped paths, a classic error
	// page, a fragment that mixes a listing mark with an error title, and an empty answer.
	const eString answers[] = {
		vlc3Answer("browse-dir.xml"),
		vlc3Answer("browse-missing.html"),
		VlcDouble::browseXml({{"directory", "..", "C%3A%5CFilme%5C..", 0}, {"file", "a+b%25", "C%3A%5Ca", 1}}),
		"<html><head><title>Error 404</title></head><body><element type=\"file\"/></body></html>",
		"<element <title>Error loading</title>",
		"",
	};
	// Every split from everySplit is fed piece by piece, so that marks cut at a piece boundary are
	// tested.
	for (const VlcDialect *dialect : {&classicDialect(), &luaDialect()})
		for (const eString &answer : answers)
			for (const std::vector<std::string_view> &pieces : everySplit(answer))
			{
				// The check and the decoder keep state across pieces, so each split needs fresh
				// ones.
				ListingCheck check(*dialect);
				std::unique_ptr<ListingDecoder> decoder = dialect->listingDecoder();
				eString decoded;
				for (std::string_view piece : pieces)
				{
					check.take(piece.data(), piece.size());
					std::string_view text = decoder->decode(piece.data(), piece.size(), false);
					decoded.append(text.data(), text.size());
				}
				// The closing call with no data and the end flag set returns whatever the decoder
				// still held back.
				std::string_view end = decoder->decode(nullptr, 0, true);
				decoded.append(end.data(), end.size());
				SCOPED_TRACE(eString(dialect->name()) + " dialect, " + std::to_string(pieces.size()) + " pieces of " +
					answer.left(40));
				EXPECT_EQ(dialect->validListing(answer), check.valid());
				EXPECT_EQ(answer.empty(), check.empty());
				EXPECT_EQ(dialect->listingText(answer), decoded);
			}
}

// The classic form appends " :sout=" to the input and then the chain unescaped. The lua form sends
// the chain as its own option, with "#" as %23 and every "=" as %3D.
TEST_F(DialectTest, PlayRequestsCarryTheOutputChainAsEachGenerationReadsIt)
{
	const eString chain = "#transcode{vcodec=mpeg2,vb=1024,acodec=mpga,ab=192,channels=2,audio-sync}:"
						  "std{access=http,mux=ts,dst=:8081/dboxstream}";
	EXPECT_EQ("requests/status.xml?command=in_play&input=%2ffilm%2eavi%20%3Asout%3D" + chain,
		classicDialect().playRequest("%2ffilm%2eavi", chain));
	// Every "=" inside the option escaped: VLC 3 cuts the value at the first one.
	EXPECT_EQ("requests/status.xml?command=in_play&input=%2ffilm%2eavi&option=:sout%3D%23transcode{vcodec%3Dmpeg2,"
			  "vb%3D1024,acodec%3Dmpga,ab%3D192,channels%3D2,audio-sync}:std{access%3Dhttp,mux%3Dts,dst%3D:8081/"
			  "dboxstream}",
		luaDialect().playRequest("%2ffilm%2eavi", chain));
	// Whatever the settings add to the chain stays inside the option.
	EXPECT_EQ("requests/status.xml?command=in_play&input=x&option=:sout%3D%23transcode{a%3Db%26c%20d%2Be%25}",
		luaDialect().playRequest("x", "#transcode{a=b&c d+e%}"));
}

// Classic takes the integer at the start of the text, so "0.2387…" gives 0 and "1e308" gives 1.
// Lua multiplies the fraction by 100 and drops the rest, so 0.999 gives 99 and 57 gives 100. Both
// dialects keep the result within 0 to 100, and NaN, empty text, non-numbers and null give 0.
TEST_F(DialectTest, PositionIsPercentInTheClassicAndAFractionInLua)
{
	struct Case
	{
		const char *text;
		int classic;
		int lua;
	};
	const Case cases[] = {{"0.23878535628319", 0, 23}, {"57", 57, 100}, {"1", 1, 100}, {"0", 0, 0},
		{"0.999", 0, 99}, {"-0.5", 0, 0}, {"nan", 0, 0}, {"1e308", 1, 100}, {"", 0, 0}, {"x", 0, 0},
		// A damaged answer: the percentage is held to its range.
		{"100", 100, 100}, {"101", 100, 100}, {"-7", 0, 0}, {"99999999999999999999", 100, 100},
		{"-2147483648", 0, 0}};
	for (const Case &c : cases)
	{
		EXPECT_EQ(c.classic, classicDialect().positionPercent(c.text)) << c.text;
		EXPECT_EQ(c.lua, luaDialect().positionPercent(c.text)) << c.text;
	}
	EXPECT_EQ(0, luaDialect().positionPercent(nullptr));
	EXPECT_EQ(0, classicDialect().positionPercent(nullptr));
}

TEST_F(DialectTest, TheStatusOfVlc3IsReadThroughTheLuaDialect)
{
	eString answer = vlc3Answer("status-playing.xml");
	std::unique_ptr<XMLTreeParser> tree(parseXml(answer.c_str()));
	ASSERT_TRUE(tree);

	// VlcStatus::read goes through the active dialect, so the dialect must be set before reading.
	setActiveVlcDialect(luaDialect());
	VlcStatus status;
	status.read(tree->RootNode());
	EXPECT_EQ(4, status.time);
	EXPECT_EQ(20, status.length);
	EXPECT_EQ(23, status.position);
	EXPECT_EQ("mp4v", status.codec) << "the fourcc, as the classic interface gives it";
	EXPECT_EQ("320x240", status.pictureSize);

	// Read as classic, the picture size is not found under its German name.
	setActiveVlcDialect(classicDialect());
	VlcStatus classic;
	classic.read(tree->RootNode());
	EXPECT_EQ(0, classic.position);
	EXPECT_EQ("unknown", classic.pictureSize);
}

// Lua keeps only the name inside a pair of parentheses that ends the text, trimmed of blanks:
// "(mp3 )" gives "mp3". Parentheses in the middle of the text, or empty ones, leave it unchanged.
// Classic always returns the description as it is.
TEST_F(DialectTest, Vlc3sCodecDescriptionIsShortenedToItsFourcc)
{
	const std::pair<const char *, const char *> cases[] = {{"MPEG-4 Video (mp4v)", "mp4v"},
		{"MPEG Audio layer 3 (mp3 )", "mp3"}, {"mpgv", "mpgv"}, {"odd (x) name", "odd (x) name"}, {"()", "()"},
		{"", ""}};
	for (const auto &[codec, shown] : cases)
		EXPECT_EQ(shown, luaDialect().codecName(codec)) << codec;
	EXPECT_EQ("MPEG-4 Video (mp4v)", classicDialect().codecName("MPEG-4 Video (mp4v)"));
	EXPECT_EQ("", luaDialect().codecName(nullptr));
}

TEST_F(DialectTest, CommandAnswersAndCredentialsOfTheRawRequests)
{
	eString accepted = vlc3Answer("raw-command-answer.txt");
	eString refused = vlc3Answer("raw-command-no-auth.txt");
	// Lua accepts the VLC 3 command answer and a plain 200, but not the answer without
	// credentials. Classic accepts the plain 200 but not VLC 3's answer.
	EXPECT_TRUE(luaDialect().commandSucceeded(accepted.c_str()));
	EXPECT_FALSE(luaDialect().commandSucceeded(refused.c_str()));
	EXPECT_TRUE(luaDialect().commandSucceeded("HTTP/1.0 200 OK\r\n"));
	EXPECT_FALSE(classicDialect().commandSucceeded(accepted.c_str()));
	EXPECT_TRUE(classicDialect().commandSucceeded("HTTP/1.0 200 OK\r\n"));

	// Only the lua dialect adds an Authorization header to raw requests, and only when the
	// credentials are not empty.
	EXPECT_EQ("Authorization: Basic OnNlY3JldA==\r\n", luaDialect().rawRequestHeaders(":secret"));
	EXPECT_EQ("", luaDialect().rawRequestHeaders(""));
	EXPECT_EQ("", classicDialect().rawRequestHeaders("alice:secret"));
}

// The credentials are "user:pass" whenever there is a password, so a password alone gives
// ":secret". A user name without a password gives empty credentials, so no header is sent.
TEST(Credentials, APasswordIsAlwaysSentAUserNameAloneNever)
{
	const struct
	{
		const char *user, *pass, *credentials;
	} cases[] = {{"alice", "secret", "alice:secret"}, {"", "secret", ":secret"}, {"alice", "", ""}, {"", "", ""}};
	for (const auto &c : cases)
	{
		VlcServer server;
		server.user = c.user;
		server.pass = c.pass;
		EXPECT_EQ(c.credentials, vlcCredentials(server)) << c.user << ":" << c.pass;
	}
}

class DialectChoiceTest : public DialectTest
{
protected:
	// The server points at the double's web port on loopback with the password "secret". An empty
	// api leaves the choice to VLC's answer, and a known name fixes the dialect.
	VlcServer serverOf(const VlcDouble &double_, const char *api = "")
	{
		VlcServer server;
		server.address = "127.0.0.1";
		server.webPort = eString::format("%d", double_.webPort());
		server.pass = "secret";
		server.api = api;
		return server;
	}

	HostFixture host;
	Watchdog watchdog{60, "dialect choice test"};
};

// The second argument marks a fresh start. With true the status page is fetched once with Basic
// credentials. With false the same server keeps the earlier choice and sends no request, while
// another server is still asked once.
TEST_F(DialectChoiceTest, VlcIsAskedOnceAndItsStatusDecides)
{
	VlcDouble lua;
	lua.setStatusXml(vlc3Answer("status-playing.xml"));
	chooseVlcDialect(serverOf(lua), true);
	EXPECT_STREQ("lua", activeVlcDialect().name());
	ASSERT_EQ(1u, lua.requests().size());
	EXPECT_EQ("/requests/status.xml", lua.requests()[0].target);
	EXPECT_EQ("Basic OnNlY3JldA==", lua.requests()[0].header("Authorization"));

	// A later load of the same set keeps the decision; a fresh start asks again.
	chooseVlcDialect(serverOf(lua), false);
	EXPECT_EQ(1u, lua.requests().size());
	chooseVlcDialect(serverOf(lua), true);
	EXPECT_EQ(2u, lua.requests().size());

	VlcDouble classic;
	chooseVlcDialect(serverOf(classic), false);
	EXPECT_STREQ("classic", activeVlcDialect().name());
	EXPECT_EQ(1u, classic.requests().size());
}

// A 401, a 500 or a refused connection each fall back to classic and leave nothing settled. Each
// of the three loads therefore connects again, and the first real answer then selects lua.
TEST_F(DialectChoiceTest, WithoutAnAnswerItIsClassicUntilTheNextLoad)
{
	VlcDouble vlc;
	vlc.setStatusXml(vlc3Answer("status-playing.xml"));
	setActiveVlcDialect(luaDialect());
	for (int code : {401, 500})
	{
		vlc.setStatusCode(code);
		chooseVlcDialect(serverOf(vlc), false);
		EXPECT_STREQ("classic", activeVlcDialect().name()) << code;
	}
	vlc.setStatusCode(0);
	vlc.setFailure(VlcDouble::Failure::refuse);
	chooseVlcDialect(serverOf(vlc), false);
	EXPECT_STREQ("classic", activeVlcDialect().name());
	EXPECT_EQ(3u, vlc.connections(VlcDouble::Port::web)) << "each load without an answer asks";

	vlc.setFailure(VlcDouble::Failure::none);
	chooseVlcDialect(serverOf(vlc), false);
	EXPECT_STREQ("lua", activeVlcDialect().name());
}

// "classic" and "lua" are taken without a request. "LUA3" does not match either name, so VLC is
// asked, and its status makes the dialect lua.
TEST_F(DialectChoiceTest, TheSettingsMayNameTheDialect)
{
	VlcDouble vlc;
	vlc.setStatusXml(vlc3Answer("status-playing.xml"));
	chooseVlcDialect(serverOf(vlc, "classic"), true);
	EXPECT_STREQ("classic", activeVlcDialect().name());
	chooseVlcDialect(serverOf(vlc, "lua"), true);
	EXPECT_STREQ("lua", activeVlcDialect().name());
	EXPECT_TRUE(vlc.requests().empty()) << "a named dialect needs no question";

	// An unknown name is no name: VLC is asked.
	chooseVlcDialect(serverOf(vlc, "LUA3"), true);
	EXPECT_STREQ("lua", activeVlcDialect().name());
	EXPECT_EQ(1u, vlc.requests().size());
}
// A disc chapter's address in each generation's form: VLC 3 reads neither
// "@title:chapter" nor a chapter with a leading zero (08 is a bad octal number
// to it), and offers an (S)VCD's entries as its tracks, counted from 0.
TEST(DiscAddress, EachGenerationWritesItsOwnForm)
{
	using Disc = VlcDialect::Disc;
	// Classic writes the title as "@1:" and the chapter as two digits, followed by "-". Lua writes
	// a DVD chapter as "#1:n" without padding and adds "/" around a drive letter ("D:" becomes
	// "/D:/"). For a VCD or SVCD, lua writes the track as n-1, so chapter 2 is "#1".
	const struct
	{
		const VlcDialect &dialect;
		Disc disc;
		const char *drive;
		int n;
		bool mediaDrive;
		const char *address;
	} cases[] = {
		{classicDialect(), Disc::dvd, "D:", 7, false, "dvdsimple://D:@1:07-"},
		{classicDialect(), Disc::vcd, "/media/cdrom", 1, false, "vcd:///media/cdrom@1:01-"},
		{classicDialect(), Disc::svcd, "/media/cdrom", 20, true, "svcd:////media/cdrom@1:20-"},
		{luaDialect(), Disc::dvd, "D:", 3, false, "dvdsimple:///D:/#1:3"},
		{luaDialect(), Disc::dvd, "/dev/sr0", 8, false, "dvdsimple:///dev/sr0#1:8"},
		{luaDialect(), Disc::dvd, "/srv/discs/dvd.iso", 10, true, "dvdsimple:///srv/discs/dvd.iso#1:10"},
		{luaDialect(), Disc::vcd, "/srv/discs/vcd.cue", 1, false, "vcd:///srv/discs/vcd.cue#0"},
		{luaDialect(), Disc::svcd, "/media/cdrom", 2, false, "svcd:///media/cdrom#1"},
		{luaDialect(), Disc::vcd, "E:", 2, false, "vcd:///E:/#1"},
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.address, c.dialect.discChapterAddress(c.disc, c.drive, c.n, c.mediaDrive))
			<< c.dialect.name() << " " << c.drive << " " << c.n;
}

// The engine reads the chapter back from the address it starts, to compare it
// with what VLC plays; only VLC 3 tells, so only its form is read.
TEST(DiscAddress, TheLuaFormReadsBackAsItsChapter)
{
	using Disc = VlcDialect::Disc;
	// For every disc kind, every chapter from 1 to 20, and drives that include a path containing "
	// #1 ", the lua address must read back to the same disc and chapter. The classic form must
	// never read back.
	for (Disc disc : {Disc::dvd, Disc::vcd, Disc::svcd})
		for (const char *drive : {"D:", "/dev/sr0", "/srv/my #1 discs/dvd.iso"})
			for (int n = 1; n <= 20; ++n)
			{
				Disc read = Disc::dvd;
				int chapter = 0;
				ASSERT_TRUE(luaDialect().discChapterOf(luaDialect().discChapterAddress(disc, drive, n, false), read,
					chapter))
					<< drive << " " << n;
				EXPECT_EQ(disc, read);
				EXPECT_EQ(n, chapter);
				EXPECT_FALSE(classicDialect().discChapterOf(
					classicDialect().discChapterAddress(disc, drive, n, false), read, chapter));
			}
	// Rejected addresses are a plain file with "#", a missing chapter mark, a title other than 1,
	// an empty chapter, a negative track, trailing letters, chapter 0 and "#123" on a VCD.
	Disc disc;
	int n;
	for (const char *other : {"/films/a#1:3.avi", "dvdsimple:///dev/sr0", "dvdsimple:///dev/sr0#2:3",
			 "dvdsimple:///dev/sr0#1:", "vcd:///x.cue#-1", "vcd:///x.cue#1a", "dvdsimple:///x#1:0", "vcd:///x#123"})
		EXPECT_FALSE(luaDialect().discChapterOf(other, disc, n)) << other;
}
} // namespace
