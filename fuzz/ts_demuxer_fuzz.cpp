// The box's demuxer on the bytes that reach its /dev/pvr, handed over in reads
// of any size as the FIFO gives them, with the sync monitor counting over the
// same reads as the decoder thread does: every packet belongs to a stream the
// demuxer knows, under a PID, and the demuxer ends on any input.

#include <algorithm>
#include <cstdint>

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "box/streamdecoder.h"
#include "box/tsdemuxer.h"
#include "box/tssyncmonitor.h"
#include "support/fuzzhost.h"

namespace
{
// More than any input holds: a demuxer that keeps producing packets past this
// has lost its way.
constexpr int maxPackets = 100000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	av_log_set_level(AV_LOG_QUIET);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0)
		return 0;
	// The first byte sets the largest read, 1 to 4096 bytes; the rest is the stream.
	const size_t largestRead = 1 + size_t(data[0]) * 16;
	const uint8_t *stream = data + 1;
	const size_t length = size - 1;
	size_t offset = 0;
	TsSyncMonitor sync;
	unsigned losses = 0;
	TsDemuxer demuxer([&](uint8_t *buffer, int room) {
		size_t n = std::min({length - offset, largestRead, size_t(room)});
		if (n == 0)
			return AVERROR_EOF;
		std::copy(stream + offset, stream + offset + n, buffer);
		offset += n;
		losses += sync.feed(buffer, n);
		return int(n);
	});
	if (demuxer.open() == 0)
	{
		AVPacket *packet = av_packet_alloc();
		int packets = 0;
		while (demuxer.read(packet) == 0)
		{
			FUZZ_CHECK(++packets <= maxPackets, "the demuxer ends with its input");
			const AVStream *owner = demuxer.stream(packet->stream_index);
			FUZZ_CHECK(owner != nullptr, "a packet belongs to a stream the demuxer knows");
			FUZZ_CHECK(owner->id >= 0 && owner->id <= 0x1FFF, "a stream is known by its PID");
			FUZZ_CHECK(packet->size >= 0, "a packet has a size");
			StreamDecoder::Kind kind = StreamDecoder::kindOf(owner->codecpar->codec_id);
			FUZZ_CHECK(kind == StreamDecoder::Kind::video || kind == StreamDecoder::Kind::audio ||
					kind == StreamDecoder::Kind::unsupported,
				"a codec is one the receiver decodes, or not");
			av_packet_unref(packet);
		}
		av_packet_free(&packet);
	}
	FUZZ_CHECK(demuxer.stream(-1) == nullptr, "no stream before the first");
	FUZZ_CHECK(offset <= length, "the demuxer reads no more than the stream holds");
	FUZZ_CHECK(losses <= offset / TsSyncMonitor::packetSize, "at most one loss of sync per packet read");
	return 0;
}
