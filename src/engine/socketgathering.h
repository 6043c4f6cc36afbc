#ifndef ENGINE_SOCKETGATHERING_H
#define ENGINE_SOCKETGATHERING_H

#include <sys/types.h>

// How the receiver waits on its stream socket. VLC sends its stream in many
// small pieces; woken for each, the receiver and the feeder would each run once
// per piece. While the stream flows, the socket therefore wakes the receiver
// only once a quarter block has gathered in it (its low-water mark) or
// gatherMs after the last wait began, whichever comes first; a read still
// takes up to a whole block. After a silence the mark goes back to one byte,
// so the first byte of a stream that resumes or trickles wakes the receiver at
// once. Receiver thread only.
class SocketGathering
{
public:
	// The longest a flowing stream's bytes wait in the socket below the mark.
	static constexpr int gatherMs = 100;

	explicit SocketGathering(int blockSize);

	// Readies socket, the connection of this generation, for the next wait and
	// returns the wait's timeout: gatherMs while the stream flows, idleTimeout
	// otherwise. A new generation starts as after a silence.
	int prepare(int socket, unsigned generation, int idleTimeout);
	// Whether a wait that ran out is to be followed by a read all the same:
	// bytes below the mark may be waiting.
	bool readAfterTimeout() const { return m_mark > 1; }
	// The result of a read: bytes (above 0), nothing yet, or the end.
	void received(ssize_t n) { m_flowing = n > 0; }

	int lowWater() const { return m_lowWater; }

private:
	bool setMark(int socket, int bytes);

	const int m_lowWater;
	int m_socket = -1;
	unsigned m_generation = 0;
	int m_mark = 1;         // the mark set on m_socket
	bool m_flowing = false; // the last read brought bytes
	bool m_usable = true;   // the socket takes a mark
};

#endif
