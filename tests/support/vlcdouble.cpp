#include "support/vlcdouble.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A request head larger than this is no request the plug-in sends.
constexpr size_t maxRequestHead = 64 * 1024;
// Bytes taken from a stream source at a time.
constexpr size_t streamPiece = 64 * 1024;

// Binds port 0 so the system picks a free port, then reads it back into port through getsockname.
// On any failure the socket is closed and -1 returned. The socket is non-blocking, so acceptOn's
// loop ends when no more connections wait.
int openListener(int &port)
{
	int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return -1;
	int one = 1;
	setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
	sockaddr_in addr{};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	addr.sin_port = 0;
	socklen_t len = sizeof(addr);
	if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || listen(fd, 64) != 0 ||
		getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
	{
		close(fd);
		return -1;
	}
	port = ntohs(addr.sin_port);
	return fd;
}

eString reasonPhrase(int code)
{
	switch (code)
	{
	case 200: return "OK";
	case 400: return "Bad Request";
	case 401: return "Unauthorized";
	case 403: return "Forbidden";
	case 404: return "Not Found";
	case 500: return "Internal Server Error";
	case 503: return "Service Unavailable";
	default: return "Error";
	}
}

// extraHeaders go right after the status line and must end each header with CRLF. Content-Length
// is the body's byte count.
eString httpAnswer(int code, const char *contentType, const eString &body, const eString &extraHeaders = eString())
{
	eString head = eString::format("HTTP/1.0 %d %s\r\n", code, reasonPhrase(code).c_str());
	head += extraHeaders;
	head += eString::format("Content-type: %s\r\nCache-Control: no-cache\r\nContent-Length: %zu\r\n\r\n", contentType,
		body.size());
	return head + body;
}

eString errorPage(int code)
{
	return eString::format("<html>\n<head>\n<title>Error %d</title>\n</head>\n<body>\n<h1>Error %d</h1>\n<hr />\n"
		"<a href=\"http://www.videolan.org\">VideoLAN</a>\n</body>\n</html>\n", code, code);
}

eString xmlEscape(const eString &text)
{
	eString out;
	for (char c : text)
	{
		switch (c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		case '\'': out += "&apos;"; break;
		default: out += c;
		}
	}
	return out;
}

// -1 marks a character that is not a hex digit, which decodeQueryValue uses to keep a bad escape
// literally.
int hexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// A query value as VLC's classic interface decodes it: %XX escapes, and + for a space.
eString decodeQueryValue(const eString &value)
{
	eString out;
	for (size_t i = 0; i < value.size(); ++i)
	{
		char c = value[i];
		// Needs two hex digits after '%'. "a%20b+c" decodes to "a b c", while "%zz" stays as it
		// is.
		if (c == '%' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0)
		{
			out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
			i += 2;
		}
		else if (c == '+')
			out += ' ';
		else
			out += c;
	}
	return out;
}

// The raw value of a query parameter ("" when absent).
eString queryParameter(const eString &query, const eString &name)
{
	// Compares the part before '=' with name. A pair without '=' that equals name gives an empty
	// value. The value is returned still encoded, so "dir=%2Fmedia" gives "%2Fmedia".
	size_t pos = 0;
	while (pos <= query.size())
	{
		size_t end = query.find('&', pos);
		if (end == eString::npos)
			end = query.size();
		eString pair = query.mid(pos, end - pos);
		size_t eq = pair.find('=');
		if (pair.left(eq) == name)
			return eq == eString::npos ? eString() : pair.mid(eq + 1);
		pos = end + 1;
	}
	return eString();
}

