#include "support/boxrun.h"

#include <fstream>

namespace fs = std::filesystem;

namespace
{
void writeWholeFile(const fs::path &path, const std::string &text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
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
	std::vector<std::string> environment = {"LSAN_OPTIONS=suppressions=" + (work / "lsan.supp").string(),
		"TSAN_OPTIONS=suppressions=" + (work / "tsan.supp").string()};
	if (waits == EngineWaits::shortened)
		environment.push_back(std::string("QUELT_ENGINE_TIMINGS=") + shortenedEngineWaits);
	std::vector<std::string> argv = {box.string(), "--root", root.string(), "--headless", "--keys",
		(work / "keys").string(), "--snapshots", shots.string()};
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	return runProcess(argv, timeoutSeconds, environment);
}
