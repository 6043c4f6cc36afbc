/*
 * Builds MPEG transport-stream packets in memory. tsPacket lays out one 188-byte packet,
 * streamPacket chooses PID and PES start by packet index, and clockedPacket puts a PCR packet in
 * place of the scheduled index. tsStream and tsClockedStream concatenate these packets.
 * EndlessStream produces the same clocked sequence one read at a time for the double, and
 * RepeatedBytes loops a fixed clip.
 */
#include "support/tsstream.h"

#include <algorithm>
#include <cstring>

#include "support/testfiles.h"

eString tsPacket(int pid, int streamId, int adaptationLength, uint8_t fill)
{
	eString p(tsPacketSize, char(fill));
	p[0] = tsSyncByte;
	// 0x40 is the payload-unit-start flag; the 13-bit PID spans the low bits of byte 1 and all of
	// byte 2.
	p[1] = char((streamId >= 0 ? 0x40 : 0) | ((pid >> 8) & 0x1F));
	p[2] = char(pid & 0xFF);
	// Adaptation control: 0x30 means an adaptation field and a payload, 0x10 a payload only. The
	// continuity counter stays 0.
	p[3] = char(adaptationLength >= 0 ? 0x30 : 0x10);
	size_t pos = 4;
	if (adaptationLength >= 0)
	{
		p[4] = char(adaptationLength);
		// Byte 5 is the adaptation flags byte, left 0; the rest of the field is 0xFF stuffing.
		if (adaptationLength > 0)
			p[5] = 0;
		for (int i = 1; i < adaptationLength; ++i)
			p[5 + i] = char(0xFF);
		pos = 5 + size_t(adaptationLength);
	}
	// PES start code 00 00 01, the stream id, and a PES length of zero.
	if (streamId >= 0 && pos + 6 <= p.size())
	{
		const char pes[] = {0, 0, 1, char(streamId), 0, 0};
		p.replace(pos, 6, pes, 6);
	}
	return p;
}

namespace
{
eString streamPacket(long index, int vpid, int apid, int audioId)
{
	// Payload bytes differ by index: index 3 fills with 22, index 4 with 29.
	uint8_t fill = uint8_t(index * 7 + 1);
	// With both PIDs, every index ending in 3 is an audio PES start (3, 13, 23 …). Other indices
	// are video, and every 25th of those (0, 25, 50 …) starts a video PES. Without video, every
	// packet starts an audio PES.
	if (apid >= 0 && (vpid < 0 || index % 10 == 3))
		return tsPacket(apid, index % 10 == 3 || vpid < 0 ? audioId : -1, -1, fill);
	if (vpid >= 0)
		return tsPacket(vpid, index % 25 == 0 ? 0xE0 : -1, -1, fill);
	return tsPacket(0x1FFF, -1, -1, fill);
}
} // namespace

eString tsPcrPacket(int pid, int64_t pcr)
{
	eString p = tsPacket(pid, -1, 7, 0xFF);
	// 183 is the whole remainder of the 188 bytes after the 4-byte header and the length byte.
	p[3] = char(0x20); // adaptation field only
	p[4] = char(183);
	p[5] = char(0x10); // PCR flag
	// The 27 MHz value splits into a 33-bit 90 kHz base and a 0–299 extension: 2700000 gives base
	// 9000 and extension 0.
	int64_t base = (pcr / 300) & ((int64_t(1) << 33) - 1);
	int ext = int(pcr % 300);
	p[6] = char(base >> 25);
	p[7] = char(base >> 17);
	p[8] = char(base >> 9);
	p[9] = char(base >> 1);
	// The six reserved bits are set between the base's last bit and the extension's top bit.
	p[10] = char(((base & 1) << 7) | 0x7E | (ext >> 8));
	p[11] = char(ext & 0xFF);
	return p;
}

namespace
{
// Packet index of the stream, or its clock's PCR packet in its place.
eString clockedPacket(long index, const TsClock &clock, int vpid, int apid)
{
	// With packetsPerPcr 10, indices 1, 11 and 21 become PCRs at firstPcr, +pcrStep and
	// +2·pcrStep, in place of the packets that would be there.
	if (clock.packetsPerPcr > 0 && index % clock.packetsPerPcr == 1)
		return tsPcrPacket(vpid, clock.firstPcr + (index / clock.packetsPerPcr) * clock.pcrStep);
	return streamPacket(index, vpid, apid, 0xC0);
}
} // namespace

eString tsClockedStream(int count, TsClock clock, int vpid, int apid)
{
	eString out;
	out.reserve(size_t(count) * tsPacketSize);
	for (long i = 0; i < count; ++i)
		out += clockedPacket(i, clock, vpid, apid);
	return out;
}

eString tsStream(int count, int vpid, int apid, int audioId)
{
	eString out;
	out.reserve(size_t(count) * tsPacketSize);
	for (long i = 0; i < count; ++i)
		out += streamPacket(i, vpid, apid, audioId);
	return out;
}

std::string recordedStream()
{
	return readSourceFile("tests/fixtures/stream-mpeg2-mpga.ts");
}

// Always fills max. A packet cut at the end of one read continues at m_offset in the next, so the
// stream never ends.
size_t EndlessStream::read(char *buffer, size_t max)
{
	size_t done = 0;
	while (done < max)
	{
		if (m_offset == m_packet.size())
		{
			m_packet = clockedPacket(m_index++, m_clock, m_vpid, m_apid);
			m_offset = 0;
		}
		size_t n = std::min(max - done, m_packet.size() - m_offset);
		memcpy(buffer + done, m_packet.data() + m_offset, n);
		done += n;
		m_offset += n;
	}
	return done;
}

// Returns at most the rest of the clip per call and then wraps to its start. An empty clip returns
// 0, which ends the double's answer.
size_t RepeatedBytes::read(char *buffer, size_t max)
{
	if (m_bytes.empty())
		return 0;
	size_t n = std::min(max, m_bytes.size() - m_offset);
	memcpy(buffer, m_bytes.data() + m_offset, n);
	m_offset = (m_offset + n) % m_bytes.size();
	return n;
}