// The first line gives the method and the target, which runs to the second space or to the line's
// end. Header lines without a colon are skipped, and a blank line ends the head. False when the
// head is empty or the first line has no space.
bool parseRequestHead(const eString &head, VlcRequest &request)
{
	size_t pos = 0;
	bool first = true;
	while (pos < head.size())
	{
		size_t end = head.find('\n', pos);
		if (end == eString::npos)
			end = head.size();
		eString line = head.mid(pos, end - pos);
		// Accepts both CRLF and bare LF line ends.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		pos = end + 1;
		if (first)
		{
			first = false;
			request.line = line;
			size_t sp1 = line.find(' ');
			size_t sp2 = sp1 == eString::npos ? eString::npos : line.find(' ', sp1 + 1);
			if (sp1 == eString::npos)
				return false;
			request.method = line.left(sp1);
			request.target = line.mid(sp1 + 1, sp2 == eString::npos ? eString::npos : sp2 - sp1 - 1);
			continue;
		}
		if (line.empty())
			break;
		size_t colon = line.find(':');
		if (colon == eString::npos)
			continue;
		eString value = line.mid(colon + 1);
		size_t start = value.find_first_not_of(" \t");
		// Leading blanks of the value are trimmed, trailing ones kept; duplicate headers are all
		// kept in order.
		request.headers.emplace_back(line.left(colon), start == eString::npos ? eString() : value.mid(start));
	}
	return !first;
}

// Bytes a broken or foreign server might send: no status line anywhere.
const char garbageBytes[] = "\x16\x03\x01\x02 \xff\xfe<<garbage>> SSH-2.0 \x7f\x01\r\n\r\n\x90\x91";

} // namespace

// One accepted socket with its request, answer and stream progress. It is owned by m_connections
// and used only on the server thread.
struct VlcDouble::Connection
{
	// reading moves to writing once a head is answered, writing ends as dead. Stream pacing,
	// pauses and slow answers switch between writing and paced. stalled stays until the peer
	// closes.
	enum class State
	{
		reading, // gathering the request head
		writing, // sending an answer, then closing
		paced,   // a stream waiting for its next piece to be due
		stalled, // holding the connection without an answer
		dead,
	};
	int fd = -1;
	Port port = Port::web;
	State state = State::reading;
	eString in;
	eString out;
	size_t outPos = 0;
	std::unique_ptr<ByteSource> source;
	// Stream bytes taken from the source, and when the first was due.
	bool streamJoined = false; // the first stream bytes are behind the head
	size_t streamSent = 0;
	std::chrono::steady_clock::time_point streamStart;
	std::chrono::steady_clock::time_point due;
	// The stream's pause: whether it has begun, when it ends, and how long it
	// was, which the pacing leaves out.
	bool pauseBegun = false;
	std::chrono::steady_clock::time_point pauseEnd;
	std::chrono::steady_clock::duration pausedFor{};
	bool slow = false;  // one byte at a time, slowByteMs apart
	bool reset = false; // reset instead of holding at the stream's hold limit
};

namespace
{
// Closing with a zero linger time sends a reset instead of the end of the stream.
void resetConnection(int fd)
{
	// A linger of zero makes the later close send a reset. The fd is closed in run once the caller
	// marks the connection dead.
	linger hard{1, 0};
	setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
	shutdown(fd, SHUT_RD);
}
} // namespace

// Case-insensitive; the first header with that name wins, and an absent one gives an empty string.
eString VlcRequest::header(const eString &name) const
{
	for (const auto &h : headers)
		if (h.first.lower() == name.lower())
			return h.second;
	return eString();
}

