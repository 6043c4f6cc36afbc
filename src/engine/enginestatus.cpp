#include "engine/enginestatus.h"

void EngineStatus::set(int value)
{
	{
		// Under the mutex, so that a waiter between its check and its wait
		// cannot miss the change.
		std::lock_guard<std::mutex> lock(m_mutex);
		m_value.store(value);
	}
	m_changed.notify_all();
}

bool EngineStatus::waitFor(int value, std::chrono::milliseconds timeout) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, timeout, [&] { return m_value.load() == value; });
}
