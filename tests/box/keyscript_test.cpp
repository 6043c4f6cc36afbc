// Key scripts: what the parser takes and refuses, and how "await" waits for a
// log line that any thread may write.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "box/keyscript.h"
#include "box/quitcodes.h"
#include "box/scriptrunner.h"
#include "host/log.h"

TEST(KeyScript, ParsesEveryCommandAndReportsEachBadLine)
{
	struct Case
	{
		const char *text;
		size_t commands;
		const char *error; // substring of the first error, or null
	} cases[] = {
		{"ok\nexit\nhelp\nup\ndown\nleft\nright\nred\ngreen\nyellow\nblue\n", 11, nullptr},
		{"0\n1\n2\n3\n4\n5\n6\n7\n8\n9\nvol+\nvol-\nmute\n", 13, nullptr},
		{"# a comment\n\n   ok   # trailing\nwait 0\nsnapshot a-b_c.1\nquit\n", 4, nullptr},
		{"wait -5\n", 0, "line 1: wait needs a number"},
		{"wait 12x\n", 0, "wait needs a number"},
		{"snapshot ../escape\n", 0, "snapshot needs a plain name"},
		{"snapshot\n", 0, "snapshot needs a plain name"},
		{"ok now\n", 0, "takes no argument"},
		{"OK\n", 0, "unknown word 'OK'"},
		{"await 5000 [quelt]: end of stream\nawait 0 x\n", 2, nullptr},
		{"await 5000\n", 0, "await needs milliseconds and a text"},
		{"await soon end of stream\n", 0, "await needs milliseconds and a text"},
		// A day at most: the runner adds waits to its clock.
		{"wait 86400000\nawait 86400000 x\n", 2, nullptr},
		{"wait 86400001\n", 0, "wait needs a number of milliseconds from 0 to 86400000"},
		{"wait 9223372036854775807\n", 0, "wait needs a number"},
		{"await 9223372036854775807 end of stream\n", 0, "await needs milliseconds and a text"},
	};
	for (const auto &c : cases)
	{
		KeyScript s = KeyScript::parse(c.text);
		EXPECT_EQ(s.commands.size(), c.commands) << c.text;
		if (c.error)
		{
			ASSERT_FALSE(s.errors.empty()) << c.text;
			EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
		}
		else
			EXPECT_TRUE(s.errors.empty()) << c.text << s.errors[0];
	}
}

TEST(BoxQuit, EachQuitCodeNamesItsAction)
{
	EXPECT_EQ(BoxQuit::outcome(0, false).status, 10);
	EXPECT_EQ(BoxQuit::outcome(2, false).status, 12);
	EXPECT_EQ(BoxQuit::outcome(4, false).status, 14);
	EXPECT_EQ(BoxQuit::outcome(0, true).status, 0);
	EXPECT_EQ(BoxQuit::outcome(BoxQuit::scriptEnded, false).status, 0);
	EXPECT_EQ(BoxQuit::outcome(7, false).status, 1);
}

namespace
{
// Runs script on a loop of the real clock until it has finished, at most
// limitMs; returns how long that took, or -1 when it did not finish.
long runScript(const std::string &text, long limitMs, const std::function<void()> &alongside = {})
{
	eMainloop loop;
	KeyScript script = KeyScript::parse(text);
	EXPECT_TRUE(script.errors.empty()) << script.errors[0];
	bool done = false;
	ScriptRunner runner(&loop, script, [](const std::string &) {});
	runner.onFinished = [&] { done = true; };
	std::thread other;
	if (alongside)
		other = std::thread(alongside);
	auto start = std::chrono::steady_clock::now();
	auto elapsed = [&] {
		return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
	};
	while (!done && elapsed() < limitMs)
		loop.processOneEvent(true);
	if (other.joinable())
		other.join();
	return done ? long(elapsed()) : -1;
}
} // namespace

TEST(KeyScript, AwaitGoesOnWhenAnotherThreadLogsTheTextAndGivesUpAtItsTime)
{
	// The line comes from another thread long before the wait's bound.
	long took = runScript("await 20000 stream started\n", 10000, [] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		eDebug("[quelt]: the unrelated line");
		eDebug("[quelt]: stream started on PID 100");
	});
	EXPECT_GE(took, 150);
	EXPECT_LT(took, 10000);

	// A line logged before the wait began, after the last key, counts.
	EXPECT_GE(runScript("await 20000 already there\n", 10000, [] { eDebug("already there"); }), 0);

	// Nobody logs it: the wait ends at its bound, and the script goes on.
	took = runScript("await 300 never logged\n", 10000);
	EXPECT_GE(took, 250);

	// One line satisfies one wait: the second wait needs a second line.
	took = runScript("await 20000 tick\nawait 300 tick\n", 10000, [] { eDebug("tick"); });
	EXPECT_GE(took, 250);
}