// Both listeners and the stop pipe must exist or the process aborts. The thread starts only after
// all of them are ready.
VlcDouble::VlcDouble() : m_statusXml(defaultStatusXml())
{
	m_webListener = openListener(m_webPort);
	m_streamListener = openListener(m_streamPort);
	if (pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		m_stopPipe[0] = m_stopPipe[1] = -1;
	if (m_webListener < 0 || m_streamListener < 0 || m_stopPipe[0] < 0)
	{
		fprintf(stderr, "VlcDouble: cannot listen on loopback: %s\n", strerror(errno));
		abort();
	}
	m_thread = std::thread([this] { run(); });
}

// One byte on the stop pipe wakes poll, and run returns. The join comes before any close, so the
// thread never polls a closed descriptor.
VlcDouble::~VlcDouble()
{
	char stop = 'x';
	while (write(m_stopPipe[1], &stop, 1) < 0 && errno == EINTR)
	{
	}
	m_thread.join();
	for (auto &c : m_connections)
		close(c->fd);
	close(m_webListener);
	close(m_streamListener);
	close(m_stopPipe[0]);
	close(m_stopPipe[1]);
}

// Setters lock m_mutex because the server thread reads these values while answering.
void VlcDouble::setBrowse(const eString &dir, const eString &xml)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_browse[dir] = xml;
}

void VlcDouble::setBrowseTree(const eString &root)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_browseRoot = root;
}

void VlcDouble::setStatusXml(const eString &xml)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_statusXml = xml;
}

void VlcDouble::setStatusJson(const eString &json)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_statusJson = json;
}

void VlcDouble::setStatusCode(int code)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_statusCode = code;
}

void VlcDouble::setRawAnswer(const eString &bytes)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_rawAnswer = bytes;
}

// refuse is read when a connection is accepted; the other failures are read when its request is
// answered.
void VlcDouble::setFailure(Failure failure, Port port)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	(port == Port::web ? m_webFailure : m_streamFailure) = failure;
}

void VlcDouble::setStreamSource(SourceFactory factory)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_streamSource = std::move(factory);
}

void VlcDouble::setStreamData(const eString &data)
{
	// data is captured by value, so each stream connection gets its own FixedSource starting at
	// the first byte.
	setStreamSource([data] { return std::make_unique<VlcDouble::FixedSource>(data); });
}

void VlcDouble::setStreamRate(long bytesPerSecond)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	// Negative rates become 0, which streamAllowance treats as unpaced.
	m_streamRate = std::max(0L, bytesPerSecond);
}

void VlcDouble::setStreamHoldAfter(size_t bytes)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	// 0 means no hold.
	m_streamHoldAfter = bytes;
}

void VlcDouble::setStreamPause(size_t afterBytes, int pauseMs)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_streamPauseAfter = afterBytes;
	// A negative pause becomes 0, which leaves the pause out.
	m_streamPauseMs = std::max(0, pauseMs);
}

eString VlcDouble::streamAnswerHead()
{
	// No Content-Length: the stream ends when the connection closes.
	return "HTTP/1.0 200 OK\r\nContent-type: application/octet-stream\r\nCache-Control: no-cache\r\n\r\n";
}

size_t VlcDouble::streamBytesSent() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_streamBytesSent;
}

std::vector<VlcRequest> VlcDouble::requests() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_requests;
}

std::vector<eString> VlcDouble::targets(Port port) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	std::vector<eString> out;
	for (const VlcRequest &r : m_requests)
		if (r.port == port)
			out.push_back(r.target);
	return out;
}

// Turns each web target into a step. The text after "command=" is kept, with any in_play…
// shortened to "in_play". A target of exactly /requests/status.xml becomes "status" and browse
// targets become "browse"; others are dropped. For example, "/requests/status.xml?command=pl_stop"
// gives "pl_stop".
std::vector<eString> VlcDouble::webSteps() const
{
	std::vector<eString> out;
	for (const eString &target : targets())
	{
		size_t command = target.find("command=");
		if (command != eString::npos)
		{
			eString step = target.mid(command + 8);
			out.push_back(step.left(7) == "in_play" ? eString("in_play") : step);
		}
		else if (target == "/requests/status.xml")
			out.push_back("status");
		else if (target.find("browse.xml") != eString::npos)
			out.push_back("browse");
	}
	return out;
}

// Counts every recorded request on either port since the last clearRequests; true as soon as n are
// there.
bool VlcDouble::waitForRequests(size_t n, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_requestArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

size_t VlcDouble::connections(Port port) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return port == Port::web ? m_webConnections : m_streamConnections;
}

