#include "support/tsstream.h"

#include <algorithm>
#include <cstring>

#include "support/testfiles.h"

eString tsPacket(int pid, int streamId, int adaptationLength, uint8_t fill)
{
	eString p(tsPacketSize, char(fill));
	p[0] = tsSyncByte;
	p[1] = char((streamId >= 0 ? 0x40 : 0) | ((pid >> 8) & 0x1F));
	p[2] = char(pid & 0xFF);
	p[3] = char(adaptationLength >= 0 ? 0x30 : 0x10);
	size_t pos = 4;
	if (adaptationLength >= 0)
	{
		p[4] = char(adaptationLength);
		if (adaptationLength > 0)
			p[5] = 0;
		for (int i = 1; i < adaptationLength; ++i)
			p[5 + i] = char(0xFF);
		pos = 5 + size_t(adaptationLength);
	}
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
	uint8_t fill = uint8_t(index * 7 + 1);
	if (apid >= 0 && (vpid < 0 || index % 10 == 3))
		return tsPacket(apid, index % 10 == 3 || vpid < 0 ? audioId : -1, -1, fill);
	if (vpid >= 0)
		return tsPacket(vpid, index % 25 == 0 ? 0xE0 : -1, -1, fill);
	return tsPacket(0x1FFF, -1, -1, fill);
}
} // namespace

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

size_t EndlessStream::read(char *buffer, size_t max)
{
	size_t done = 0;
	while (done < max)
	{
		if (m_offset == m_packet.size())
		{
			m_packet = streamPacket(m_index++, m_vpid, m_apid, 0xC0);
			m_offset = 0;
		}
		size_t n = std::min(max - done, m_packet.size() - m_offset);
		memcpy(buffer + done, m_packet.data() + m_offset, n);
		done += n;
		m_offset += n;
	}
	return done;
}

size_t RepeatedBytes::read(char *buffer, size_t max)
{
	if (m_bytes.empty())
		return 0;
	size_t n = std::min(max, m_bytes.size() - m_offset);
	memcpy(buffer, m_bytes.data() + m_offset, n);
	m_offset = (m_offset + n) % m_bytes.size();
	return n;
}
