// The answer of VLC's web interface to a command request the engine writes
// itself: read from the socket as the engine reads it, then judged by both
// dialects. The settings' port numbers, which such a request is sent to, too.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "support/fuzzhost.h"
#include "vlc/vlcdialect.h"

namespace
{
// The engine's answer buffer.
constexpr int bufferSize = 512;
const char request[] = "GET /requests/status.xml?command=pl_pause HTTP/1.0\r\n\r\n";

// Everything the peer received, up to its end.
eString drain(int fd)
{
	eString out;
	char piece[1024];
	ssize_t n;
	while ((n = recv(fd, piece, sizeof(piece), 0)) > 0)
		out.append(piece, size_t(n));
	return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const eString text = fuzzhost::text(data, size);
	int port = portNumber_stream(text);
	FUZZ_CHECK(port >= 0 && port <= 65535, "a port number is 0 (none) or a TCP port");

	// VLC's side writes its whole answer and closes its end of the connection.
	int fds[2];
	FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0, "a socket pair");
	size_t length = std::min<size_t>(size, 65536);
	size_t written = 0;
	while (written < length)
	{
		ssize_t n = send(fds[1], data + written, length - written, MSG_NOSIGNAL);
		if (n <= 0)
			break;
		written += size_t(n);
	}
	shutdown(fds[1], SHUT_WR);

	std::vector<char> buffer(bufferSize);
	memcpy(buffer.data(), request, sizeof(request));
	int result = eQUELTEngine::getInstance()->tcpRequest_stream(fds[0], buffer.data(), bufferSize);
	FUZZ_CHECK(result == 0, "a peer that answered and closed has answered");
	FUZZ_CHECK(drain(fds[1]) == request, "the request reaches VLC whole");
	close(fds[0]);
	close(fds[1]);

	// The answer as far as the buffer holds it, up to a zero byte in it.
	size_t kept = std::min<size_t>(written, bufferSize - 1);
	size_t textLength = strnlen(reinterpret_cast<const char *>(data), kept);
	FUZZ_CHECK(strlen(buffer.data()) == textLength, "the buffer holds as much of the answer as fits");
	FUZZ_CHECK(memcmp(buffer.data(), data, textLength) == 0, "the buffer holds the answer as it came");

	bool classic = classicDialect().commandSucceeded(buffer.data());
	bool lua = luaDialect().commandSucceeded(buffer.data());
	FUZZ_CHECK(!classic || lua, "what the classic interface calls success, VLC 3's stream port says too");
	FUZZ_CHECK(!lua || strstr(buffer.data(), " 200 OK"), "success is an answer of 200 OK");
	return 0;
}