void VlcDouble::clearRequests()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_requests.clear();
}

// Names and paths are XML-escaped; the type is written as given.
eString VlcDouble::browseXml(const std::vector<Entry> &entries)
{
	eString xml = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n";
	for (const Entry &e : entries)
		xml += eString::format("<element type=\"%s\" name=\"%s\" path=\"%s\" size=\"%lld\"/>\n", e.type.c_str(),
			xmlEscape(e.name).c_str(), xmlEscape(e.path).c_str(), e.size);
	xml += "</root>\n";
	return xml;
}

eString VlcDouble::defaultStatusXml()
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n<volume>256</volume>\n"
		   "<length>0</length>\n<time>0</time>\n<state>stop</state>\n<position>0</position>\n"
		   "<fullscreen></fullscreen>\n<random>0</random>\n<loop>0</loop>\n<repeat>0</repeat>\n"
		   "<information>\n</information>\n</root>\n";
}

// position is a whole percent: time 30 of length 120 gives 25. A length of 0 gives 0, and 100LL
// keeps the product from overflowing int.
eString VlcDouble::playingStatusXml(int time, int length)
{
	return eString::format("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n"
						   "<volume>256</volume>\n<length>%d</length>\n<time>%d</time>\n<state>playing</state>\n"
						   "<position>%d</position>\n<fullscreen></fullscreen>\n<random>0</random>\n<loop>0</loop>\n"
						   "<repeat>0</repeat>\n<information>\n</information>\n</root>\n",
		length, time, length > 0 ? int(100LL * time / length) : 0);
}

// The poll list is rebuilt every pass. Only writing connections wait for POLLOUT; reading, paced
// and stalled ones wait for input, which reveals a peer that has left.
void VlcDouble::run()
{
	for (;;)
	{
		std::vector<pollfd> fds;
		fds.push_back({m_stopPipe[0], POLLIN, 0});
		fds.push_back({m_webListener, POLLIN, 0});
		fds.push_back({m_streamListener, POLLIN, 0});
		for (auto &c : m_connections)
			fds.push_back({c->fd, static_cast<short>(c->state == Connection::State::writing ? POLLOUT : POLLIN), 0});

		// pacingTimeout gives -1 when nothing is paced, so poll then waits for activity alone.
		if (poll(fds.data(), fds.size(), pacingTimeout()) < 0)
		{
			if (errno == EINTR)
				continue;
			fprintf(stderr, "VlcDouble: poll failed: %s\n", strerror(errno));
			return;
		}
		if (fds[0].revents)
			return;
		// Runs on every pass, whatever woke poll, so a timeout pass sends the pieces that have
		// come due.
		resumePaced();
		if (fds[1].revents)
			acceptOn(m_webListener, Port::web);
		if (fds[2].revents)
			acceptOn(m_streamListener, Port::stream);

		// Connections accepted in this pass have no entry in fds yet.
		size_t polled = fds.size() - 3;
		// acceptOn only appends, so entry i still matches fds[i + 3].
		for (size_t i = 0; i < polled; ++i)
		{
			Connection &c = *m_connections[i];
			short revents = fds[i + 3].revents;
			if (!revents)
				continue;
			if (c.state == Connection::State::writing)
				onWritable(c);
			else
				onReadable(c);
		}
		// Dead connections are removed only after the whole pass, so the indices above stay valid.
		for (auto it = m_connections.begin(); it != m_connections.end();)
		{
			if ((*it)->state == Connection::State::dead)
			{
				// Closing with unread input would reset the connection and could
				// drop the end of the answer on its way.
				char sink[4096];
				while (recv((*it)->fd, sink, sizeof(sink), 0) > 0)
				{
				}
				close((*it)->fd);
				it = m_connections.erase(it);
			}
			else
				++it;
		}
	}
}

