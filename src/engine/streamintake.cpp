/*
 * Measures the stream's average intake rate over active time only. pause banks the running
 * stretch, resume starts a new one, and secondsOf turns held bytes into seconds through that rate.
 */
#include "engine/streamintake.h"

void StreamIntake::begin(Clock::time_point now)
{
	m_bytes = 0;
	m_activeBefore = Clock::duration(0);
	m_since = now;
	m_paused = false;
}

void StreamIntake::pause(Clock::time_point now)
{
	if (m_paused)
		return;
	m_activeBefore += now - m_since;
	m_paused = true;
}

void StreamIntake::resume(Clock::time_point now)
{
	if (!m_paused)
		return;
	m_since = now;
	m_paused = false;
}

double StreamIntake::secondsOf(size_t heldBytes, Clock::time_point now) const
{
	Clock::duration active = m_activeBefore + (m_paused ? Clock::duration(0) : now - m_since);
	double seconds = std::chrono::duration<double>(active).count();
	if (m_bytes == 0 || seconds <= 0)
		return 0;
	// Example: 2000000 bytes taken over 4 active seconds, with 500000 held, gives 500000 * 4 /
	// 2000000 = 1 second.
	return double(heldBytes) * seconds / double(m_bytes);
}
