#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "host/eiobuffer.h"

namespace
{
struct QueueCase
{
	int chunkSize;
	std::vector<int> writeSizes; // used in turn, round robin
	std::vector<int> readSizes;
};

void PrintTo(const QueueCase &c, std::ostream *os)
{
	*os << "chunk size " << c.chunkSize;
}

// Every byte is its position in the stream, so a byte read out of order shows.
class ByteSource
{
public:
	std::vector<char> next(int n)
	{
		std::vector<char> out(size_t(n > 0 ? n : 0));
		for (char &c : out)
			c = char(m_counter++ * 7 + 3);
		return out;
	}

private:
	unsigned m_counter = 0;
};

class IOBufferModelTest : public ::testing::TestWithParam<QueueCase>
{
};

TEST_P(IOBufferModelTest, MatchesDequeAcrossChunkBoundaries)
{
	const QueueCase &c = GetParam();
	eIOBuffer buffer(c.chunkSize);
	std::deque<char> model;
	ByteSource source;

	for (int step = 0; step < 60; ++step)
	{
		int w = c.writeSizes[step % c.writeSizes.size()];
		std::vector<char> data = source.next(w);
		buffer.write(data.data(), w);
		model.insert(model.end(), data.begin(), data.end());
		ASSERT_EQ(buffer.size(), int(model.size()));

		// Peek somewhere inside without disturbing the queue.
		int offset = int(model.size()) / 3;
		std::vector<char> peeked(size_t(c.chunkSize) * 2 + 5, 0);
		int peekedLen = buffer.peek(peeked.data(), int(peeked.size()), offset);
		ASSERT_EQ(peekedLen, std::min(int(peeked.size()), int(model.size()) - offset));
		for (int i = 0; i < peekedLen; ++i)
			ASSERT_EQ(peeked[i], model[offset + i]) << "peek at offset " << offset << " byte " << i;

		int r = c.readSizes[step % c.readSizes.size()];
		std::vector<char> out(size_t(r > 0 ? r : 0) + 1, 0);
		int got = buffer.read(out.data(), r);
		int expect = std::max(0, std::min(r, int(model.size())));
		ASSERT_EQ(got, expect);
		for (int i = 0; i < got; ++i)
		{
			ASSERT_EQ(out[i], model.front()) << "step " << step << " byte " << i;
			model.pop_front();
		}
		ASSERT_EQ(buffer.size(), int(model.size()));
		ASSERT_EQ(buffer.empty(), model.empty());
	}

	// Drain what is left in one read.
	std::vector<char> rest(model.size() + 10);
	ASSERT_EQ(buffer.read(rest.data(), int(rest.size())), int(model.size()));
	EXPECT_TRUE(std::equal(model.begin(), model.end(), rest.begin()));
	EXPECT_TRUE(buffer.empty());
}

// The same traffic handed over as blocks, as the stream threads do it: each
// write received into a spare block and appended, each read taken from the front
// as a block and its storage given back. Copies in and out are mixed in, since
// the pre-buffering and the PID search still copy.
TEST_P(IOBufferModelTest, HandsBlocksOverInOrder)
{
	const QueueCase &c = GetParam();
	eIOBuffer buffer(c.chunkSize);
	std::deque<char> model;
	ByteSource source;

	for (int step = 0; step < 60; ++step)
	{
		int w = c.writeSizes[step % c.writeSizes.size()];
		std::vector<char> data = source.next(w);
		if (step % 3 == 2)
			buffer.write(data.data(), w);
		else
		{
			eIOBuffer::Block piece = buffer.spareBlock(std::max(w, c.chunkSize));
			ASSERT_GE(piece.roomSize(), w);
			std::copy(data.begin(), data.end(), piece.room());
			piece.grow(int(data.size()));
			buffer.append(piece);
			EXPECT_EQ(piece.size(), 0);
		}
		model.insert(model.end(), data.begin(), data.end());
		ASSERT_EQ(buffer.size(), int(model.size()));

		int r = c.readSizes[step % c.readSizes.size()];
		int expect = std::max(0, std::min(r, int(model.size())));
		int got = 0;
		if (step % 4 == 3)
		{
			std::vector<char> out(size_t(std::max(r, 0)) + 1);
			got = buffer.read(out.data(), r);
			ASSERT_EQ(got, expect);
			for (int i = 0; i < got; ++i, model.pop_front())
				ASSERT_EQ(out[size_t(i)], model.front()) << "step " << step << " byte " << i;
		}
		else
		{
			// A block taken may hold less than asked, when the front block does.
			eIOBuffer::Block taken = buffer.takeFront(r);
			got = taken.size();
			ASSERT_LE(got, expect);
			ASSERT_EQ(got > 0, expect > 0) << "step " << step;
			for (int i = 0; i < got; ++i, model.pop_front())
				ASSERT_EQ(taken.data()[i], model.front()) << "step " << step << " byte " << i;
			buffer.recycle(std::move(taken));
		}
		ASSERT_EQ(buffer.size(), int(model.size()));
		ASSERT_EQ(buffer.empty(), model.empty());
	}

	while (!model.empty())
	{
		eIOBuffer::Block taken = buffer.takeFront(1 << 20);
		ASSERT_GT(taken.size(), 0);
		for (int i = 0; i < taken.size(); ++i, model.pop_front())
			ASSERT_EQ(taken.data()[i], model.front());
	}
	EXPECT_TRUE(buffer.empty());
	EXPECT_FALSE(buffer.takeFront(10).valid());
}

INSTANTIATE_TEST_SUITE_P(Chunks, IOBufferModelTest,
	::testing::Values(
		QueueCase{1, {1, 3, 0, 2}, {2, 1, 0}},
		QueueCase{2, {5}, {3}},
		QueueCase{3, {3, 6, 1}, {4, 2}},
		QueueCase{7, {1, 13, 7, 0}, {9, 5, 20}},
		QueueCase{16, {40, 3}, {17, 16, 2}},
		QueueCase{188, {1316, 7}, {188 * 3, 100}},
		QueueCase{4096, {1000, 5000}, {6000, -1, 1}}));

TEST(IOBufferTest, PeekPastTheEndAndBadLengthsDoNothing)
{
	eIOBuffer buffer(4);
	buffer.write("abcdef", 6);
	char out[8] = {};
	EXPECT_EQ(buffer.peek(out, 4, 6), 0);
	EXPECT_EQ(buffer.peek(out, 4, -1), 0);
	EXPECT_EQ(buffer.peek(out, 0, 0), 0);
	EXPECT_EQ(buffer.read(out, -5), 0);
	buffer.write("x", -3);
	EXPECT_EQ(buffer.size(), 6);
	EXPECT_EQ(buffer.peek(out, 8, 4), 2);
	EXPECT_EQ(std::string(out, 2), "ef");
}

TEST(IOBufferTest, ClearEmptiesAndTheQueueIsUsableAgain)
{
	eIOBuffer buffer(3);
	buffer.write("hello world", 11);
	char out[4] = {};
	buffer.read(out, 4);
	buffer.clear();
	EXPECT_TRUE(buffer.empty());
	EXPECT_EQ(buffer.size(), 0);
	EXPECT_EQ(buffer.read(out, 4), 0);
	buffer.write("abc", 3);
	EXPECT_EQ(buffer.read(out, 4), 3);
	EXPECT_EQ(std::string(out, 3), "abc");
}

TEST(IOBufferTest, NonPositiveChunkSizeStillWorks)
{
	eIOBuffer buffer(0);
	buffer.write("xyz", 3);
	char out[3];
	EXPECT_EQ(buffer.read(out, 3), 3);
	EXPECT_EQ(std::string(out, 3), "xyz");
}
// What the hand-over is for: a block received into goes out as the same
// storage, not copied; one that holds more than is asked for is cut, the rest
// staying in front; and small pieces share a block instead of keeping one each.
TEST(IOBufferBlockTest, ABlockGoesThroughWithoutACopy)
{
	eIOBuffer buffer(8);
	eIOBuffer::Block piece = buffer.spareBlock(8);
	const char *storage = piece.room();
	std::copy_n("abcdefgh", 8, piece.room());
	piece.grow(8);
	buffer.append(piece);
	EXPECT_FALSE(piece.valid());

	eIOBuffer::Block taken = buffer.takeFront(8);
	EXPECT_EQ(taken.data(), storage);
	EXPECT_EQ(std::string(taken.data(), 8), "abcdefgh");

	// Its storage comes back for the next piece.
	buffer.recycle(std::move(taken));
	EXPECT_EQ(buffer.spareBlock(8).room(), storage);
}

TEST(IOBufferBlockTest, AFrontBlockLongerThanAskedIsCut)
{
	eIOBuffer buffer(8);
	buffer.write("abcdefgh", 8);
	eIOBuffer::Block first = buffer.takeFront(3);
	EXPECT_EQ(std::string(first.data(), size_t(first.size())), "abc");
	EXPECT_EQ(buffer.size(), 5);
	eIOBuffer::Block rest = buffer.takeFront(8);
	EXPECT_EQ(std::string(rest.data(), size_t(rest.size())), "defgh");
	EXPECT_TRUE(buffer.empty());
}

TEST(IOBufferBlockTest, SmallPiecesShareABlock)
{
	eIOBuffer buffer(64);
	for (char c : std::string("trickle"))
	{
		eIOBuffer::Block piece = buffer.spareBlock(64);
		*piece.room() = c;
		piece.grow(1);
		buffer.append(piece);
		// Copied into the block in front of it, the piece stays with its owner.
		if (c != 't')
		{
			EXPECT_TRUE(piece.valid());
		}
	}
	eIOBuffer::Block all = buffer.takeFront(64);
	EXPECT_EQ(std::string(all.data(), size_t(all.size())), "trickle");
	EXPECT_TRUE(buffer.empty());
}
} // namespace
