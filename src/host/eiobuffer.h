#ifndef HOST_EIOBUFFER_H
#define HOST_EIOBUFFER_H

#include <deque>
#include <memory>
#include <utility>
#include <vector>

// A byte queue: write appends at the back, read takes from the front. The bytes
// live in blocks, so a long queue never moves what it already holds and a read
// frees whole blocks as it passes them.
//
// Besides copying in and out, the queue hands whole blocks over: a thread that
// fills the queue from a socket can receive straight into a spare block and
// append it, and one that drains it into a device can take the front block and
// write straight from it. Either does its system call on a block it owns alone,
// so no lock needs to be held across it, and no byte is copied on the way.
//
// Not locked: the stream buffer shares one queue between two threads and guards
// it with its own mutex around every call.
class eIOBuffer
{
public:
	// Storage of bytes, owned by the queue or by whoever holds it outside.
	class Block
	{
	public:
		Block() = default;
		// A block moved from is left without storage and bytes.
		Block(Block &&other) noexcept { *this = std::move(other); }
		Block &operator=(Block &&other) noexcept
		{
			m_data = std::move(other.m_data);
			m_capacity = std::exchange(other.m_capacity, 0);
			m_begin = std::exchange(other.m_begin, 0);
			m_end = std::exchange(other.m_end, 0);
			return *this;
		}
		// Whether it has storage at all; a default block has none.
		bool valid() const { return m_data != nullptr; }
		const char *data() const { return m_data.get() + m_begin; }
		int size() const { return m_end - m_begin; }
		int capacity() const { return m_capacity; }
		// The free room behind the bytes, and its length: a read fills it, then
		// grow says how much it filled.
		char *room() { return m_data.get() + m_end; }
		int roomSize() const { return m_capacity - m_end; }
		void grow(int n) { m_end += n; }

	private:
		friend class eIOBuffer;
		std::unique_ptr<char[]> m_data;
		int m_capacity = 0;
		int m_begin = 0; // the first byte held
		int m_end = 0;   // behind the last byte held
	};

	explicit eIOBuffer(int chunkSize);
	eIOBuffer(const eIOBuffer &) = delete;
	eIOBuffer &operator=(const eIOBuffer &) = delete;

	// Appends len bytes; a length of 0 or less appends nothing.
	void write(const void *data, int len);
	// Removes up to len bytes from the front into dest; returns how many it moved.
	int read(void *dest, int len);
	// Copies up to len bytes, starting offset bytes behind the front, without
	// removing them; returns how many it copied (0 when offset is past the end).
	int peek(void *dest, int len, int offset = 0) const;
	// Drops up to len bytes from the front; returns how many it dropped.
	int skip(int len);
	int size() const { return static_cast<int>(m_size); }
	bool empty() const { return m_size == 0; }
	void clear();

	// An empty block of at least capacity bytes (1 or more), storage the queue
	// gave back earlier when it has some.
	Block spareBlock(int capacity);
	// Appends block's bytes. A block holding less than half its capacity goes
	// into the room of the back block when it fits there, so that small pieces
	// do not each keep a block's storage: the queue then holds at most about four
	// times its bytes. Otherwise the queue takes the block itself. Either way
	// block is left empty: invalid when taken, still usable when copied.
	void append(Block &block);
	// Removes up to maxLen bytes (1 or more) from the front as one block: the
	// front block itself when it holds no more, else a copy of its first maxLen
	// bytes. An empty queue gives an invalid block.
	Block takeFront(int maxLen);
	// Gives a block's storage back for a later spareBlock; the queue keeps a few
	// and frees the rest.
	void recycle(Block &&block);

private:
	Block newBlock(int capacity);

	int m_chunkSize;
	std::deque<Block> m_blocks;
	std::vector<Block> m_spares;
	size_t m_size = 0;
};

#endif
