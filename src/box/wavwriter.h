#ifndef BOX_WAVWRITER_H
#define BOX_WAVWRITER_H

#include <cstdio>
#include <mutex>
#include <string>

#include "box/boxdecoder.h"

// The sound the decoder plays, written to a WAV file (16-bit PCM at the rate
// and channel count of the first piece), so that a test can tell which audio
// track was heard. write() runs on the decoder thread; the header's sizes are
// made right after every piece, so the file is whole whenever the box ends.
class WavWriter
{
public:
	WavWriter() = default;
	~WavWriter();
	WavWriter(const WavWriter &) = delete;
	WavWriter &operator=(const WavWriter &) = delete;

	// Creates the file; false with error set when it cannot be written.
	bool open(const std::string &path, std::string &error);
	// Appends a piece; a piece of another rate or channel count than the first
	// is left out (logged once), since one WAV file has one format.
	void write(const AudioChunk &chunk);
	void close();

private:
	void writeHeader();

	std::mutex m_mutex;
	FILE *m_file = nullptr; // -- protected by m_mutex, as are the fields below
	int m_rate = 0;
	int m_channels = 0;
	unsigned long long m_dataBytes = 0;
	bool m_formatWarned = false;
};

#endif
