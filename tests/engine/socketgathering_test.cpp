// The receiver's wait on its stream socket: bytes of a flowing stream gather up
// to a low-water mark, yet none is left behind, and after a silence the first
// byte wakes the receiver again.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/socketgathering.h"

namespace
{
// Both ends of a TCP connection on loopback; the reading end is non-blocking,
// as the stream connection is.
struct LoopbackConnection
{
	LoopbackConnection()
	{
		int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in addr{};
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t len = sizeof(addr);
		EXPECT_EQ(0, bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)));
		EXPECT_EQ(0, listen(listener, 1));
		EXPECT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len));
		reader = tcpOpen_stream("127.0.0.1", ntohs(addr.sin_port), 2);
		writer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
		close(listener);
		EXPECT_GE(reader, 0);
		EXPECT_GE(writer, 0);
	}
	~LoopbackConnection()
	{
		close(reader);
		close(writer);
	}

	void send(size_t bytes) const
	{
		std::string data(bytes, 'x');
		ASSERT_EQ(ssize_t(bytes), ::send(writer, data.data(), data.size(), MSG_NOSIGNAL));
	}
	// Waits as the receiver does; the number of ready descriptors.
	int wait(int timeoutMs) const
	{
		pollfd p{reader, POLLIN, 0};
		return poll(&p, 1, timeoutMs);
	}
	ssize_t read() const
	{
		char buffer[videoBlockSize];
		return recv(reader, buffer, sizeof(buffer), 0);
	}
	int socketMark() const
	{
		int mark = 0;
		socklen_t len = sizeof(mark);
		getsockopt(reader, SOL_SOCKET, SO_RCVLOWAT, &mark, &len);
		return mark;
	}

	int reader = -1;
	int writer = -1;
};

// A generous bound for what must happen at once; a test that reaches it fails.
constexpr int noLongerThanMs = 5000;

TEST(SocketGathering, GathersAFlowingStreamAndWakesOnTheFirstByteAfterASilence)
{
	LoopbackConnection c;
	SocketGathering gathering(videoBlockSize);
	ASSERT_EQ(videoBlockSize / 4, gathering.lowWater());

	// A fresh connection waits for any byte, as long as it takes.
	EXPECT_EQ(-1, gathering.prepare(c.reader, 1, -1));
	EXPECT_EQ(1, c.socketMark());
	c.send(1000);
	ASSERT_EQ(1, c.wait(noLongerThanMs));
	ssize_t n = c.read();
	EXPECT_EQ(1000, n);
	gathering.received(n);

	// Flowing: the socket gathers up to the mark, for a bounded time.
	EXPECT_EQ(SocketGathering::gatherMs, gathering.prepare(c.reader, 1, -1));
	EXPECT_EQ(gathering.lowWater(), c.socketMark());
	// Bytes below the mark are read either when the socket wakes early or when
	// the wait runs out: none is left behind.
	c.send(10);
	int ready = c.wait(SocketGathering::gatherMs);
	EXPECT_TRUE(ready == 1 || gathering.readAfterTimeout());
	n = c.read();
	EXPECT_EQ(10, n);
	gathering.received(n);

	// A wait that ran out and brought nothing is a silence: from now on the
	// first byte wakes the receiver again, without a timeout.
	EXPECT_EQ(SocketGathering::gatherMs, gathering.prepare(c.reader, 1, -1));
	n = c.read();
	EXPECT_LT(n, 0);
	gathering.received(n);
	EXPECT_EQ(-1, gathering.prepare(c.reader, 1, -1));
	EXPECT_EQ(1, c.socketMark());
	EXPECT_FALSE(gathering.readAfterTimeout());
	c.send(1);
	ASSERT_EQ(1, c.wait(noLongerThanMs));
	EXPECT_EQ(1, c.read());
}

TEST(SocketGathering, ANewConnectionStartsAsAfterASilence)
{
	LoopbackConnection first, second;
	SocketGathering gathering(videoBlockSize);
	gathering.prepare(first.reader, 1, -1);
	gathering.received(1000);
	EXPECT_EQ(SocketGathering::gatherMs, gathering.prepare(first.reader, 1, -1));

	// The "play" command after a pause brings a new connection (and generation).
	EXPECT_EQ(-1, gathering.prepare(second.reader, 2, -1));
	EXPECT_EQ(1, second.socketMark());
	second.send(1);
	EXPECT_EQ(1, second.wait(noLongerThanMs));
}
} // namespace