// Gives the milliseconds until the soonest paced connection is due. The +1 rounds up past the
// truncation, so poll does not wake just before the due time: 2.4 ms ahead waits 3 ms.
int VlcDouble::pacingTimeout() const
{
	long long soonest = -1;
	auto now = std::chrono::steady_clock::now();
	for (const auto &c : m_connections)
	{
		if (c->state != Connection::State::paced)
			continue;
		long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(c->due - now).count() + 1;
		ms = std::max(0LL, ms);
		if (soonest < 0 || ms < soonest)
			soonest = ms;
	}
	return static_cast<int>(std::min<long long>(soonest, INT_MAX));
}

void VlcDouble::resumePaced()
{
	auto now = std::chrono::steady_clock::now();
	for (auto &c : m_connections)
	{
		if (c->state == Connection::State::paced && c->due <= now)
		{
			c->state = Connection::State::writing;
			onWritable(*c);
		}
	}
}

// Gives the number of stream bytes that may be read now. The hold limit is checked first, then the
// pause, then the rate. A result of 0 means the connection's state was changed to stalled, dead or
// paced. Settings are copied under the lock, so a change applies from the next call.
size_t VlcDouble::streamAllowance(Connection &c)
{
	long rate;
	size_t holdAfter, pauseAfter;
	int pauseMs;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		rate = m_streamRate;
		holdAfter = m_streamHoldAfter;
		pauseAfter = m_streamPauseAfter;
		pauseMs = m_streamPauseMs;
	}
	size_t allowed = streamPiece;
	if (holdAfter > 0)
	{
		if (c.streamSent >= holdAfter)
		{
			// The reset failure makes a stream break off at the hold limit instead of holding.
			if (c.reset)
			{
				resetConnection(c.fd);
				c.state = Connection::State::dead;
				return 0;
			}
			c.state = Connection::State::stalled;
			return 0;
		}
		// Clips the piece so the stream stops exactly at the limit: holdAfter 1000 with 900 sent
		// allows 100.
		allowed = std::min(allowed, holdAfter - c.streamSent);
	}
	// Once begun, a pause runs its course even if the setting is cleared meanwhile. pausedFor
	// shifts the rate schedule below by the pause, so the stream does not burst to catch up.
	if (pauseMs > 0 || c.pauseBegun)
	{
		auto now = std::chrono::steady_clock::now();
		if (!c.pauseBegun && c.streamSent >= pauseAfter)
		{
			c.pauseBegun = true;
			c.pauseEnd = now + std::chrono::milliseconds(pauseMs);
			c.pausedFor = std::chrono::milliseconds(pauseMs);
		}
		if (c.pauseBegun && c.pauseEnd > now)
		{
			c.due = c.pauseEnd;
			c.state = Connection::State::paced;
			return 0;
		}
		// Before the pause, the piece is cut so the pause starts exactly at pauseAfter bytes.
		if (!c.pauseBegun)
			allowed = std::min(allowed, pauseAfter - c.streamSent);
	}
	if (rate > 0)
	{
		// Pieces of about a twentieth of a second, in whole packets, so a paced
		// stream flows evenly.
		size_t piece = std::max<size_t>(188, static_cast<size_t>(rate / 20) / 188 * 188);
		allowed = std::min(allowed, piece);
		auto now = std::chrono::steady_clock::now();
		// Each byte is due when the rate would have sent it. At 150000 B/s, with 7332 sent, the
		// next piece is due 48.88 ms after the start plus any pause.
		auto due = c.streamStart + c.pausedFor +
			   std::chrono::microseconds(static_cast<long long>(
				   static_cast<double>(c.streamSent) * 1e6 / static_cast<double>(rate)));
		if (due > now)
		{
			c.due = due;
			c.state = Connection::State::paced;
			return 0;
		}
	}
	return allowed;
}

