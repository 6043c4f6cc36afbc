#include "support/boxrun.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
void writeWholeFile(const fs::path &path, const std::string &text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool isSeparator(char c)
{
	return c == ':' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The options of a sanitizer's variable, each as written ("name=value").
std::vector<std::string> splitOptions(const std::string &text)
{
	std::vector<std::string> options;
	size_t at = 0;
	while (at < text.size())
	{
		if (isSeparator(text[at]))
		{
			++at;
			continue;
		}
		size_t begin = at;
		while (at < text.size() && !isSeparator(text[at]))
		{
			// A quoted value runs to its closing quote, separators and all.
			if ((text[at] == '\'' || text[at] == '"') && at > begin && text[at - 1] == '=')
			{
				size_t close = text.find(text[at], at + 1);
				at = close == std::string::npos ? text.size() : close + 1;
			}
			else
				++at;
		}
		options.push_back(text.substr(begin, at - begin));
	}
	return options;
}

std::string optionName(const std::string &option)
{
	return option.substr(0, option.find('='));
}
} // namespace

bool copyBoxRoot(const fs::path &from, const fs::path &to, std::string &error)
{
	std::error_code ec;
	fs::create_directories(to, ec);
	for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
		 it.increment(ec))
	{
		fs::path target = to / fs::relative(it->path(), from, ec);
		fs::file_status status = it->symlink_status(ec);
		if (ec)
			break;
		if (fs::is_symlink(status))
			fs::copy_symlink(it->path(), target, ec);
		else if (fs::is_directory(status))
			fs::create_directories(target, ec);
		else if (fs::is_regular_file(status))
			fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
		if (ec)
		{
			error = "cannot copy " + it->path().string() + ": " + ec.message();
			return false;
		}
	}
	if (ec)
		error = "cannot read " + from.string() + ": " + ec.message();
	return !ec;
}

// The stall times stay well above the gaps a real VLC leaves while it seeks or
// starts its transcoder; the play-out leaves the decoder time for what it holds.
const char *const shortenedEngineWaits = "playout=1500,videostall=5000,audiostall=5000";

std::string sanitizerOptionsForBox(const char *inherited, const std::string &ours)
{
	const std::vector<std::string> given = splitOptions(inherited ? inherited : "");
	auto pinned = [](const std::string &name) { return name == "suppressions"; };
	auto givenNames = [&](const std::string &name) {
		for (const std::string &option : given)
			if (optionName(option) == name)
				return true;
		return false;
	};
	std::string merged;
	auto add = [&merged](const std::string &option) { merged += (merged.empty() ? "" : ":") + option; };
	// Ours first, the environment's after them: where a name comes twice the
	// runtime takes the later one, but each is written once all the same.
	for (const std::string &option : splitOptions(ours))
		if (pinned(optionName(option)) || !givenNames(optionName(option)))
			add(option);
	for (const std::string &option : given)
		if (!pinned(optionName(option)))
			add(option);
	return merged;
}

ProcessResult runHeadlessBox(const fs::path &box, const fs::path &root, const fs::path &work,
	const std::string &script, const fs::path &shots, int timeoutSeconds, EngineWaits waits,
	const std::vector<std::string> &arguments)
{
	writeWholeFile(work / "keys", script);
	// Under the sanitizers: the font libraries keep their caches to the end of
	// the process, and the thread in which pango starts fontconfig shares them
	// in ways the race detector cannot see through. Neither is the box's doing.
	writeWholeFile(work / "lsan.supp", "leak:libfontconfig.so\n");
	writeWholeFile(work / "tsan.supp", "race:libfontconfig.so\nrace:libpangoft2-1.0.so\nrace:libglib-2.0.so\n");
	std::vector<std::string> environment = {
		"LSAN_OPTIONS=" + sanitizerOptionsForBox(getenv("LSAN_OPTIONS"), "suppressions=" + (work / "lsan.supp").string()),
		"TSAN_OPTIONS=" + sanitizerOptionsForBox(getenv("TSAN_OPTIONS"), "suppressions=" + (work / "tsan.supp").string())};
	if (waits == EngineWaits::shortened)
		environment.push_back(std::string("QUELT_ENGINE_TIMINGS=") + shortenedEngineWaits);
	std::vector<std::string> argv = {box.string(), "--root", root.string(), "--headless", "--keys",
		(work / "keys").string(), "--snapshots", shots.string()};
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	return runProcess(argv, timeoutSeconds, environment);
}
