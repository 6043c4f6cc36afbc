/*
 * Runs cvlc with its HTTP interface in a throwaway folder from mkdtemp, which holds VLC's home and
 * its log. exchange talks to it with one raw HTTP/1.0 request per loopback connection. The
 * constructor picks the folder and both ports once, so stop and start reuse them. start builds the
 * command line, behind setpriv when run as root, starts the Process with its output in the log,
 * then waitUntilAnswering polls until the web interface replies.
 */
#include "support/realvlc.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/freeport.h"

namespace fs = std::filesystem;

namespace
{
// These bound the wait for the web interface, the grace between SIGTERM and SIGKILL, and one whole
// request.
constexpr int startSeconds = 20;
constexpr int stopMs = 5000;
constexpr int requestMs = 5000;

long long nowMs()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void sleepMs(int ms)
{
	timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
	while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
	{
	}
}

std::string base64(const std::string &text)
{
	// Plain base64 with padding: "ab" gives "YWI=", and a single leftover byte gives two '='.
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	size_t i = 0;
	for (; i + 2 < text.size(); i += 3)
	{
		unsigned v = (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8 | (unsigned char)text[i + 2];
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += digits[(v >> 6) & 63];
		out += digits[v & 63];
	}
	if (i + 1 == text.size())
	{
		unsigned v = (unsigned char)text[i] << 16;
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += "==";
	}
	else if (i + 2 == text.size())
	{
		unsigned v = (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8;
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += digits[(v >> 6) & 63];
		out += '=';
	}
	return out;
}

// Sends one request to the port on loopback and reads the answer to its end,
// within requestMs in all.
std::string exchange(int port, const std::string &request)
{
	// The socket is non-blocking, so connect, send and recv each wait through waitFor, and all of
	// them share one deadline.
	int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return std::string();
	long long deadline = nowMs() + requestMs;
	auto waitFor = [&](short events) {
		for (;;)
		{
			long long left = deadline - nowMs();
			if (left <= 0)
				return false;
			pollfd p = {fd, events, 0};
			int n = poll(&p, 1, int(left));
			if (n > 0)
				return true;
			if (n < 0 && errno != EINTR)
				return false;
		}
	};
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(uint16_t(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	std::string answer;
	bool connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
	// A connect in progress is finished once the socket is writable; SO_ERROR then tells whether
	// it succeeded.
	if (!connected && errno == EINPROGRESS && waitFor(POLLOUT))
	{
		int error = 0;
		socklen_t length = sizeof(error);
		connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
	}
	size_t sent = 0;
	while (connected && sent < request.size() && waitFor(POLLOUT))
	{
		// MSG_NOSIGNAL keeps a closed connection from raising SIGPIPE in the test.
		ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
		if (n < 0 && errno != EINTR && errno != EAGAIN)
			connected = false;
		else if (n > 0)
			sent += size_t(n);
	}
	char buffer[4096];
	// HTTP/1.0 closes the connection after the answer, so reading to the end of the stream gets
	// all of it. At the deadline, whatever has come so far is returned.
	while (connected && sent == request.size() && waitFor(POLLIN))
	{
		ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
		if (n > 0)
			answer.append(buffer, size_t(n));
		else if (n == 0 || (errno != EINTR && errno != EAGAIN))
			break;
	}
	close(fd);
	return answer;
}
} // namespace

RealVlc::RealVlc(std::string password) : m_password(std::move(password))
{
	char folder[] = "/tmp/quelt-vlc-XXXXXX";
	// If mkdtemp fails, m_dir stays empty and start refuses to run.
	if (mkdtemp(folder))
		m_dir = folder;
	m_webPort = freePort();
	m_streamPort = freePort();
	// Two calls in a row may hand out the same port once the first is closed.
	while (m_streamPort == m_webPort && m_webPort != 0)
		m_streamPort = freePort();
}

RealVlc::~RealVlc()
{
	stop();
	// stop ran first, so VLC no longer writes its log into the folder being removed.
	if (!m_dir.empty())
	{
		std::error_code ignored;
		fs::remove_all(m_dir, ignored);
	}
}

bool RealVlc::installed()
{
	return !findProgram("cvlc").empty();
}

void RealVlc::allowAccess(const std::string &folder)
{
	if (geteuid() != 0)
		return;
	fs::path at = fs::absolute(folder);
	// For /tmp/q/media, media gains read and pass-through for others. Then /tmp/q, /tmp and / each
	// gain pass-through, but only where they lack it. Other mode bits are kept.
	mode_t extra = S_IROTH | S_IXOTH;
	for (;;)
	{
		struct stat st;
		if (stat(at.c_str(), &st) == 0 && (st.st_mode & extra) != extra)
			chmod(at.c_str(), (st.st_mode & 07777) | extra);
		if (at == at.root_path() || !at.has_parent_path())
			break;
		at = at.parent_path();
		// Above the folder itself passing through is enough.
		extra = S_IXOTH;
	}
}

bool RealVlc::start(std::string &error)
{
	// VLC is already running, so there is nothing to do and the ports stay as they are.
	if (running())
		return true;
	std::string cvlc = findProgram("cvlc");
	if (cvlc.empty())
	{
		error = "cvlc is not installed";
		return false;
	}
	if (m_dir.empty() || m_webPort == 0 || m_streamPort == 0)
	{
		error = "no folder or no free port for VLC";
		return false;
	}
	std::string home = m_dir + "/home";
	// mkdir fails harmlessly when home is left over from an earlier start.
	mkdir(home.c_str(), 0700);

	std::vector<std::string> argv;
	if (geteuid() == 0)
	{
		// VLC will not run as root; its user needs its home and a way into it.
		std::string setpriv = findProgram("setpriv");
		if (setpriv.empty())
		{
			error = "running as root, and setpriv is not installed";
			return false;
		}
		if (passwd *nobody = getpwnam("nobody"))
		{
			// Home goes to nobody, or, if chown fails, is opened to all. m_dir gets pass-through
			// only, so VLC's user can reach home but cannot list the folder.
			if (chown(home.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
				chmod(home.c_str(), 0777);
		}
		chmod(m_dir.c_str(), 0711);
		argv = {setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
	}
	std::vector<std::string> vlcArgs = {cvlc, "-I", "http", "--http-host", "127.0.0.1", "--http-port",
		std::to_string(m_webPort), "--http-password", m_password, "--no-video-title-show", "--aout", "adummy",
		"--vout", "vdummy", "--no-interact", "--ignore-config", "--no-metadata-network-access"};
	argv.insert(argv.end(), vlcArgs.begin(), vlcArgs.end());
	// A small environment of its own: no display, no session bus, and every
	// place VLC might write to inside its home.
	std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/local/bin:/usr/bin:/bin",
		"XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache",
		"XDG_DATA_HOME=" + home + "/.local/share", "LANG=C.UTF-8"};

	std::string logFile = m_dir + "/vlc.log";
	// The parent opens the log, so VLC's user needs no write access to m_dir. O_APPEND keeps
	// earlier runs' output across restart.
	int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
	if (logFd < 0)
	{
		error = "cannot open " + logFile + ": " + strerror(errno);
		return false;
	}
	ProcessOptions options;
	options.environment = env;
	options.inheritEnvironment = false;
	options.outputFd = logFd;
	options.ownProcessGroup = true;
	bool started = m_process.start(argv, options, error);
	// The child holds its own copies of the log as descriptors 1 and 2.
	close(logFd);
	if (!started)
		return false;
	if (!waitUntilAnswering(error))
	{
		stop();
		error += "\nVLC's log:\n" + log();
		return false;
	}
	return true;
}

bool RealVlc::waitUntilAnswering(std::string &error)
{
	long long deadline = nowMs() + startSeconds * 1000LL;
	while (nowMs() < deadline)
	{
		// This is checked first, so a VLC that dies at once fails fast instead of after
		// startSeconds.
		if (m_process.ended())
		{
			error = "VLC ended before its web interface answered";
			return false;
		}
		// The request carries no credentials, so a refusal for want of a password still starts
		// with "HTTP/" and counts as an answer.
		if (exchange(m_webPort, "GET /requests/status.xml HTTP/1.0\r\n\r\n").compare(0, 5, "HTTP/") == 0)
			return true;
		sleepMs(100);
	}
	error = "VLC's web interface did not answer within " + std::to_string(startSeconds) + " seconds";
	return false;
}

void RealVlc::stop()
{
	m_process.stop(stopMs);
}

bool RealVlc::ended(int &status)
{
	// Not running means never started or already collected; status is then the last one Process
	// kept.
	if (m_process.running() && !m_process.ended())
		return false;
	status = m_process.status();
	return true;
}

bool RealVlc::restart(std::string &error)
{
	stop();
	return start(error);
}

std::string RealVlc::get(const std::string &target) const
{
	// Basic credentials with an empty user name: base64 of ":" followed by the password.
	return exchange(m_webPort, "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
								   base64(":" + m_password) + "\r\n\r\n");
}

std::string RealVlc::log() const
{
	// A missing log reads as empty.
	std::ifstream in(m_dir + "/vlc.log", std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}
