// The playing stream's life: its connection, its two worker threads and their
// reports to the GUI loop.

#include "engine/streamplayback.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/engine.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/paths.h"

namespace
{
const char *const pvrDevice = "/dev/pvr";

std::mutex hookMutex;
std::function<void(EngineEvent)> reportHook; // -- hookMutex
std::atomic<int> workerThreads{0};
std::atomic<unsigned long> passesInAll{0};

void closeFd(int &fd)
{
	if (fd >= 0)
		close(fd);
	fd = -1;
}

// Runs a worker body and counts it while it runs.
template <typename Body>
bool startThread(std::thread &handle, Body body)
{
	try
	{
		++workerThreads;
		handle = std::thread([body] {
			body();
			--workerThreads;
		});
		return true;
	}
	catch (const std::system_error &e)
	{
		--workerThreads;
		eWarning("[quelt]: cannot start a worker thread: %s", e.what());
		return false;
	}
}
} // namespace

void setWorkerReportHook(std::function<void(EngineEvent)> hook)
{
	std::lock_guard<std::mutex> lock(hookMutex);
	reportHook = std::move(hook);
}

int runningWorkerThreads()
{
	return workerThreads;
}

unsigned long workerPassesInAll()
{
	return passesInAll;
}

void StreamPlayback::countPass(std::atomic<unsigned long> &passes)
{
	++passes;
	passesInAll.fetch_add(1, std::memory_order_relaxed);
}

StreamPlayback::StreamPlayback(unsigned sectionNumber) : section(sectionNumber)
{
}

StreamPlayback::~StreamPlayback()
{
	endThreads();
}

void StreamPlayback::installConnection(int fd)
{
	unsigned number = ++m_installed;
	int replaced = -1;
	{
		std::lock_guard<std::mutex> lock(bufferMutex);
		// No connection (fd -1) counts as one that the sender has closed.
		StreamConnection connection{fd, number, fd < 0};
		if (m_receiver.joinable())
		{
			// A connection offered before and not yet taken was never polled.
			replaced = m_offered.fd;
			m_offered = connection;
		}
		else
		{
			replaced = m_current.fd;
			m_current = connection;
		}
	}
	if (replaced >= 0)
		close(replaced);
	wake();
}

int StreamPlayback::streamFd()
{
	std::lock_guard<std::mutex> lock(bufferMutex);
	return m_current.fd;
}

void StreamPlayback::closeConnection()
{
	std::lock_guard<std::mutex> lock(bufferMutex);
	closeFd(m_current.fd);
	m_current.senderClosed = true;
}

void StreamPlayback::startThreads()
{
	m_threadSection = section;
	playedSeconds = -1;
	// Tokens of threads that ended before (a restart) are asked afresh.
	m_receiverStop.reset();
	m_pvrStop.reset();
	if (!m_receiver.joinable())
	{
		if (!startThread(m_receiver, [this] { receiverThread_stream(); }))
			eWarning("[quelt]: the stream has no receiver");
	}
	if (!m_pvr.joinable())
	{
		// A device that cannot be opened is not reported: the feeder then loses
		// every block and ends with the stream.
		m_pvrFd = open(hostPath(pvrDevice).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
		if (m_pvrFd < 0)
			eDebug("[quelt]: cannot open %s: %s", pvrDevice, strerror(errno));
		if (!startThread(m_pvr, [this] { pvrThread_stream(); }))
			closeFd(m_pvrFd);
	}
}

void StreamPlayback::endThreads()
{
	// The feeder first: whatever ends it, a decoder it paused plays again. The
	// device and the connections are closed after, with nobody left polling them.
	if (m_pvr.joinable())
	{
		m_pvrStop.request();
		wake();
		m_pvr.join();
	}
	closeFd(m_pvrFd);
	if (m_receiver.joinable())
	{
		m_receiverStop.request();
		wake();
		m_receiver.join();
	}
	// The connections are the GUI thread's again (or never were the receiver's).
	std::lock_guard<std::mutex> lock(bufferMutex);
	closeFd(m_current.fd);
	closeFd(m_offered.fd);
	m_current.senderClosed = true;
}

void StreamPlayback::wake()
{
	{
		// Taken and released so that a thread between the check of its wait
		// condition and its wait cannot miss the notification.
		std::lock_guard<std::mutex> lock(bufferMutex);
	}
	bufferChanged.notify_all();
	m_receiverStop.wake();
}

void StreamPlayback::postReport(EngineEvent event, unsigned connection)
{
	std::function<void(EngineEvent)> hook;
	{
		std::lock_guard<std::mutex> lock(hookMutex);
		hook = reportHook;
	}
	if (hook)
		hook(event);
	StreamTag tag{m_threadSection, connection};
	if (eApp)
		eApp->post([event, tag] { eQUELTEngine::getInstance()->report(event, tag); });
	else
		eWarning("[quelt]: no main loop for the stream's report '%s'", engineEventName(event));
	{
		std::lock_guard<std::mutex> lock(bufferMutex);
		++m_reports;
	}
	bufferChanged.notify_all();
}

unsigned long StreamPlayback::reportsPosted()
{
	std::lock_guard<std::mutex> lock(bufferMutex);
	return m_reports;
}

bool StreamPlayback::waitForReports(unsigned long seen, std::chrono::milliseconds timeout)
{
	std::unique_lock<std::mutex> lock(bufferMutex);
	return bufferChanged.wait_for(lock, timeout, [&] { return m_reports > seen; });
}