// Accepts every pending connection. Each one is counted, even a refused one, and a refused one is
// closed at once, so its client sees the end of the connection.
void VlcDouble::acceptOn(int listener, Port port)
{
	for (;;)
	{
		int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
		if (fd < 0)
			return;
		Failure failure;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			(port == Port::web ? m_webConnections : m_streamConnections)++;
			failure = port == Port::web ? m_webFailure : m_streamFailure;
		}
		if (failure == Failure::refuse)
		{
			close(fd);
			continue;
		}
		auto c = std::make_unique<Connection>();
		c->fd = fd;
		c->port = port;
		m_connections.push_back(std::move(c));
	}
}

// Reads until the socket would block; end of file or an error marks the connection dead. The head
// ends at the first CRLF CRLF, or at a blank line with bare LFs. A head that grows past
// maxRequestHead without an end gets a 400.
void VlcDouble::onReadable(Connection &c)
{
	char buffer[4096];
	for (;;)
	{
		ssize_t n = recv(c.fd, buffer, sizeof(buffer), 0);
		if (n > 0)
		{
			// A stalled connection only waits for its peer to give up.
			if (c.state == Connection::State::reading)
				c.in.append(buffer, static_cast<size_t>(n));
			continue;
		}
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			break;
		// End of file or an error: the client is gone.
		c.state = Connection::State::dead;
		return;
	}
	if (c.state != Connection::State::reading)
		return;
	size_t headEnd = c.in.find("\r\n\r\n");
	size_t headLen = headEnd == eString::npos ? eString::npos : headEnd + 4;
	if (headEnd == eString::npos)
	{
		headEnd = c.in.find("\n\n");
		headLen = headEnd == eString::npos ? eString::npos : headEnd + 2;
	}
	if (headEnd == eString::npos)
	{
		if (c.in.size() > maxRequestHead)
		{
			c.out = httpAnswer(400, "text/html", errorPage(400));
			c.state = Connection::State::writing;
		}
		return;
	}
	// Bytes after the head, such as a body, are dropped.
	c.in.resize(headLen);
	answer(c);
}

// Records only well-formed requests and wakes waitForRequests after the lock is released. A stream
// answer needs the target /dboxstream and a source; anything else on the stream port gets a 404.
// The failure setting for the port then alters what goes out.
void VlcDouble::answer(Connection &c)
{
	VlcRequest request;
	request.port = c.port;
	bool wellFormed = parseRequestHead(c.in, request);

	Failure failure;
	SourceFactory source;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (wellFormed)
			m_requests.push_back(request);
		failure = c.port == Port::web ? m_webFailure : m_streamFailure;
		source = m_streamSource;
	}
	m_requestArrived.notify_all();

	eString full;
	if (!wellFormed)
		full = httpAnswer(400, "text/html", errorPage(400));
	else if (c.port == Port::web)
		full = webAnswer(request);
	else if (request.target == "/dboxstream" && source)
	{
		full = streamAnswerHead();
		c.source = source();
		c.streamStart = std::chrono::steady_clock::now();
	}
	else
		full = httpAnswer(404, "text/html", errorPage(404));

	switch (failure)
	{
	case Failure::reset:
		// On the web port a reset comes instead of any answer. On the stream port the answer goes
		// out and the reset comes at the hold limit.
		if (c.port == Port::web)
		{
			resetConnection(c.fd);
			c.state = Connection::State::dead;
			return;
		}
		c.reset = true;
		c.out = full;
		break;
	case Failure::slowAnswer:
		// Every byte, head and stream alike, goes out alone, slowByteMs after the one before.
		c.slow = true;
		c.out = full;
		break;
	case Failure::stall:
		// Nothing is sent and the source is dropped; the connection waits for its peer to close.
		c.state = Connection::State::stalled;
		c.source.reset();
		return;
	case Failure::closeEarly:
		// Sends the first half of the answer and then closes: a 100-byte answer sends 50. Dropping
		// the source keeps stream bytes out.
		c.out = full.left(full.size() / 2);
		c.source.reset();
		break;
	case Failure::garbage:
		// The fixed bytes replace the answer, without the array's closing NUL.
		c.out.assign(garbageBytes, sizeof(garbageBytes) - 1);
		c.source.reset();
		break;
	default:
		c.out = full;
	}
	c.outPos = 0;
	c.state = Connection::State::writing;
	// Sends at once instead of waiting for the next poll.
	onWritable(c);
}

