// Reception of the transport stream: the stream connection, pre-buffering with
// its progress, the PID search and the receiver thread that keeps the buffer
// filled.

#include "engine/engine.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/enginetimings.h"
#include "engine/socketgathering.h"
#include "engine/startcancel.h"
#include "engine/streamplayback.h"
#include "host/log.h"

namespace
{
// The size of one transport packet.
constexpr int packetSize = 188;
// The piece the PID search moves through at a time: 348 packets.
constexpr int searchPiece = 65424;
// How many empty receives in a row pre-buffering tolerates after a readiness
// that brought nothing; each one follows a wait in poll, so this is no spin.
constexpr long maxEmptyReceives = 1000000;
// A poller without a stop descriptor looks at its stop request this often.
constexpr int fallbackPollMs = 100;
} // namespace

int streamBlockSize_stream()
{
	int block = isStream ? videoBlockSize : INITIALBUFFER / 4;
	return std::max(block, packetSize);
}

void raisePriority_stream()
{
	// Needs privileges the box may not have; without them the thread simply
	// keeps the normal priority.
	int ignored = nice(-1);
	(void)ignored;
}

int eQUELTEngine::requestStream()
{
	if (!playback)
		return -1;
	const serverConfig_stream &server = activeServer;
	int fd = tcpOpen_stream(server.ip, portNumber_stream(server.streamPort), 1);
	if (fd < 0)
	{
		eDebug("[quelt]: no connection to the stream port %s", server.streamPort.c_str());
		return -1;
	}
	// The answer's first read is dropped whole, stream bytes that came with the
	// status line included; the stream is taken from the next read on.
	char buffer[512];
	strcpy(buffer, "GET /dboxstream HTTP/1.0\r\n\r\n");
	if (tcpRequest_stream(fd, buffer, sizeof(buffer)) != 0)
	{
		eDebug("[quelt]: no answer to the stream request");
		close(fd);
		return -2;
	}
	if (!strstr(buffer, "HTTP/1.0 200 OK"))
	{
		eDebug("[quelt]: the stream request was refused");
		close(fd);
		return -3;
	}
	// Published only now: a receiver that is running must not read the answer.
	playback->installConnection(fd);
	return 0;
}

int startLeadMs(int targetBytes, int rateKbits)
{
	if (rateKbits <= 0)
		return -1;
	const double bytesPerMs = rateKbits / 8.0;
	// VLC's HTTP output keeps 5,000,000 bytes for each client; a client further
	// behind loses data.
	const double lagRoom = 4500000.0;
	double lead = std::min(targetBytes / bytesPerMs, (targetBytes + lagRoom) / (2 * bytesPerMs));
	return int(std::clamp(lead, 0.0, 60000.0));
}

