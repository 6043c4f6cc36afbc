#ifndef ENGINE_ENGINESTATUS_H
#define ENGINE_ENGINESTATUS_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class eQUELTEngine;

// The engine's play status: read by the main window, the engine and its two
// worker threads like an int, written only by the engine's transition function
// on the GUI thread (eQUELTEngine::handle), which is why it has no public
// setter. A test or benchmark on another thread can wait for a value.
class EngineStatus
{
public:
	explicit EngineStatus(int initial) : m_value(initial) {}
	EngineStatus(const EngineStatus &) = delete;
	EngineStatus &operator=(const EngineStatus &) = delete;

	operator int() const { return load(); }
	int load() const { return m_value.load(); }

	// Waits until the status is value; false when the timeout passed first.
	bool waitFor(int value, std::chrono::milliseconds timeout) const;

private:
	friend class eQUELTEngine;
	void set(int value);

	std::atomic<int> m_value;
	mutable std::mutex m_mutex;
	mutable std::condition_variable m_changed;
};

#endif
