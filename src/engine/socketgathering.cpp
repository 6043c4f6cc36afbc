#include "engine/socketgathering.h"

#include <sys/socket.h>

#include <algorithm>

SocketGathering::SocketGathering(int blockSize) : m_lowWater(std::max(1, blockSize / 4))
{
}

int SocketGathering::prepare(int socket, unsigned generation, int idleTimeout)
{
	if (socket != m_socket || generation != m_generation)
	{
		// A connection starts with the system's mark of one byte.
		m_socket = socket;
		m_generation = generation;
		m_mark = 1;
		m_flowing = false;
		m_usable = true;
	}
	int wanted = m_flowing && m_usable ? m_lowWater : 1;
	// A socket that refuses a mark wakes the receiver for every byte, as a
	// plain wait does.
	if (wanted != m_mark && !setMark(socket, wanted))
		m_usable = false;
	// Bytes below a mark, wanted or left over, are read once the wait runs out.
	return m_mark > 1 ? gatherMs : idleTimeout;
}

bool SocketGathering::setMark(int socket, int bytes)
{
	if (setsockopt(socket, SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof(bytes)) != 0)
		return false;
	m_mark = bytes;
	return true;
}