// On the first call with a source, the first stream piece joins the head in the same buffer. When
// the buffer is drained it is refilled from the source as far as streamAllowance allows. An empty
// refill ends the answer.
void VlcDouble::onWritable(Connection &c)
{
	if (c.source && !c.streamJoined)
	{
		c.streamJoined = true;
		size_t allowed = streamAllowance(c);
		// The head is still to go, whatever the allowance said about the stream.
		c.state = Connection::State::writing;
		if (allowed > 0)
		{
			std::string piece(allowed, '\0');
			size_t n = c.source->read(piece.data(), allowed);
			c.out.append(piece.data(), n);
			c.streamSent += n;
			std::lock_guard<std::mutex> lock(m_mutex);
			m_streamBytesSent += n;
		}
	}
	for (;;)
	{
		if (c.outPos == c.out.size())
		{
			c.out.clear();
			c.outPos = 0;
			if (c.source)
			{
				size_t allowed = streamAllowance(c);
				// The state is already paced, stalled or dead.
				if (allowed == 0)
					return;
				if (c.slow)
					allowed = 1;
				char piece[streamPiece];
				size_t n = c.source->read(piece, allowed);
				c.out.assign(piece, n);
				c.streamSent += n;
				std::lock_guard<std::mutex> lock(m_mutex);
				m_streamBytesSent += n;
			}
			// No source, or a source that returned nothing, ends the answer.
			if (c.out.empty())
			{
				// HTTP/1.0: the answer ends with the connection. Shut the sending
				// side first, so the client reads every byte before the close.
				shutdown(c.fd, SHUT_WR);
				c.state = Connection::State::dead;
				return;
			}
		}
		// A slow answer offers only one byte per send.
		size_t length = c.slow ? 1 : c.out.size() - c.outPos;
		ssize_t n = send(c.fd, c.out.data() + c.outPos, length, MSG_NOSIGNAL);
		if (n > 0)
		{
			c.outPos += static_cast<size_t>(n);
			if (c.slow)
			{
				// The next byte when it is due; the poll loop resumes the connection.
				c.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(slowByteMs);
				c.state = Connection::State::paced;
				return;
			}
			continue;
		}
		if (n < 0 && errno == EINTR)
			continue;
		// The kernel buffer is full; the state stays writing and poll waits for POLLOUT.
		if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			return;
		// MSG_NOSIGNAL turns a closed peer into an error here instead of a signal, and any such
		// error ends the connection.
		c.state = Connection::State::dead;
		return;
	}
}

// A raw answer, when set, is returned as it is for every web request. A status code other than 0
// or 200 answers every path with that error, and 401 adds a Basic challenge. Otherwise the path
// picks status XML, status JSON when set, or a browse listing.
eString VlcDouble::webAnswer(const VlcRequest &request)
{
	int code;
	eString status, statusJson;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (!m_rawAnswer.empty())
			return m_rawAnswer;
		code = m_statusCode;
		status = m_statusXml;
		statusJson = m_statusJson;
	}
	if (code != 0 && code != 200)
	{
		eString extra = code == 401 ? eString("WWW-Authenticate: Basic realm=\"VLC stream\"\r\n") : eString();
		return httpAnswer(code, "text/html", errorPage(code), extra);
	}

	size_t q = request.target.find('?');
	// Without '?', left(npos) keeps the whole target as the path.
	eString path = request.target.left(q);
	eString query = q == eString::npos ? eString() : request.target.mid(q + 1);
	if (path == "/requests/status.xml")
		return httpAnswer(200, "text/xml", status);
	if (path == "/requests/status.json" && !statusJson.empty())
		return httpAnswer(200, "application/json", statusJson);
	if (path == "/requests/browse.xml")
	{
		eString listing;
		// The dir value is percent-decoded before it is looked up.
		if (browseAnswer(decodeQueryValue(queryParameter(query, "dir")), listing))
			return httpAnswer(200, "text/xml", listing);
		// The classic interface sends its error page as an ordinary answer, so
		// the client sees the text and can fall back to another directory.
		return httpAnswer(200, "text/html", errorPage(404));
	}
	return httpAnswer(404, "text/html", errorPage(404));
}

