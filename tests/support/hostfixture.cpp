/*
 * Gives each test a private temporary box root, routes the host's file paths, log and
 * configuration into it, and undoes all of that on destruction. Log lines can arrive from any
 * thread and are stored under a mutex. The main loop and its virtual clock are created only on
 * first use and also set the global eApp. Watchdog aborts the whole process if its owner is not
 * destroyed within the given seconds.
 */
#include "support/hostfixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/clock.h"
#include "host/econfig.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/paths.h"
#include "support/boxrun.h"
#include "support/testfiles.h"

namespace fs = std::filesystem;

HostFixture::HostFixture(Root root)
{
	fs::path base = fs::temp_directory_path() / "quelt-test-XXXXXX";
	std::string pattern = base.string();
	// mkdtemp fills in the X's in place; a fixture without its root cannot go on, so failure
	// aborts.
	if (!mkdtemp(pattern.data()))
	{
		perror("HostFixture: mkdtemp");
		abort();
	}
	m_root = pattern;
	std::string error;
	if (root == Root::copyOfBoxRoot && !copyBoxRoot(testSourceDir() / "box-root", fs::path(m_root.c_str()), error))
	{
		fprintf(stderr, "HostFixture: %s\n", error.c_str());
		abort();
	}
	fs::create_directories(fs::path(m_root.c_str()) / "var/tuxbox/config/enigma");

	hostpaths::setRoot(m_root);
	hostlog::setSink(&HostFixture::logSink, this);
	eConfig::getInstance()->open(hostPath("/var/tuxbox/config/enigma/config"));
}

HostFixture::~HostFixture()
{
	// Torn down in reverse order of set-up: the loop first, and the configuration closed before
	// its folder is removed.
	m_loop.reset();
	eConfig::getInstance()->close();
	hostlog::setSink(nullptr, nullptr);
	hostpaths::setRoot("/");
	std::error_code ignored;
	fs::remove_all(fs::path(m_root.c_str()), ignored);
}

void HostFixture::writeFile(const eString &receiverPath, const eString &text) const
{
	fs::path file(hostPath(receiverPath).c_str());
	fs::create_directories(file.parent_path());
	std::ofstream out(file, std::ios::binary | std::ios::trunc);
	out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void HostFixture::removeFile(const eString &receiverPath) const
{
	std::error_code ignored;
	fs::remove(fs::path(hostPath(receiverPath).c_str()), ignored);
}

std::vector<eString> HostFixture::logLines() const
{
	std::lock_guard<std::mutex> lock(m_logMutex);
	return m_log;
}

size_t HostFixture::logCount(const eString &text) const
{
	std::lock_guard<std::mutex> lock(m_logMutex);
	size_t count = 0;
	for (const eString &line : m_log)
		if (line.find(text) != eString::npos)
			++count;
	return count;
}

void HostFixture::clearLog()
{
	std::lock_guard<std::mutex> lock(m_logMutex);
	m_log.clear();
}

eMainloop &HostFixture::loop()
{
	if (!m_loop)
	{
		// The clock starts at 0 ms, so tests can count virtual time from the start.
		m_clock = std::make_shared<VirtualClock>(0);
		m_loop = std::make_unique<eMainloop>(m_clock);
		eApp = m_loop.get();
	}
	return *m_loop;
}

VirtualClock &HostFixture::clock()
{
	// Called for its side effect: it makes sure m_clock exists.
	loop();
	return *m_clock;
}

void HostFixture::logSink(const char *line, void *user)
{
	auto *self = static_cast<HostFixture *>(user);
	eString text(line);
	// Trailing CR and LF are stripped so that tests can compare whole lines.
	while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
		text.pop_back();
	std::lock_guard<std::mutex> lock(self->m_logMutex);
	self->m_log.push_back(text);
}

Watchdog::Watchdog(int seconds, const char *what)
{
	// what is captured as a pointer, so it must outlive the watchdog.
	m_thread = std::thread([this, seconds, what] {
		std::unique_lock<std::mutex> lock(m_mutex);
		if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
		{
			fprintf(stderr, "watchdog: %s did not finish within %d seconds\n", what, seconds);
			abort();
		}
	});
}

Watchdog::~Watchdog()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_finished = true;
	}
	m_done.notify_all();
	m_thread.join();
}
