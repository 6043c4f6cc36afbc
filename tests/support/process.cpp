/*
 * Starts other programs with posix_spawnp and follows them by pid. Process keeps the pid and the
 * last wait status. start points standard input at /dev/null and sends output to a given
 * descriptor, or to /dev/null. wait, stop and the destructor reap the child so that none is left
 * behind. runProcess joins a Process to a pipe, reads until the pipe closes or a deadline passes,
 * then collects the exit status.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char **environ;

namespace
{
// Uses the monotonic clock, so deadlines do not move when the wall clock is set.
long long nowMs()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void sleepMs(int ms)
{
	timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
	// nanosleep writes the time still left into ts, so a signal only resumes the nap.
	while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
	{
	}
}

// An entry of options.environment replaces every inherited entry of the same name and goes last.
// With LANG=C given and LANG inherited, only LANG=C is passed.
std::vector<std::string> environmentFor(const ProcessOptions &options)
{
	if (!options.inheritEnvironment)
		return options.environment;
	std::vector<std::string> out;
	auto nameOf = [](const std::string &e) { return e.substr(0, e.find('=')); };
	for (char **e = environ; *e; ++e)
	{
		std::string inherited = *e;
		bool replaced = false;
		for (const auto &x : options.environment)
			replaced = replaced || nameOf(x) == nameOf(inherited);
		if (!replaced)
			out.push_back(inherited);
	}
	out.insert(out.end(), options.environment.begin(), options.environment.end());
	return out;
}

// The pointers point into strings, which must stay alive and unchanged until the spawn. The null
// at the end closes the list, as argv and envp require.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
	std::vector<char *> out;
	for (std::string &s : strings)
		out.push_back(s.data());
	out.push_back(nullptr);
	return out;
}
} // namespace

std::string findProgram(const char *name)
{
	const char *path = getenv("PATH");
	std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
	std::stringstream in(dirs);
	std::string dir;
	while (std::getline(in, dir, ':'))
	{
		// An empty element of PATH stands for the current folder.
		std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return std::string();
}

// -- Process

Process::~Process()
{
	if (m_pid > 0)
	{
		signal(SIGKILL);
		wait();
	}
}

bool Process::start(const std::vector<std::string> &argv, const ProcessOptions &options, std::string &error)
{
	if (m_pid > 0)
	{
		error = "a program is running already";
		return false;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The file actions run in order in the child. With no outputFd, descriptor 1 opens /dev/null
	// and descriptor 2 is then copied from it.
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	if (options.outputFd >= 0)
	{
		posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1);
		posix_spawn_file_actions_adddup2(&actions, options.outputFd, 2);
	}
	else
	{
		posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_adddup2(&actions, 1, 2);
	}
	if (options.fd3 >= 0)
		posix_spawn_file_actions_adddup2(&actions, options.fd3, 3);
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	if (options.ownProcessGroup)
	{
		posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
		// Group 0 makes the child's own pid its group.
		posix_spawnattr_setpgroup(&attributes, 0);
	}

	std::vector<std::string> args = argv, env = environmentFor(options);
	std::vector<char *> argp = pointers(args), envp = pointers(env);
	pid_t pid = -1;
	// posix_spawnp returns an error number instead of setting errno, hence strerror(rc). An empty
	// argv fails with EINVAL without spawning.
	int rc = argv.empty() ? EINVAL : posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if (rc != 0)
	{
		error = "cannot start " + (argv.empty() ? std::string("nothing") : argv[0]) + ": " + strerror(rc);
		return false;
	}
	m_pid = pid;
	m_status = 0;
	return true;
}

void Process::signal(int number) const
{
	if (m_pid > 0)
		kill(m_pid, number);
}

bool Process::wait(int timeoutMs)
{
	if (m_pid <= 0)
		return true;
	long long deadline = nowMs() + timeoutMs;
	for (;;)
	{
		int status = 0;
		// A negative timeout blocks in waitpid; any other timeout polls with WNOHANG, so wait(0)
		// checks once and returns false while the child still runs. A waitpid error other than
		// EINTR also counts as an end, and the pid is dropped.
		pid_t ended = waitpid(m_pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
		if (ended == m_pid || (ended < 0 && errno != EINTR))
		{
			m_status = status;
			m_pid = -1;
			return true;
		}
		if (ended == 0)
		{
			if (nowMs() >= deadline)
				return false;
			// A child's end wakes no descriptor here; a short nap between looks.
			sleepMs(20);
		}
	}
}

void Process::stop(int graceMs)
{
	if (m_pid <= 0)
		return;
	signal(SIGTERM);
	if (!wait(graceMs))
	{
		signal(SIGKILL);
		wait();
	}
}

// -- runProcess

ProcessResult runProcess(const std::vector<std::string> &argv, int timeoutSeconds, const std::vector<std::string> &extraEnvironment)
{
	ProcessResult result;
	int pipeFds[2];
	// Close-on-exec keeps the pipe's own descriptors out of the child, while the copies made as
	// its descriptors 1 and 2 stay open.
	if (pipe2(pipeFds, O_CLOEXEC) != 0)
	{
		result.output = "pipe failed";
		return result;
	}
	ProcessOptions options;
	options.environment = extraEnvironment;
	options.outputFd = pipeFds[1];
	Process process;
	std::string error;
	bool started = process.start(argv, options, error);
	// The parent's write end must close here, or read would never see the end of the pipe.
	close(pipeFds[1]);
	if (!started)
	{
		close(pipeFds[0]);
		result.output = error;
		return result;
	}

	long long deadline = nowMs() + timeoutSeconds * 1000LL;
	char buf[4096];
	for (;;)
	{
		long long left = deadline - nowMs();
		if (left <= 0)
		{
			result.timedOut = true;
			process.signal(SIGKILL);
			break;
		}
		pollfd p = {pipeFds[0], POLLIN, 0};
		int n = poll(&p, 1, static_cast<int>(left));
		if (n < 0 && errno == EINTR)
			continue;
		// A poll that times out goes round again, so the deadline check above ends the loop.
		if (n <= 0)
			continue;
		ssize_t got = read(pipeFds[0], buf, sizeof(buf));
		if (got < 0 && errno == EINTR)
			continue;
		// A read of zero means the end of the pipe, once every writer has closed it.
		if (got <= 0)
			break;
		result.output.append(buf, static_cast<size_t>(got));
	}
	close(pipeFds[0]);
	process.wait();
	// A killed or timed-out program keeps exitStatus at -1.
	if (!result.timedOut && WIFEXITED(process.status()))
		result.exitStatus = WEXITSTATUS(process.status());
	return result;
}
