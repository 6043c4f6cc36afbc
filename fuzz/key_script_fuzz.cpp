// The box's key scripts, which people write by hand: read into commands, then
// played into a main loop on a virtual clock as the box plays them, with the
// box's question whether an Exit is due asked before every pass. Every line
// counts once, every number lies in its range, and the script runs to its end.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "box/keyscript.h"
#include "box/scriptrunner.h"
#include "host/clock.h"
#include "host/mainloop.h"
#include "support/fuzzhost.h"

namespace
{
std::string withoutComment(std::string line)
{
	size_t hash = line.find('#');
	if (hash != std::string::npos)
		line.erase(hash);
	size_t first = line.find_first_not_of(" \t\r");
	return first == std::string::npos ? std::string() : line.substr(first);
}

// Lines as std::getline splits the text, that hold more than a comment.
size_t commandLines(const std::string &text)
{
	size_t count = 0, start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		count += !withoutComment(text.substr(start, end - start)).empty();
		start = end + 1;
	}
	return count;
}

bool validName(const std::string &name)
{
	for (char c : name)
		if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
			return false;
	return !name.empty() && name != "." && name != "..";
}

// The script's waits added up, without overflow of its own.
int64_t totalWait(const KeyScript &script)
{
	int64_t total = 0;
	for (const ScriptCommand &c : script.commands)
		if ((c.kind == ScriptCommand::Wait || c.kind == ScriptCommand::Await) &&
			__builtin_add_overflow(total, int64_t(c.waitMs), &total))
			return INT64_MAX;
	return total;
}

void checkScript(const KeyScript &script, const std::string &text)
{
	FUZZ_CHECK(script.commands.size() + script.errors.size() == commandLines(text),
		"every line that is more than a comment is a command or an error");
	int line = 0;
	const auto &keys = keyScriptKeyWords();
	for (const ScriptCommand &c : script.commands)
	{
		FUZZ_CHECK(c.line > line, "commands keep the order of their lines");
		line = c.line;
		switch (c.kind)
		{
		case ScriptCommand::Key:
			FUZZ_CHECK(std::find(keys.begin(), keys.end(), c.key) != keys.end(), "a key is a key word");
			break;
		case ScriptCommand::Await:
			FUZZ_CHECK(!c.text.empty(), "an await waits for a text");
			[[fallthrough]];
		case ScriptCommand::Wait:
			FUZZ_CHECK(c.waitMs >= 0 && c.waitMs <= ScriptCommand::maxWaitMs, "a wait lies within 0..a day");
			break;
		case ScriptCommand::Snapshot:
			FUZZ_CHECK(validName(c.name), "a snapshot name is one plain file name");
			break;
		case ScriptCommand::Quit:
			break;
		}
	}
	for (const std::string &error : script.errors)
		FUZZ_CHECK(error.rfind("line ", 0) == 0, "an error names its line");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	KeyScript script = KeyScript::parse(text);
	checkScript(script, text);
	const size_t commands = script.commands.size();
	const int64_t waits = totalWait(script);

	auto clock = std::make_shared<VirtualClock>(0);
	eMainloop loop(clock);
	int snapshots = 0;
	ScriptRunner runner(&loop, std::move(script), [&](const std::string &) { ++snapshots; });
	bool finished = false;
	runner.onFinished = [&] { finished = true; };
	// Each command takes a pass or two; a wait one more when its time is up.
	for (size_t pass = 0; pass < 4 * commands + 8 && !runner.finished() && !runner.quitRequested(); ++pass)
	{
		// An exit taken may have been the last command: the condition looks first.
		if (!runner.takeDueExit())
			loop.processOneEvent(true);
	}
	// A script that ends in a wait is over when its time is. (A loop with
	// nothing left to run would block: a script without commands is done.)
	for (int pass = 0; pass < 4 && commands > 0 && !finished && !runner.quitRequested(); ++pass)
		loop.processOneEvent(true);
	FUZZ_CHECK(runner.quitRequested() || (runner.finished() && (finished || commands == 0)),
		"a script runs to its end or to its quit");
	FUZZ_CHECK(clock->nowMs() >= 0 && clock->nowMs() <= waits, "the clock moves only as far as the waits say");
	FUZZ_CHECK(snapshots <= int(commands), "a snapshot per snapshot line at most");
	return 0;
}
