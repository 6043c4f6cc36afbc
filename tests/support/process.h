#ifndef SUPPORT_PROCESS_H
#define SUPPORT_PROCESS_H

// Other programs as the tests run them (no shell): to their end with what they
// wrote collected (runProcess), or beside the test until it ends them (Process).

#include <sys/types.h>

#include <string>
#include <vector>

// The program's full path on $PATH, or an empty string when it is not there.
std::string findProgram(const char *name);

// How Process starts a program.
struct ProcessOptions
{
	// Variables for the program: added to the test's environment, replacing
	// those of the same name, or with inheritEnvironment false its whole
	// environment.
	std::vector<std::string> environment;
	bool inheritEnvironment = true;
	// The program's standard output and error; -1 sends them to /dev/null.
	// Standard input is always /dev/null.
	int outputFd = -1;
	// A descriptor the program gets as its descriptor 3 (Xvfb's -displayfd 3).
	int fd3 = -1;
	// A process group of its own, so a terminal's Ctrl-C reaches only the test,
	// which then ends the program in order.
	bool ownProcessGroup = false;
};

// One program running beside the test. A program named without a slash is
// looked up on $PATH. The destructor kills a program that still runs and
// collects it, so none outlives its test.
class Process
{
public:
	Process() = default;
	~Process();
	Process(const Process &) = delete;
	Process &operator=(const Process &) = delete;

	// False, with the reason in error, when the program cannot be started.
	bool start(const std::vector<std::string> &argv, const ProcessOptions &options, std::string &error);
	bool running() const { return m_pid > 0; }
	pid_t pid() const { return m_pid; }

	void signal(int number) const;
	// Waits until the program has ended, at most timeoutMs (-1: however long it
	// takes); true when it has, and status() then says how.
	bool wait(int timeoutMs = -1);
	// Whether the program has ended, without waiting.
	bool ended() { return wait(0); }
	// Asks the program to end (SIGTERM), and kills it when it has not ended
	// within graceMs.
	void stop(int graceMs);
	// The wait status of the ended program (WIFEXITED, WTERMSIG, ...).
	int status() const { return m_status; }

private:
	pid_t m_pid = -1;
	int m_status = 0;
};

// Runs a program to its end and collects what it wrote to standard output and
// standard error together. A program that runs past timeoutSeconds is killed,
// and the result says so, so a hang fails a test instead of blocking it.
struct ProcessResult
{
	int exitStatus = -1; // the exit status, or -1 when it did not exit normally
	bool timedOut = false;
	std::string output;
};

ProcessResult runProcess(const std::vector<std::string> &argv, int timeoutSeconds,
                         const std::vector<std::string> &extraEnvironment = {});

#endif
