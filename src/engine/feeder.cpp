// The feeder thread, which copies the stream buffer into /dev/pvr and reports
// the end of the stream to the GUI thread, which winds the play-back down.

#include "engine/streamplayback.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "engine/engine.h"
#include "engine/enginetimings.h"
#include "host/decoder.h"

namespace
{
using SteadyClock = std::chrono::steady_clock;
// A poller without a stop descriptor looks at its stop request this often.
constexpr int fallbackPollMs = 100;
} // namespace

// Waits until the device takes data; false on a stop request or when it never
// will.
bool StreamPlayback::waitForDevice()
{
	const int timeout = m_pvrStop.fd() >= 0 ? -1 : fallbackPollMs;
	for (;;)
	{
		pollfd p[2] = {{m_pvrFd, POLLOUT, 0}, {m_pvrStop.fd(), POLLIN, 0}};
		int ready = poll(p, 2, timeout);
		if (m_pvrStop.requested())
			return false;
		if (ready < 0 && errno != EINTR)
			return false;
		if (ready <= 0)
			continue;
		if (p[0].revents & POLLOUT)
			return true;
		if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL))
			return false;
	}
}

// Writes one block to the device as far as it takes it. The device is
// non-blocking, so a full device is waited for in poll, where a stop request
// ends the wait. A device that fails loses the block, as the receiver's does.
void StreamPlayback::writeBlock(const char *data, int size)
{
	if (m_pvrFd < 0)
		return;
	while (size > 0)
	{
		ssize_t n = write(m_pvrFd, data, static_cast<size_t>(size));
		if (n > 0)
		{
			data += n;
			size -= static_cast<int>(n);
			continue;
		}
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitForDevice())
			continue;
		return;
	}
}

bool StreamPlayback::senderClosed() const
{
	return m_current.senderClosed && m_offered.number == 0;
}

void StreamPlayback::pvrThread_stream()
{
	const int block = BLOCKSIZE;
	// Up to a block taken from the front of the buffer, written straight from
	// the buffer's own storage and given back on the next turn.
	eIOBuffer::Block piece;
	const EngineTimings timings = engineTimings();
	const auto stallTime = std::chrono::milliseconds(audioOnly ? timings.audioStallMs : timings.videoStallMs);
	const EngineStatus &status = eQUELTEngine::getInstance()->status;
	// The feeder has paused the decoder; the feeder's own.
	bool paused1 = false;
	// The stream's clock over what went to the decoder.
	StreamClock written;
	raisePriority_stream();

	auto lastData = SteadyClock::now();
	// The connection whose end (or stall) has been reported; each is reported once.
	unsigned reported = 0;
	while (!m_pvrStop.requested())
	{
		countPass(feederPasses);
		if (status == STATUS_PAUSED)
		{
			if (!paused1)
			{
				Decoder::Pause(1);
				paused1 = true;
			}
			std::unique_lock<std::mutex> lock(bufferMutex);
			bufferChanged.wait(lock, [&] { return m_pvrStop.requested() || status != STATUS_PAUSED; });
			continue;
		}
		if (paused1)
		{
			paused1 = false;
			Decoder::Resume(true);
			// The pause was no stall: the stall time counts from here.
			lastData = SteadyClock::now();
		}

		int n = 0;
		bool wasFull = false;
		EngineEvent end = EngineEvent::ended;
		bool ending = false;
		unsigned endOf = 0;
		{
			std::unique_lock<std::mutex> lock(bufferMutex);
			tsBuffer_Stream.recycle(std::move(piece));
			wasFull = tsBuffer_Stream.size() >= INITIALBUFFER;
			piece = tsBuffer_Stream.takeFront(block);
			n = piece.size();
			if (n == 0)
			{
				// Empty: the stream has ended when the sender has closed it, or
				// when nothing has come for the stall time. Once that is reported
				// the feeder waits for a change: data, a new connection, a pause
				// or its stop.
				const unsigned current = m_current.number;
				auto changed = [&] {
					return m_pvrStop.requested() || status == STATUS_PAUSED || !tsBuffer_Stream.empty() ||
						   m_current.number != current;
				};
				if (reported == current)
					bufferChanged.wait(lock, changed);
				else if (senderClosed())
				{
					ending = true;
					endOf = current;
				}
				else if (!bufferChanged.wait_until(lock, lastData + stallTime, [&] { return changed() || senderClosed(); }))
				{
					end = EngineEvent::stalled;
					ending = true;
					endOf = current;
				}
			}
		}
		if (ending)
		{
			reported = endOf;
			postReport(end, endOf);
			continue;
		}
		if (n == 0)
			continue;
		// There is room in the buffer again for a receiver that holds on a full one.
		if (wasFull)
			bufferChanged.notify_all();
		lastData = SteadyClock::now();
		writeBlock(piece.data(), n);
		written.feed(piece.data(), size_t(n));
		if (written.seenPcr())
			playedSeconds = written.spanSeconds();
	}

	// Whatever ended the feeder, a decoder it paused plays again: a stop from a
	// pause must never leave the picture frozen.
	if (paused1)
		Decoder::Resume(true);
}