int bufferVLC(StreamPlayback &stream, int socket, int target, double startPoint, bool *reached)
{
	StreamClock clock;
	if (reached)
		*reached = false;
	int block = streamBlockSize_stream();
	BLOCKSIZE = block;
	std::vector<char> data(block);
	const int waitMs = engineTimings().prebufferWaitMs;

	int held = 0;
	long emptyReceives = 0;
	int ready = 1;
	auto idleSince = std::chrono::steady_clock::now();
	// The start point counts once the buffer also shows the PIDs: VLC's first
	// video or audio packet may come seconds into its clock.
	bool startReached = false;
	while (ready > 0 && held < target && !startReached)
	{
		// The idle rule in slices, so that an Exit during the start is seen.
		int idleMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
			std::chrono::steady_clock::now() - idleSince).count());
		if (idleMs >= waitMs || startcancel::requested())
			break;
		pollfd p{socket, POLLIN, 0};
		ready = poll(&p, 1, std::min(waitMs - idleMs, startcancel::pollMs));
		if (ready < 0 && errno == EINTR)
		{
			ready = 1;
			continue;
		}
		if (ready == 0)
		{
			ready = 1;
			continue;
		}
		idleSince = std::chrono::steady_clock::now();
		ssize_t n = recv(socket, data.data(), static_cast<size_t>(block), 0);
		if (n <= 0)
		{
			// The sender's end of file or a broken connection ends pre-buffering
			// at once; a readiness that brought nothing is waited out again.
			bool transient = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
			if (!transient || ++emptyReceives > maxEmptyReceives)
				ready = 0;
			continue;
		}
		emptyReceives = 0;
		{
			std::lock_guard<std::mutex> lock(stream.bufferMutex);
			stream.tsBuffer_Stream.write(data.data(), static_cast<int>(n));
			stream.streamIntake.took(size_t(n));
			held = stream.tsBuffer_Stream.size();
		}
		long long q = (static_cast<long long>(target) - held) * 100 / target;
		int percent = static_cast<int>(100.0 - 0.92 * static_cast<double>(q));
		if (startPoint > 0)
		{
			// The way to the start point, by the stream's clock or by the bytes,
			// whichever is further.
			clock.feed(data.data(), size_t(n));
			double toStart = std::min(clock.spanSeconds() / startPoint, 1.0);
			if (toStart >= 1.0)
			{
				int vpid = -1, apid = -1, ac3 = -1;
				std::lock_guard<std::mutex> lock(stream.bufferMutex);
				eQUELTEngine::getInstance()->find_avpids_stream(&stream.tsBuffer_Stream, &vpid, &apid, &ac3);
				startReached = apid != -1 && (vpid != -1 || !isStream);
				if (!startReached)
					toStart = 0.99;
			}
			percent = std::max(percent, static_cast<int>(8 + 92 * toStart));
		}
		if (stream.display)
			stream.display->update(percent);
		// A lead comes in a burst: no pause between its blocks.
		if (startPoint <= 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	if (reached)
		*reached = startReached;
	return held;
}

int eQUELTEngine::get_pid_stream(const unsigned char *p)
{
	return ((p[0] & 0x1F) << 8) | p[1];
}

void eQUELTEngine::find_avpids_stream(eIOBuffer *buffer, int *vpid, int *apid, int *ac3)
{
	*vpid = -1;
	*apid = -1;
	*ac3 = -1;
	if (!buffer)
		return;

	std::vector<unsigned char> piece(searchPiece);
	int total = buffer->size();
	while (total > 0)
	{
		// The piece goes round to the back, so after the whole pass the buffer
		// holds what it held, in the same order.
		int n = buffer->read(piece.data(), std::min(total, searchPiece));
		if (n <= 0)
			break;
		buffer->write(piece.data(), n);
		total -= n;
		if (*vpid != -1 && *apid != -1)
			continue;

		int p = 0;
		while (p < n - 7 && (*vpid == -1 || *apid == -1))
		{
			const unsigned char *packet = piece.data() + p;
			if (packet[0] != 0x47)
			{
				// On to the next sync byte in one step: a stream that starts
				// mid-packet, or garbage, may hold thousands of bytes before one.
				const void *sync = memchr(packet, 0x47, size_t(n - 7 - p));
				p = sync ? int(static_cast<const unsigned char *>(sync) - piece.data()) : n;
				continue;
			}
			// Only a packet that starts a PES packet names its stream.
			if (!(packet[1] & 0x40))
			{
				p += packetSize;
				continue;
			}
			int adaptation = (packet[3] & 0x20) ? packet[4] + 1 : 0;
			int idPos = p + adaptation + 7;
			if (idPos >= n)
			{
				p += packetSize;
				continue;
			}
			int streamId = piece[idPos];
			int pid = get_pid_stream(packet + 1);
			if (streamId >= 0xE0 && streamId <= 0xEF)
				*vpid = pid;
			else if (streamId >= 0xC0 && streamId <= 0xDF)
			{
				*apid = pid;
				*ac3 = 0;
			}
			else if (streamId == 0xBD)
			{
				*apid = pid;
				*ac3 = 1;
			}
			p += packetSize;
		}
	}
}

