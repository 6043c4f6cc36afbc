#include "box/pvrfifo.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "host/log.h"

namespace
{
std::string errorText(const std::string &what, const std::string &path)
{
	return what + " " + path + ": " + strerror(errno);
}

bool makeFolderOf(const std::string &path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos || slash == 0)
		return true;
	std::string folder = path.substr(0, slash);
	return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

// The FIFO to remove when a signal ends the box. A signal handler may only call
// what is async-signal-safe: the path is kept in a fixed buffer and removed with
// unlink; then the handler that was there before (SDL's, in the window, which
// closes the box in order) runs, or the signal does what it would have done.
char fifoOnSignal[4096];
struct sigaction previousInt, previousTerm;
bool handlersInstalled = false;

void removeFifoAndGoOn(int signal)
{
	if (fifoOnSignal[0])
		::unlink(fifoOnSignal);
	const struct sigaction &previous = signal == SIGINT ? previousInt : previousTerm;
	if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && !(previous.sa_flags & SA_SIGINFO))
	{
		previous.sa_handler(signal);
		return;
	}
	::signal(signal, previous.sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL);
	::raise(signal);
}

void removeOnSignal(const std::string &path)
{
	if (path.size() >= sizeof(fifoOnSignal))
		return;
	// Cleared first, so that a signal in between finds either nothing or a whole path.
	fifoOnSignal[0] = '\0';
	if (path.empty())
		return;
	std::memcpy(fifoOnSignal + 1, path.c_str() + 1, path.size());
	fifoOnSignal[0] = path[0];
	if (handlersInstalled)
		return;
	handlersInstalled = true;
	struct sigaction action{};
	action.sa_handler = removeFifoAndGoOn;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, &previousInt);
	sigaction(SIGTERM, &action, &previousTerm);
}
} // namespace

PvrFifo::~PvrFifo()
{
	close();
}

bool PvrFifo::open(const std::string &path)
{
	close();
	m_error.clear();
	if (!makeFolderOf(path))
	{
		m_error = errorText("cannot make the folder of", path);
		return false;
	}

	struct stat st{};
	if (stat(path.c_str(), &st) == 0)
	{
		if (S_ISREG(st.st_mode))
		{
			// A file left by a run without the box's decoder would swallow the
			// stream and never push back on the writer.
			eWarning("[box] %s is a regular file; replacing it with a FIFO", path.c_str());
			if (unlink(path.c_str()) != 0)
			{
				m_error = errorText("cannot remove", path);
				return false;
			}
		}
		else if (!S_ISFIFO(st.st_mode))
		{
			m_error = path + " exists and is neither a FIFO nor a regular file";
			return false;
		}
	}
	if (stat(path.c_str(), &st) != 0)
	{
		if (mkfifo(path.c_str(), 0666) != 0)
		{
			m_error = errorText("cannot make the FIFO", path);
			return false;
		}
		// The umask must not keep the feeder, which may run as another user, out.
		chmod(path.c_str(), 0666);
	}

	m_path = path;
	removeOnSignal(path);
	m_readFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (m_readFd < 0)
	{
		m_error = errorText("cannot open for reading", path);
		return false;
	}
	m_writeFd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
	if (m_writeFd < 0)
	{
		m_error = errorText("cannot open for writing", path);
		close();
		return false;
	}
	return true;
}

void PvrFifo::close()
{
	if (m_writeFd >= 0)
		::close(m_writeFd);
	if (m_readFd >= 0)
		::close(m_readFd);
	m_writeFd = m_readFd = -1;
	if (!m_path.empty())
	{
		removeOnSignal(std::string());
		::unlink(m_path.c_str());
		m_path.clear();
	}
}

ssize_t PvrFifo::readSome(uint8_t *buffer, size_t size)
{
	for (;;)
	{
		ssize_t n = ::read(m_readFd, buffer, size);
		if (n >= 0)
			return n;
		if (errno == EINTR)
			continue;
		return errno == EAGAIN ? 0 : -1;
	}
}

size_t PvrFifo::drain()
{
	int capacity = fcntl(m_readFd, F_GETPIPE_SZ);
	size_t limit = capacity > 0 ? size_t(capacity) : 65536;
	uint8_t buffer[16384];
	size_t dropped = 0;
	while (dropped < limit)
	{
		ssize_t n = readSome(buffer, std::min(sizeof buffer, limit - dropped));
		if (n <= 0)
			break;
		dropped += size_t(n);
	}
	return dropped;
}

size_t PvrFifo::pending() const
{
	int n = 0;
	if (m_readFd < 0 || ioctl(m_readFd, FIONREAD, &n) != 0 || n < 0)
		return 0;
	return size_t(n);
}
