/*
 * Runs the box as a child whose standard output and error share one pipe, reads that pipe until
 * end of file or the time limit, and cuts it into lines stamped with the seconds since the start
 * and the box's thread run time at that read. An optional sampler is called between reads at its
 * own pace. findLine then searches the returned lines by substring.
 */
#include "boxlog.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char **environ;

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

void writeWholeFile(const fs::path &path, const std::string &text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The run time of every thread the process has now, in seconds.
double processRunSeconds(pid_t pid)
{
	double total = 0;
	std::error_code error;
	// With the error_code overload a process that has already gone yields no entries and a total
	// of 0 instead of throwing.
	for (const auto &task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
	{
		std::ifstream in(task.path() / "schedstat");
		unsigned long long ns = 0;
		// The first field of schedstat is the thread's run time in nanoseconds.
		if (in >> ns)
			total += double(ns) / 1e9;
	}
	return total;
}
} // namespace

std::vector<LogLine> runBox(const fs::path &box, const fs::path &root, const std::string &script, int timeoutSeconds,
	const fs::path &shots, bool print, const BoxSampler &sampler, double sampleSeconds)
{
	// The key script lives beside root, not inside it.
	fs::path keys = root.parent_path() / "keys";
	writeWholeFile(keys, script);
	int out[2];
	// O_CLOEXEC keeps both pipe ends out of the child; only the dup2 copies on 1 and 2 survive the
	// exec.
	if (pipe2(out, O_CLOEXEC) != 0)
	{
		perror("boxplay: pipe");
		exit(1);
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], 1);
	posix_spawn_file_actions_adddup2(&actions, out[1], 2);
	std::vector<std::string> args = {box.string(), "--root", root.string(), "--headless", "--keys", keys.string()};
	if (!shots.empty())
	{
		fs::create_directories(shots);
		args.insert(args.end(), {"--snapshots", shots.string()});
	}
	std::vector<char *> argv;
	for (std::string &a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	pid_t pid = -1;
	auto start = Clock::now();
	int failed = posix_spawn(&pid, box.c_str(), &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// The parent must drop its write end, or read would never see end of file.
	close(out[1]);
	if (failed)
	{
		fprintf(stderr, "boxplay: cannot start %s: %s\n", box.c_str(), strerror(failed));
		exit(1);
	}

	std::vector<LogLine> lines;
	std::string pending;
	char buffer[4096];
	unsigned long long logBytes = 0;
	double nextSample = 0;
	for (;;)
	{
		if (sampler && secondsSince(start) >= nextSample)
		{
			sampler(BoxTick{pid, secondsSince(start), logBytes});
			// A late sample leaves no backlog: due at 0.25 s but taken at 1.0 s, the next is due
			// at 1.0 s, not 0.5 s.
			nextSample = std::max(nextSample + sampleSeconds, secondsSince(start));
		}
		pollfd p{out[0], POLLIN, 0};
		int left = int(timeoutSeconds * 1000 - secondsSince(start) * 1000);
		if (left <= 0)
		{
			fprintf(stderr, "boxplay: the box ran past %d s; ended\n", timeoutSeconds);
			kill(pid, SIGKILL);
			break;
		}
		int wait = left;
		if (sampler)
			wait = std::clamp(int((nextSample - secondsSince(start)) * 1000), 1, left);
		if (poll(&p, 1, wait) <= 0)
			continue;
		ssize_t n = read(out[0], buffer, sizeof(buffer));
		// Zero means every writer has closed, normally because the box ended.
		if (n <= 0)
			break;
		logBytes += size_t(n);
		double at = secondsSince(start);
		// Every line completed by this read shares one time and one run time.
		double cpu = processRunSeconds(pid);
		pending.append(buffer, size_t(n));
		// A trailing piece without a newline waits in pending and is never returned if the box
		// ends on it.
		for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
			lines.push_back({at, cpu, pending.substr(0, end)});
	}
	close(out[0]);
	int status = 0;
	// Reaps the child, also after a SIGKILL.
	waitpid(pid, &status, 0);
	if (print)
		for (const LogLine &line : lines)
			printf("    %8.3f s %7.3f CPU s  %s\n", line.at, line.cpu, line.text.c_str());
	return lines;
}

// Returns a pointer into lines, valid only while that vector is unchanged.
const LogLine *findLine(const std::vector<LogLine> &lines, const std::string &text, size_t from, size_t *index)
{
	for (size_t i = from; i < lines.size(); ++i)
		if (lines[i].text.find(text) != std::string::npos)
		{
			if (index)
				*index = i;
			return &lines[i];
		}
	return nullptr;
}

