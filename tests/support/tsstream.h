#ifndef SUPPORT_TSSTREAM_H
#define SUPPORT_TSSTREAM_H

// Transport streams for the tests: packets built in code, the recorded VLC
// transcode, and byte sources that serve them from VLC's double without end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/estring.h"
#include "support/vlcdouble.h"

// The size of a transport-stream packet and the byte each one starts with.
constexpr size_t tsPacketSize = 188;
constexpr char tsSyncByte = 0x47;

// One 188-byte packet. A packet that starts a PES packet (streamId >= 0) carries
// the start code and the stream id after the adaptation field, when it has one
// of adaptationLength bytes. The rest is filled with fill.
eString tsPacket(int pid, int streamId = -1, int adaptationLength = -1, uint8_t fill = 0xAB);
// A packet on pid whose adaptation field carries the program clock reference
// pcr (27 MHz ticks), with no payload.
eString tsPcrPacket(int pid, int64_t pcr);
// The stream's clock: one PCR packet on the video PID every packetsPerPcr
// packets, each pcrStep ticks after the one before, from firstPcr.
struct TsClock
{
	int packetsPerPcr = 0; // 0: no PCR at all
	int64_t pcrStep = 2700000; // 100 ms
	int64_t firstPcr = 0;
};
// A stream of count packets: video PES starts on vpid every 25 packets, audio
// PES starts on apid (stream id audioId) every 10 packets, video payload in
// between; a pid of -1 leaves that kind out. The payload bytes count up, so
// every stretch of the stream is different.
eString tsStream(int count, int vpid = 0x64, int apid = 0xC8, int audioId = 0xC0);
// The same with the clock's PCR packets in it.
eString tsClockedStream(int count, TsClock clock, int vpid = 0x64, int apid = 0xC8);

// A real VLC 3 transcode (tests/fixtures/stream-mpeg2-mpga.ts): MPEG-2 video on
// PID 0x64 and MPEG audio on PID 0xC8, about 150 kB a second. Empty when the
// file cannot be read.
std::string recordedStream();

// tsStream without end, for the double's stream port: a file that plays until
// the player leaves.
class EndlessStream : public VlcDouble::ByteSource
{
public:
	explicit EndlessStream(int vpid = 0x64, int apid = 0xC8, TsClock clock = TsClock())
		: m_vpid(vpid), m_apid(apid), m_clock(clock)
	{
	}
	size_t read(char *buffer, size_t max) override;

private:
	int m_vpid, m_apid;
	TsClock m_clock;
	eString m_packet;
	size_t m_offset = 0;
	long m_index = 0;
};

// The same bytes over and over without end, as VLC sends a long file made of a
// recorded clip.
class RepeatedBytes : public VlcDouble::ByteSource
{
public:
	explicit RepeatedBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
	size_t read(char *buffer, size_t max) override;

private:
	std::string m_bytes;
	size_t m_offset = 0;
};

#endif