bool StreamPlayback::receiverMayRead() const
{
	return eQUELTEngine::getInstance()->status != STATUS_PAUSED && tsBuffer_Stream.size() < INITIALBUFFER &&
		   (m_offered.number != 0 || !m_current.senderClosed);
}

void StreamPlayback::receiverThread_stream()
{
	const int block = BLOCKSIZE;
	// The block the next read fills: the socket's bytes land in the buffer's own
	// storage, which the buffer then takes over whole.
	eIOBuffer::Block piece;
	raisePriority_stream();
	const int pollMs = m_receiverStop.fd() >= 0 ? -1 : fallbackPollMs;
	SocketGathering gathering(block);

	// The connection's end, for the feeder (which reports the end once the buffer
	// has run dry) and, when it broke, for the GUI thread.
	auto markEnded = [this](unsigned number, bool broken) {
		{
			std::lock_guard<std::mutex> lock(bufferMutex);
			if (m_current.number == number)
				m_current.senderClosed = true;
		}
		bufferChanged.notify_all();
		if (broken)
			postReport(EngineEvent::failed, number);
	};

	for (;;)
	{
		countPass(receiverPasses);
		int socket = -1;
		unsigned number = 0;
		int replaced = -1;
		{
			// Holds while paused, while the buffer is full and after the sender
			// has closed the connection, until that changes or a stop comes.
			std::unique_lock<std::mutex> lock(bufferMutex);
			bufferChanged.wait(lock, [this] { return m_receiverStop.requested() || receiverMayRead(); });
			if (m_offered.number != 0)
			{
				// A new connection ("play" after a pause): the old one is this
				// thread's to close, since it may have been polling it.
				replaced = m_current.fd;
				m_current = m_offered;
				m_offered = StreamConnection{};
			}
			socket = m_current.fd;
			number = m_current.number;
			if (!piece.valid())
				piece = tsBuffer_Stream.spareBlock(block);
		}
		if (replaced >= 0)
		{
			close(replaced);
			// A feeder that has reported the old connection's end waits for this.
			bufferChanged.notify_all();
		}
		if (m_receiverStop.requested())
			break;
		if (socket < 0)
		{
			markEnded(number, false);
			continue;
		}

		pollfd p[2] = {{socket, POLLIN, 0}, {m_receiverStop.fd(), POLLIN, 0}};
		int ready = poll(p, 2, gathering.prepare(socket, number, pollMs));
		if (ready < 0 && errno != EINTR)
		{
			eDebug("[quelt]: waiting for the stream failed: %s", strerror(errno));
			markEnded(number, true);
			continue;
		}
		if (p[1].revents)
			m_receiverStop.clearWake();
		bool readable = ready > 0 && p[0].revents;
		if (!readable && !(ready == 0 && gathering.readAfterTimeout()))
			continue;

		// The piece is empty here: a block's worth of room, never more.
		ssize_t n = recv(socket, piece.room(), static_cast<size_t>(std::min(block, piece.roomSize())), 0);
		gathering.received(n);
		if (n > 0)
		{
			piece.grow(static_cast<int>(n));
			bool wasEmpty;
			{
				std::lock_guard<std::mutex> lock(bufferMutex);
				wasEmpty = tsBuffer_Stream.empty();
				tsBuffer_Stream.append(piece);
				streamIntake.took(size_t(n));
			}
			// Only a feeder that found the buffer empty waits for data.
			if (wasEmpty)
				bufferChanged.notify_all();
		}
		else if (n == 0)
		{
			eDebug("[quelt]: the sender has closed the stream");
			markEnded(number, false);
		}
		else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
		{
			eDebug("[quelt]: the stream connection broke: %s", strerror(errno));
			markEnded(number, true);
		}
	}
}
