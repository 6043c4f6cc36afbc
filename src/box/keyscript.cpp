/*
 * Turns key-script text into ScriptCommands, one per line, and gathers an error message for each
 * bad line instead of stopping, so one pass reports every fault. Each line loses its '#' comment
 * and surrounding blanks; the first word picks the command, and await alone takes the rest of the
 * line as its text.
 */
#include "box/keyscript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

const std::vector<std::string> &keyScriptKeyWords()
{
	static const std::vector<std::string> words = {
		"ok", "exit", "help", "up", "down", "left", "right", "red", "green", "yellow", "blue",
		"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "vol+", "vol-", "mute", "audio", "text"};
	return words;
}

namespace
{
std::string trim(const std::string &s)
{
	size_t b = s.find_first_not_of(" \t\r");
	if (b == std::string::npos)
		return std::string();
	size_t e = s.find_last_not_of(" \t\r");
	return s.substr(b, e - b + 1);
}

// Only a whole decimal number from 0 to maxWaitMs passes: "250" does; "", "25ms", "-1" and numbers
// beyond long's range (errno set) fail.
bool parseMilliseconds(const std::string &word, long &ms)
{
	char *end = nullptr;
	errno = 0;
	ms = std::strtol(word.c_str(), &end, 10);
	return !word.empty() && !*end && !errno && ms >= 0 && ms <= ScriptCommand::maxWaitMs;
}

bool validSnapshotName(const std::string &name)
{
	// The name becomes a file name in the snapshot folder: keep it to one plain component.
	if (name.empty() || name == "." || name == "..")
		return false;
	return std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
	});
}
} // namespace

KeyScript KeyScript::parse(const std::string &text)
{
	KeyScript script;
	std::istringstream in(text);
	std::string raw;
	int lineNo = 0;
	while (std::getline(in, raw))
	{
		++lineNo;
		std::string line = raw;
		// A '#' anywhere ends the line, so an await text cannot hold one.
		size_t hash = line.find('#');
		if (hash != std::string::npos)
			line.erase(hash);
		line = trim(line);
		if (line.empty())
			continue;
		std::istringstream words(line);
		std::string word, arg, extra;
		// Only three words are read: a third word is enough to tell a command that takes at most
		// one argument was given too many.
		words >> word >> arg >> extra;
		ScriptCommand cmd;
		cmd.line = lineNo;
		auto fail = [&](const std::string &why) {
			script.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
		};
		// "await MS TEXT": the text is the rest of the line, spaces and all.
		if (word == "await")
		{
			long ms = 0;
			// The text starts after the first occurrence of the milliseconds word past "await":
			// "await 500 menu shown" gives 500 and "menu shown", inner spaces kept.
			size_t at = line.find(arg, 5) + arg.size();
			std::string text = arg.empty() ? std::string() : trim(line.substr(at));
			if (!parseMilliseconds(arg, ms) || text.empty())
			{
				fail("await needs milliseconds and a text, got '" + line + "' (milliseconds from 0 to " +
					std::to_string(ScriptCommand::maxWaitMs) + ")");
				continue;
			}
			cmd.kind = ScriptCommand::Await;
			cmd.waitMs = ms;
			cmd.text = text;
			script.commands.push_back(cmd);
			continue;
		}
		if (!extra.empty())
		{
			fail("too many words in '" + line + "'");
			continue;
		}
		const auto &keys = keyScriptKeyWords();
		if (std::find(keys.begin(), keys.end(), word) != keys.end())
		{
			if (!arg.empty())
			{
				fail("key '" + word + "' takes no argument");
				continue;
			}
			cmd.kind = ScriptCommand::Key;
			cmd.key = word;
		}
		else if (word == "wait")
		{
			long ms = 0;
			if (!parseMilliseconds(arg, ms))
			{
				fail("wait needs a number of milliseconds from 0 to " + std::to_string(ScriptCommand::maxWaitMs) +
					", got '" + arg + "'");
				continue;
			}
			cmd.kind = ScriptCommand::Wait;
			cmd.waitMs = ms;
		}
		else if (word == "snapshot")
		{
			if (!validSnapshotName(arg))
			{
				fail("snapshot needs a plain name (letters, digits, - _ .), got '" + arg + "'");
				continue;
			}
			cmd.kind = ScriptCommand::Snapshot;
			cmd.name = arg;
		}
		else if (word == "quit")
		{
			if (!arg.empty())
			{
				fail("quit takes no argument");
				continue;
			}
			cmd.kind = ScriptCommand::Quit;
		}
		else
		{
			fail("unknown word '" + word + "'");
			continue;
		}
		script.commands.push_back(cmd);
	}
	return script;
}

// "-" reads all of standard input. A file that cannot be opened gives a script with that one error
// and no commands; an empty file gives an empty script with no errors.
KeyScript KeyScript::load(const std::string &path)
{
	std::ostringstream text;
	if (path == "-")
		text << std::cin.rdbuf();
	else
	{
		std::ifstream f(path);
		if (!f)
		{
			KeyScript s;
			s.errors.push_back("cannot read key script " + path);
			return s;
		}
		text << f.rdbuf();
	}
	return parse(text.str());
}
