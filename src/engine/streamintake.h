#ifndef ENGINE_STREAMINTAKE_H
#define ENGINE_STREAMINTAKE_H

#include <chrono>
#include <cstddef>
#include <cstdint>

// How much of the current stream the plug-in has taken from VLC, and over how
// long, so that the bytes it still holds can be told in seconds: VLC's clock
// runs ahead of the picture by what sits in the buffer. The time of a pause is
// left out, since VLC sends nothing then. Not locked itself: the engine keeps
// it under bufferMutex, beside the buffer it describes.
class StreamIntake
{
public:
	using Clock = std::chrono::steady_clock;

	// A new stream starts arriving: nothing taken yet.
	void begin(Clock::time_point now);
	void took(size_t bytes) { m_bytes += bytes; }
	void pause(Clock::time_point now);
	void resume(Clock::time_point now);

	// How long heldBytes last at the stream's average rate since it began; 0
	// before any byte came.
	double secondsOf(size_t heldBytes, Clock::time_point now) const;

private:
	uint64_t m_bytes = 0;
	Clock::duration m_activeBefore{0}; // time taken in before the last pause
	Clock::time_point m_since{};       // when the running stretch began
	bool m_paused = false;
};

#endif
