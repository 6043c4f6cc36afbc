// The engine's search for the video and audio PIDs in the pre-buffered stream:
// whatever bytes VLC sent, the PIDs found are PIDs or none, the buffer holds
// what it held in the same order, and the result does not depend on how the
// buffer stores its bytes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "host/eiobuffer.h"
#include "support/fuzzhost.h"

namespace
{
struct Pids
{
	int video, audio, ac3;
	bool operator==(const Pids &) const = default;
};

Pids search(const std::vector<uint8_t> &stream, int chunkSize)
{
	eIOBuffer buffer(chunkSize);
	buffer.write(stream.data(), int(stream.size()));
	Pids pids{};
	eQUELTEngine::getInstance()->find_avpids_stream(&buffer, &pids.video, &pids.audio, &pids.ac3);

	std::vector<uint8_t> after(stream.size() + 1);
	FUZZ_CHECK(buffer.read(after.data(), int(after.size())) == int(stream.size()), "the search keeps every byte");
	after.pop_back();
	FUZZ_CHECK(after == stream, "the search leaves the bytes in their order");

	FUZZ_CHECK(pids.video >= -1 && pids.video <= 0x1FFF, "a video PID is a PID or none");
	FUZZ_CHECK(pids.audio >= -1 && pids.audio <= 0x1FFF, "an audio PID is a PID or none");
	FUZZ_CHECK(pids.ac3 >= -1 && pids.ac3 <= 1, "AC3 is yes, no or unknown");
	FUZZ_CHECK((pids.ac3 == -1) == (pids.audio == -1), "the audio type is known exactly when an audio PID is");
	return pids;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0)
		return 0;
	// The input repeated (its last byte says how often): one time in 32 past
	// 64 KB, the end of the search's first piece, so that short inputs also take
	// the search over the pieces it moves round the buffer; else a few times,
	// which keeps most runs short.
	std::vector<uint8_t> stream;
	const uint8_t last = data[size - 1];
	const size_t copies = last % 32 == 0 ? 65536 / size + 1 : 1 + (last >> 5) % 4;
	// Copied in doubling runs: a one-byte input may need 65,537 copies.
	stream.resize(size * copies);
	memcpy(stream.data(), data, size);
	for (size_t filled = size; filled < stream.size(); filled *= 2)
		memcpy(stream.data() + filled, stream.data(), std::min(filled, stream.size() - filled));

	// Chunks smaller than the search's pieces, and larger: packets straddle both.
	Pids small = search(stream, 4000);
	FUZZ_CHECK(search(stream, 65536) == small, "the PIDs do not depend on the buffer's chunks");
	return 0;
}
