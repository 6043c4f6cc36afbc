// The box's sync monitor on the bytes of /dev/pvr: the losses it counts do not
// depend on how the reads cut the stream, and there is at most one per packet.

#include <algorithm>
#include <cstdint>

#include "box/tssyncmonitor.h"
#include "support/fuzzhost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TsSyncMonitor whole;
	const unsigned losses = whole.feed(data, size);
	FUZZ_CHECK(losses <= size / TsSyncMonitor::packetSize, "at most one loss of sync per packet");

	// Reads cut by the bytes themselves: each read as long as its first byte
	// says (1 to 256), as a FIFO hands over whatever the writer has put in.
	TsSyncMonitor pieces;
	unsigned counted = 0;
	for (size_t offset = 0; offset < size;)
	{
		size_t n = std::min<size_t>(size - offset, 1 + data[offset]);
		counted += pieces.feed(data + offset, n);
		offset += n;
	}
	FUZZ_CHECK(counted == losses, "the losses do not depend on how the reads cut the stream");

	// A reset starts a new stream: what came before it counts no more.
	pieces.reset();
	FUZZ_CHECK(pieces.feed(data, size) == losses, "after a reset the monitor counts as on a fresh stream");
	FUZZ_CHECK(whole.feed(nullptr, 0) == 0, "nothing read, nothing lost");
	return 0;
}
