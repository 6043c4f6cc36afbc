/*
 * Writes the decoder's sound as a 16-bit PCM WAV file behind one mutex. open writes a 44-byte
 * header with zero data, and write appends each piece's samples. The header's sizes are rewritten
 * after every piece and again at close. writeHeader expects the mutex held, which its three
 * callers take first.
 */
#include "box/wavwriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "host/log.h"

namespace
{
// The largest data size a WAV header can state.
constexpr unsigned long long maxDataBytes = 0xFFFFFFFFull - 36;

void put32(unsigned char *p, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char *p, uint16_t v)
{
	p[0] = static_cast<unsigned char>(v);
	p[1] = static_cast<unsigned char>(v >> 8);
}
} // namespace

WavWriter::~WavWriter()
{
	close();
}

bool WavWriter::open(const std::string &path, std::string &error)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_file = fopen(path.c_str(), "wb");
	if (!m_file)
	{
		error = "cannot write " + path + ": " + strerror(errno);
		return false;
	}
	writeHeader();
	return true;
}

void WavWriter::writeHeader()
{
	unsigned char h[44] = {};
	// Before the first piece fixes the format, the header states 2 channels at 48000 Hz.
	const int channels = m_channels > 0 ? m_channels : 2;
	const int rate = m_rate > 0 ? m_rate : 48000;
	const uint32_t data = static_cast<uint32_t>(m_dataBytes);
	std::memcpy(h, "RIFF", 4);
	put32(h + 4, 36 + data);
	std::memcpy(h + 8, "WAVEfmt ", 8);
	put32(h + 16, 16);
	put16(h + 20, 1); // PCM
	put16(h + 22, static_cast<uint16_t>(channels));
	put32(h + 24, static_cast<uint32_t>(rate));
	// The byte rate is rate times the frame size. At 48000 Hz stereo that is 48000 * 2 * 2 =
	// 192000.
	put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
	put16(h + 32, static_cast<uint16_t>(channels * 2));
	put16(h + 34, 16);
	std::memcpy(h + 36, "data", 4);
	put32(h + 40, data);
	long end = ftell(m_file);
	fseek(m_file, 0, SEEK_SET);
	fwrite(h, 1, sizeof(h), m_file);
	// Right after open the position is already just past the header, so no seek back is needed.
	if (end > long(sizeof(h)))
		fseek(m_file, end, SEEK_SET);
	fflush(m_file);
}

void WavWriter::write(const AudioChunk &chunk)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (!m_file || !chunk.samples || chunk.frames <= 0 || chunk.channels <= 0 || chunk.rate <= 0)
		return;
	// The first valid piece fixes the file's rate and channel count for good.
	if (m_rate == 0)
	{
		m_rate = chunk.rate;
		m_channels = chunk.channels;
	}
	else if (chunk.rate != m_rate || chunk.channels != m_channels)
	{
		if (!m_formatWarned)
			eWarning("[box] sound file: a piece at %d Hz, %d channels left out (the file is %d Hz, %d channels)",
				chunk.rate, chunk.channels, m_rate, m_channels);
		m_formatWarned = true;
		return;
	}
	const size_t bytes = size_t(chunk.frames) * size_t(chunk.channels) * sizeof(int16_t);
	// A piece that would push the RIFF size past 32 bits is dropped, and so is every larger one
	// after it.
	if (m_dataBytes + bytes > maxDataBytes)
		return;
	// WAV is little-endian, as the samples are on the machines the box runs on.
	fwrite(chunk.samples, 1, bytes, m_file);
	m_dataBytes += bytes;
	writeHeader();
}

void WavWriter::close()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	// Closing twice, or without open, does nothing.
	if (!m_file)
		return;
	writeHeader();
	fclose(m_file);
	m_file = nullptr;
}
