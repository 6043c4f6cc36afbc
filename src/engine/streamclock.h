#ifndef ENGINE_STREAMCLOCK_H
#define ENGINE_STREAMCLOCK_H

#include <cstddef>
#include <cstdint>

// How much time a transport stream covers, by its own clock: the program clock
// references (PCR) it carries, read as the bytes come in whatever pieces. The
// span is summed from one PCR to the next of the same PID, so a wrap of the
// 33-bit clock counts as the small step it is, and a jump (a discontinuity,
// a new input) adds nothing. Neither the nominal rate of a transcoding (VLC's
// first second of MPEG-2 is several times it) nor the arrival rate (VLC sends
// a lead in a burst) tells how long the bytes will play; this does. One thread.
class StreamClock
{
public:
	// Reads the packets in data; a packet cut by the end of a piece is read
	// once the next piece completes it.
	void feed(const unsigned char *data, size_t size);
	void feed(const char *data, size_t size) { feed(reinterpret_cast<const unsigned char *>(data), size); }
	// Seconds between the first and the last PCR read so far; 0 before two.
	double spanSeconds() const { return double(m_span) / clockRate; }
	bool seenPcr() const { return m_pid >= 0; }
	void reset();

	static constexpr double clockRate = 27000000.0;
	// A step between two PCRs larger than this is a jump, not time that passed.
	static constexpr int64_t largestStep = int64_t(5 * 27000000);

private:
	void packet(const unsigned char *p);

	unsigned char m_carry[188];
	size_t m_carried = 0;
	int m_pid = -1;      // the PID whose PCRs are counted: the first that carries one
	int64_t m_last = -1; // its last PCR, in 27 MHz ticks
	int64_t m_span = 0;
};

#endif
