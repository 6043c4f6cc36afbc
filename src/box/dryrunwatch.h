#ifndef BOX_DRYRUNWATCH_H
#define BOX_DRYRUNWATCH_H

#include <chrono>
#include <cstdint>

// Tells the decoder's dry runs: the stream was playing, the FIFO had nothing
// for a noticeable time, and then data came again in the same stream. That is
// what a viewer sees as a frozen picture in the middle of a film, the trace of a
// feeder that could not keep up.
//
// What is no dry run: the wait for a stream's first frame (the pre-buffer and
// the decoder's start), a pause, and an end: a flush, a new stream or a stop
// that comes while the FIFO is dry, or a writer that is gone for good. A pause
// forgets a dry spell in progress; after it the wait counts from the moment the
// decoder finds the FIFO empty again.
//
// The decoder thread alone calls it; the times come from the caller, so the
// rule can be checked without a clock.
class DryRunWatch
{
public:
	using TimePoint = std::chrono::steady_clock::time_point;
	using Duration = std::chrono::steady_clock::duration;

	// Shorter gaps are the ordinary jitter of a writer and a reader that take
	// turns at the FIFO.
	static constexpr std::chrono::milliseconds threshold{200};

	// A set or a flush: what follows is a new stream, which must play before
	// its gaps count.
	void streamBegins();
	// A frame of the stream was shown or played.
	void played();
	void paused();
	// The decoder wants data and the FIFO is empty.
	void empty(TimePoint now);
	// Data has come. True with the dry run's length when this ends one.
	bool dataCame(TimePoint now, Duration &length);

	uint64_t count() const { return m_count; }

private:
	bool m_played = false;
	bool m_dry = false;
	TimePoint m_dryFrom;
	uint64_t m_count = 0;
};

#endif
