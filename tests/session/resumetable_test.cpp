// The table of resume positions (what it keeps, what it forgets, what its file
// survives) and the verdict a stop gives from VLC's status.

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "host/paths.h"
#include "session/resumepoint.h"
#include "session/resumetable.h"
#include "support/hostfixture.h"

namespace
{
// One key shared by the tests below: address, port and path together name a position.
const ResumeKey filmA{"192.168.0.10", "8080", "/films/a.avi"};

class ResumeTableTest : public ::testing::Test
{
protected:
	eString file() const { return hostPath(resumeFile); }

	// Reads the whole file as raw bytes; binary mode keeps newlines untranslated, so the text can
	// be compared byte for byte.
	std::string fileText() const
	{
		std::ifstream in(file().c_str(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	HostFixture host;
};

TEST_F(ResumeTableTest, KeepsOnePositionPerFileOfEachServerSet)
{
	ResumeTable table;
	const ResumeKey sameNameElsewhere{"192.168.0.10", "8080", "/films/old/a.avi"};
	const ResumeKey otherPort{"192.168.0.10", "8081", "/films/a.avi"};
	const ResumeKey otherPc{"192.168.0.11", "8080", "/films/a.avi"};
	table.remember(filmA, 42);
	table.remember(sameNameElsewhere, 7);
	table.remember(otherPort, 8);
	table.remember(otherPc, 9);
	// Remembering filmA again replaces its 42 with 43 rather than adding an entry, so the size
	// stays 4.
	table.remember(filmA, 43);

	EXPECT_EQ(4u, table.size());
	EXPECT_EQ(43, table.find(filmA));
	EXPECT_EQ(7, table.find(sameNameElsewhere));
	EXPECT_EQ(8, table.find(otherPort));
	EXPECT_EQ(9, table.find(otherPc));
	EXPECT_EQ(-1, table.find({"192.168.0.10", "8080", "/films/b.avi"}));

	// positionsOf gathers path to minutes for one address and port: the two /films entries on 8080
	// of that address, not the other port or the other machine.
	auto positions = table.positionsOf("192.168.0.10", "8080");
	EXPECT_EQ(2u, positions.size());
	EXPECT_EQ(43, positions["/films/a.avi"]);
	EXPECT_EQ(7, positions["/films/old/a.avi"]);

	// forget reports whether an entry was there: true the first time, false the second.
	EXPECT_TRUE(table.forget(filmA));
	EXPECT_FALSE(table.forget(filmA));
	EXPECT_EQ(-1, table.find(filmA));
	EXPECT_EQ(9, table.find(otherPc));
}

// The table holds 500 entries; remembering a file again makes it the newest, so the 501st file
// pushes out the entry stored longest ago.
TEST_F(ResumeTableTest, The501stFileForgetsTheOneStoredLongestAgo)
{
	ResumeTable table;
	auto key = [](int n) { return ResumeKey{"pc", "8080", eString::format("/films/%03d.avi", n)}; };
	for (int n = 0; n < 500; ++n)
		table.remember(key(n), n % 60 + 1);
	// Stored again, the first file is the newest now; the second is the oldest.
	table.remember(key(0), 5);
	// key(0) was refreshed just before, so key(1) is now the oldest and goes; key(2) keeps 2 % 60
	// + 1 = 3.
	table.remember(key(500), 12);

	EXPECT_EQ(500u, table.size());
	EXPECT_EQ(5, table.find(key(0)));
	EXPECT_EQ(-1, table.find(key(1)));
	EXPECT_EQ(3, table.find(key(2)));
	EXPECT_EQ(12, table.find(key(500)));

	// The limit holds across the file too.
	ASSERT_TRUE(table.save(file()));
	ResumeTable loaded = ResumeTable::load(file());
	EXPECT_EQ(500u, loaded.size());
	// After a save and a load the order of age survives: key(1) is gone, key(2) is now the oldest,
	// so key(501) drops it.
	loaded.remember(key(501), 1);
	EXPECT_EQ(-1, loaded.find(key(2)));
}

TEST_F(ResumeTableTest, AFileWrittenByHandKeepsTheNewest500FilesAndTheLaterOfTwoLines)
{
	// 20,000 lines, each file named twice: the second time a minute later.
	std::ofstream out(file().c_str(), std::ios::binary);
	out << "<resume>\n";
	// Round 0 writes n % 60 minutes for files 0 to 9999 and round 1 writes n % 60 + 1; the newest
	// 500 distinct files are 9500 to 9999, each taking its later line: 9500 gives 20 + 1 = 21,
	// 9999 gives 39 + 1 = 40.
	for (int round = 0; round < 2; ++round)
		for (int n = 0; n < 10000; ++n)
			out << " <file address=\"pc\" port=\"8080\" minutes=\"" << (n % 60 + round) << "\" path=\"/f/" << n
				<< ".avi\"/>\n";
	out << "</resume>\n";
	out.close();

	const ResumeTable table = ResumeTable::load(file());
	EXPECT_EQ(500u, table.size());
	auto key = [](int n) { return ResumeKey{"pc", "8080", eString::format("/f/%d.avi", n)}; };
	EXPECT_EQ(-1, table.find(key(9499))) << "older than the newest 500";
	EXPECT_EQ(9500 % 60 + 1, table.find(key(9500))) << "the later line wins";
	EXPECT_EQ(9999 % 60 + 1, table.find(key(9999)));
}

// Paths and server fields with Latin-1, UTF-8, XML characters, percent signs and control bytes
// each get minutes 1 to 5 in order; the saved file must be plain ASCII, and loading it must give
// every key back with its minutes.
TEST_F(ResumeTableTest, AnyServerSetAndPathComesBackFromTheFileByteForByte)
{
	const ResumeKey keys[] = {
		{"192.168.0.10", "8080", "/films/a.avi"},
		{"192.168.0.10", "8080", "C:\\Filme\\Caf\xe9 & \"Bar\" <1>.avi"},        // Latin-1, XML's own characters
		{"192.168.0.10", "8080", "/films/Caf\xc3\xa9 100%.mkv"},                   // UTF-8, a percent sign
		{"192.168.0.10", "8080", eString("/films/tab\there\nnew", 18) + "\x7f.avi"}, // control bytes
		{"b\xfcro-pc", "80%", "/films/a.avi"},                                      // a server set written by hand
	};
	ResumeTable table;
	int minutes = 1;
	for (const ResumeKey &key : keys)
		table.remember(key, minutes++);
	ASSERT_TRUE(table.save(file()));

	const std::string text = fileText();
	for (unsigned char c : text)
		EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "the file is plain ASCII: " << int(c);
	// No file with the .new suffix may remain after a successful save.
	EXPECT_FALSE(std::filesystem::exists((file() + ".new").c_str())) << "no temporary file is left";

	ResumeTable loaded = ResumeTable::load(file());
	minutes = 1;
	for (const ResumeKey &key : keys)
		EXPECT_EQ(minutes++, loaded.find(key)) << key.address << ":" << key.port << key.path;
	// A file that reads well writes nothing to the log about resume positions.
	EXPECT_EQ(0u, host.logCount("resume positions")) << "a good file reads without a word";
}

// Each case starts from an absent file or the given text and a cleared log; the load must give an
// empty table, log once, and let the next save write a file that reads back with the single new
// entry.
TEST_F(ResumeTableTest, AMissingEmptyOrDamagedFileRemembersNothingAndIsReplacedAtTheNextWrite)
{
	const eString good = "<resume>\n <file address=\"pc\" port=\"80\" minutes=\"42\" path=\"/a.avi\"/>\n</resume>\n";
	struct
	{
		const char *what;
		// No value means no file is written at all.
		std::optional<eString> text; // none: no file at all
	} const cases[] = {
		{"missing", std::nullopt},
		{"empty", ""},
		{"cut off while written", good.left(40)},
		{"not XML", "positions: /a.avi 42\n"},
		{"another root", "<vlc><file address=\"pc\" port=\"80\" minutes=\"42\" path=\"/a.avi\"/></vlc>"},
		{"another element", "<resume><film address=\"pc\" port=\"80\" minutes=\"42\" path=\"/a.avi\"/></resume>"},
		{"no path", "<resume><file address=\"pc\" port=\"80\" minutes=\"42\"/></resume>"},
		{"negative minutes", "<resume><file address=\"pc\" port=\"80\" minutes=\"-4\" path=\"/a.avi\"/></resume>"},
		{"minutes no number", "<resume><file address=\"pc\" port=\"80\" minutes=\"4x\" path=\"/a.avi\"/></resume>"},
		{"minutes huge", "<resume><file address=\"pc\" port=\"80\" minutes=\"99999999999\" path=\"/a.avi\"/></resume>"},
		{"broken escape", "<resume><file address=\"pc\" port=\"80\" minutes=\"4\" path=\"/a%4.avi\"/></resume>"},
	};
	for (const auto &c : cases)
	{
		host.removeFile(resumeFile);
		if (c.text)
			host.writeFile(resumeFile, *c.text);
		host.clearLog();

		ResumeTable table = ResumeTable::load(file());
		EXPECT_TRUE(table.empty()) << c.what;
		EXPECT_EQ(1u, host.logCount("resume positions")) << c.what;

		table.remember({"pc", "80", "/b.avi"}, 3);
		ASSERT_TRUE(table.save(file())) << c.what;
		ResumeTable again = ResumeTable::load(file());
		EXPECT_EQ(1u, again.size()) << c.what;
		EXPECT_EQ(3, again.find({"pc", "80", "/b.avi"})) << c.what;
	}

	// The same reader loads 42 from the undamaged text, so the cases above fail because of their
	// content alone.
	host.writeFile(resumeFile, good);
	EXPECT_EQ(42, ResumeTable::load(file()).find({"pc", "80", "/a.avi"}));
}

TEST_F(ResumeTableTest, AFileThatCannotBeWrittenLeavesTheOldOneAndSaysSo)
{
	ResumeTable table;
	table.remember(filmA, 42);
	ASSERT_TRUE(table.save(file()));
	const std::string before = fileText();

	// The folder refuses new files (root ignores that, so a file stands in the
	// temporary file's place as a folder).
	std::filesystem::create_directory((file() + ".new").c_str());
	std::filesystem::create_directory((file() + ".new/x").c_str());
	table.remember(filmA, 50);
	// The save fails, the earlier text stays byte for byte, and one log line reports it.
	EXPECT_FALSE(table.save(file()));
	EXPECT_EQ(before, fileText());
	EXPECT_EQ(1u, host.logCount("cannot write the resume positions"));
}

// A report with an answer, a time and a length, and held as heldSeconds (0 unless given); single
// fields are cleared by the cases that need them.
StopReport report(int time, int length, double held = 0)
{
	StopReport r;
	r.answered = r.hasTime = r.hasLength = true;
	r.time = time;
	r.length = length;
	r.heldSeconds = held;
	return r;
}

// With the position the picture was at by the stream's clock; VLC's time runs
// up to its lead ahead of it.
StopReport seenAt(double position, int time, int length)
{
	// The same report with 30 s held and the picture's position set.
	StopReport r = report(time, length, 30);
	r.hasPosition = true;
	r.position = position;
	return r;
}

TEST(ResumePoint, AStopGivesTheMinutesTheViewerSawOrForgetsNearEitherEnd)
{
	using V = ResumePoint::Verdict;
	// Each variant clears one field: no answer, no time, or no length with 0 as its value.
	StopReport noAnswer = report(2550, 5400);
	noAnswer.answered = false;
	StopReport noTime = report(2550, 5400);
	noTime.hasTime = false;
	StopReport noLength = report(2550, 0);
	noLength.hasLength = false;

	// Worked verdicts: 2550 / 60 = 42.5 gives 42 and 2579 gives 42.98, so 42; 2546 - 26.4 = 2519.6
	// gives 41; 90 - 500 is below zero, so forget; negative or NaN held is not subtracted; 59 s
	// and 80 - 26 = 54 s fall in the first minute; 5400 - 5280 = 120 s is inside the last two
	// minutes, 5279 gives 87; bad lengths skip only the end check; a missing answer or a bad time
	// keeps the stored value; bad positions fall back to 2550 - 30 = 2520, so 42.
	struct
	{
		const char *what;
		StopReport report;
		V verdict;
		int minutes;
	} const cases[] = {
		{"in the middle", report(2550, 5400), V::remember, 42},
		{"rounded down", report(2579, 5400), V::remember, 42},
		{"the buffer's 26 s taken off", report(2546, 5400, 26.4), V::remember, 41},
		{"held more than played", report(90, 5400, 500), V::forget, 0},
		{"held a negative time", report(2550, 5400, -30), V::remember, 42},
		{"held no number", report(2550, 5400, std::numeric_limits<double>::quiet_NaN()), V::remember, 42},
		{"first minute", report(59, 5400), V::forget, 0},
		{"just past the first minute", report(60, 5400), V::remember, 1},
		{"first minute once the buffer is off", report(80, 5400, 26), V::forget, 0},
		{"last two minutes", report(5280, 5400), V::forget, 0},
		{"just before the last two minutes", report(5279, 5400), V::remember, 87},
		{"past the end", report(6000, 5400), V::forget, 0},
		{"no length", noLength, V::remember, 42},
		{"a negative length", report(2550, -5), V::remember, 42},
		{"a huge length", report(2550, 2000000000), V::remember, 42},
		{"no answer", noAnswer, V::keep, 0},
		{"no time", noTime, V::keep, 0},
		{"a negative time", report(-2550, 5400), V::keep, 0},
		{"a huge time", report(2000000000, 2000000001), V::keep, 0},
		{"the picture's position, VLC a lead ahead", seenAt(2519.8, 2550, 5400), V::remember, 41},
		{"the picture's position in the first minute", seenAt(59.9, 90, 5400), V::forget, 0},
		{"the picture's position before the last two minutes", seenAt(5279, 5300, 5400), V::remember, 87},
		{"no number for the position: VLC's time less what was held", seenAt(std::nan(""), 2550, 5400), V::remember,
			42},
		{"a position past any file: VLC's time less what was held", seenAt(1e12, 2550, 5400), V::remember, 42},
	};
	for (const auto &c : cases)
	{
		// judgeStop gives a verdict and minutes; minutes is 0 for every verdict but remember.
		ResumePoint point = judgeStop(c.report);
		EXPECT_EQ(int(c.verdict), int(point.verdict)) << c.what;
		EXPECT_EQ(c.minutes, point.minutes) << c.what;
	}
}
} // namespace
