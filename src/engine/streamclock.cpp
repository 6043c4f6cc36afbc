#include "engine/streamclock.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t packetSize = 188;
// The PCR's 33-bit base at 90 kHz times 300, plus its extension: where it wraps.
constexpr int64_t pcrModulus = (int64_t(1) << 33) * 300;
} // namespace

void StreamClock::reset()
{
	m_carried = 0;
	m_pid = -1;
	m_last = -1;
	m_span = 0;
}

void StreamClock::feed(const unsigned char *data, size_t size)
{
	// Complete a packet begun in the last piece.
	if (m_carried > 0)
	{
		size_t take = std::min(packetSize - m_carried, size);
		memcpy(m_carry + m_carried, data, take);
		m_carried += take;
		data += take;
		size -= take;
		if (m_carried < packetSize)
			return;
		m_carried = 0;
		if (m_carry[0] == 0x47)
			packet(m_carry);
	}
	while (size > 0)
	{
		if (data[0] != 0x47)
		{
			// Out of step: on to the next sync byte.
			const void *sync = memchr(data, 0x47, size);
			if (!sync)
				return;
			size_t skip = size_t(static_cast<const unsigned char *>(sync) - data);
			data += skip;
			size -= skip;
			continue;
		}
		if (size < packetSize)
		{
			memcpy(m_carry, data, size);
			m_carried = size;
			return;
		}
		packet(data);
		data += packetSize;
		size -= packetSize;
	}
}

void StreamClock::packet(const unsigned char *p)
{
	// An adaptation field of at least the flags and a PCR, with the PCR flag set.
	if (!(p[3] & 0x20) || p[4] < 7 || !(p[5] & 0x10))
		return;
	int pid = ((p[1] & 0x1F) << 8) | p[2];
	if (m_pid >= 0 && pid != m_pid)
		return;
	m_pid = pid;
	int64_t base = (int64_t(p[6]) << 25) | (int64_t(p[7]) << 17) | (int64_t(p[8]) << 9) | (int64_t(p[9]) << 1) |
				   (p[10] >> 7);
	int64_t pcr = base * 300 + (((p[10] & 1) << 8) | p[11]);
	if (m_last >= 0)
	{
		int64_t step = (pcr - m_last + pcrModulus) % pcrModulus;
		if (step <= largestStep)
			m_span += step;
	}
	m_last = pcr;
}