// A listing set for the exact directory string wins over the directory on disk.
bool VlcDouble::browseAnswer(const eString &dir, eString &xml)
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		auto it = m_browse.find(dir);
		if (it != m_browse.end())
		{
			xml = it->second;
			return true;
		}
	}
	return listDirectory(dir, xml);
}

// Every byte but letters, digits and - _ . / : as %XX.
static eString classicUrlEncoded(const eString &text)
{
	// "my film.mpg" becomes "my%20film.mpg". The '\0' check is needed because strchr would find
	// the terminator of its set.
	eString out;
	for (char c : text)
	{
		unsigned char b = static_cast<unsigned char>(c);
		if (isalnum(b) || (c != '\0' && strchr("-_./:", c)))
			out += c;
		else
			out += eString::format("%%%02X", b);
	}
	return out;
}

// Lists a real directory only when a browse root is set and dir, after realpath, is the root or
// lies below it. The added "/" keeps /media/filmsX from counting as inside /media/films. ".."
// comes first, then the entries sorted by name. Entries that cannot be stat'ed are left out.
bool VlcDouble::listDirectory(const eString &dir, eString &xml)
{
	eString root;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		root = m_browseRoot;
	}
	if (root.empty() || dir.empty())
		return false;
	char resolvedRoot[PATH_MAX];
	char resolvedDir[PATH_MAX];
	if (!realpath(root.c_str(), resolvedRoot) || !realpath(dir.c_str(), resolvedDir))
		return false;
	eString top(resolvedRoot);
	eString here(resolvedDir);
	if (here != top && here.left(top.size() + 1) != top + "/")
		return false;

	DIR *d = opendir(here.c_str());
	if (!d)
		return false;
	// Paths keep the form they were asked for, as VLC writes them.
	eString base = dir;
	// "/media/films/" becomes "/media/films", while "/" stays as it is.
	while (base.size() > 1 && base.back() == '/')
		base.pop_back();
	std::vector<Entry> entries;
	entries.push_back({"directory", "..", base + "/..", 4096});
	std::vector<Entry> rest;
	while (dirent *e = readdir(d))
	{
		eString name(e->d_name);
		if (name == "." || name == "..")
			continue;
		// Avoids a double slash when listing "/".
		eString full = base == "/" ? "/" + name : base + "/" + name;
		struct stat st;
		if (stat(full.c_str(), &st) != 0)
			continue;
		rest.push_back({S_ISDIR(st.st_mode) ? "directory" : "file", name, full, static_cast<long long>(st.st_size)});
	}
	closedir(d);
	std::sort(rest.begin(), rest.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
	entries.insert(entries.end(), rest.begin(), rest.end());
	// The classic interface sends names and paths URL-encoded.
	for (Entry &e : entries)
	{
		e.name = classicUrlEncoded(e.name);
		e.path = classicUrlEncoded(e.path);
	}
	xml = browseXml(entries);
	return true;
}

// Returns 0 once every byte has been given, which ends the connection in onWritable.
size_t VlcDouble::FixedSource::read(char *buffer, size_t max)
{
	size_t n = std::min(max, m_data.size() - m_pos);
	memcpy(buffer, m_data.data() + m_pos, n);
	m_pos += n;
	return n;
}
