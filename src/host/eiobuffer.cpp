/*
 * A FIFO byte buffer kept as a deque of heap blocks, each with begin and end offsets into its own
 * storage. write fills the last block and adds new ones of the chunk size. peek copies from the
 * front without consuming, skip consumes and recycles emptied blocks, and read is peek then skip.
 * append and takeFront move whole blocks in and out, and emptied blocks wait in a short spare list
 * that spareBlock reuses before allocating.
 */
#include "host/eiobuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Spare storage kept for reuse: enough for a thread that fills the queue and
// one that drains it to hand blocks round without the allocator, whose fresh
// memory costs a page fault per page on its first use.
constexpr size_t keptSpares = 4;
} // namespace

// A non-positive chunk size becomes 1, so every new block has room and write always makes
// progress.
eIOBuffer::eIOBuffer(int chunkSize) : m_chunkSize(chunkSize > 0 ? chunkSize : 1)
{
}

eIOBuffer::Block eIOBuffer::newBlock(int capacity)
{
	Block block;
	// The storage starts uninitialised; only the bytes between a block's begin and end are ever
	// read.
	block.m_data = std::make_unique_for_overwrite<char[]>(size_t(capacity));
	block.m_capacity = capacity;
	return block;
}

void eIOBuffer::write(const void *data, int len)
{
	const char *src = static_cast<const char *>(data);
	while (len > 0)
	{
		// A new block is added only when the last one is full: writing 5000 bytes into an empty
		// buffer with 4096-byte chunks fills one block, then puts 904 bytes in a second.
		if (m_blocks.empty() || m_blocks.back().roomSize() == 0)
			m_blocks.push_back(spareBlock(m_chunkSize));
		Block &back = m_blocks.back();
		int n = std::min(len, back.roomSize());
		std::memcpy(back.room(), src, size_t(n));
		back.grow(n);
		m_size += size_t(n);
		src += n;
		len -= n;
	}
}

int eIOBuffer::peek(void *dest, int len, int offset) const
{
	// An offset at or past the end gives 0; otherwise want is clamped to the bytes after offset.
	if (len <= 0 || offset < 0 || size_t(offset) >= m_size)
		return 0;
	char *out = static_cast<char *>(dest);
	size_t want = std::min(size_t(len), m_size - size_t(offset));
	size_t skipBytes = size_t(offset);
	size_t done = 0;
	for (const Block &block : m_blocks)
	{
		if (done == want)
			break;
		size_t held = size_t(block.size());
		// Whole blocks that lie before offset are skipped by their size.
		if (skipBytes >= held)
		{
			skipBytes -= held;
			continue;
		}
		size_t n = std::min(want - done, held - skipBytes);
		std::memcpy(out + done, block.data() + skipBytes, n);
		done += n;
		skipBytes = 0;
	}
	return static_cast<int>(done);
}

int eIOBuffer::skip(int len)
{
	if (len <= 0 || m_size == 0)
		return 0;
	size_t want = std::min(size_t(len), m_size);
	size_t left = want;
	while (left > 0)
	{
		// want never exceeds m_size, so the front always holds data while bytes remain to skip;
		// emptied blocks are recycled.
		Block &front = m_blocks.front();
		size_t n = std::min(left, size_t(front.size()));
		front.m_begin += static_cast<int>(n);
		left -= n;
		if (front.size() == 0)
		{
			recycle(std::move(front));
			m_blocks.pop_front();
		}
	}
	m_size -= want;
	return static_cast<int>(want);
}

int eIOBuffer::read(void *dest, int len)
{
	int n = peek(dest, len, 0);
	skip(n);
	return n;
}

void eIOBuffer::clear()
{
	while (!m_blocks.empty())
	{
		recycle(std::move(m_blocks.front()));
		m_blocks.pop_front();
	}
	m_size = 0;
}

eIOBuffer::Block eIOBuffer::spareBlock(int capacity)
{
	capacity = std::max(capacity, 1);
	// Searches from the newest spare backwards and takes the first one large enough; a request
	// larger than every spare allocates a new block.
	for (size_t i = m_spares.size(); i-- > 0;)
	{
		if (m_spares[i].m_capacity < capacity)
			continue;
		Block block = std::move(m_spares[i]);
		m_spares.erase(m_spares.begin() + long(i));
		return block;
	}
	return newBlock(capacity);
}

void eIOBuffer::append(Block &block)
{
	int n = block.size();
	if (n <= 0)
	{
		block.m_begin = block.m_end = 0;
		return;
	}
	// A block less than half full whose bytes fit in the tail's free room is copied there instead
	// of queued. For example, 100 bytes of a 4096-byte block go into a tail with 200 free bytes,
	// and the passed block is left empty for the caller.
	if (!m_blocks.empty() && n < block.m_capacity / 2 && m_blocks.back().roomSize() >= n)
	{
		Block &back = m_blocks.back();
		std::memcpy(back.room(), block.data(), size_t(n));
		back.grow(n);
		block.m_begin = block.m_end = 0;
	}
	else
		m_blocks.push_back(std::move(block));
	m_size += size_t(n);
}

eIOBuffer::Block eIOBuffer::takeFront(int maxLen)
{
	if (m_blocks.empty() || maxLen <= 0)
		return Block();
	Block &front = m_blocks.front();
	// A front block that fits is handed over whole; otherwise its first maxLen bytes are copied
	// into a spare block and the front is advanced.
	if (front.size() <= maxLen)
	{
		Block taken = std::move(front);
		m_blocks.pop_front();
		m_size -= size_t(taken.size());
		return taken;
	}
	Block copy = spareBlock(maxLen);
	std::memcpy(copy.room(), front.data(), size_t(maxLen));
	copy.grow(maxLen);
	front.m_begin += maxLen;
	m_size -= size_t(maxLen);
	return copy;
}

void eIOBuffer::recycle(Block &&block)
{
	// Blocks without storage, and any beyond four kept spares, are freed; kept blocks are reset to
	// empty.
	if (!block.valid() || m_spares.size() >= keptSpares)
	{
		Block dropped = std::move(block); // freed here
		return;
	}
	block.m_begin = block.m_end = 0;
	m_spares.push_back(std::move(block));
}
