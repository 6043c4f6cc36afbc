#include "box/logwatch.h"

#include "host/log.h"

#include <algorithm>

namespace
{
// A wait looks back at most this far; a script marks at every key, so only a
// flood of lines between a key and its await could push a match out.
constexpr size_t recentLimit = 1 << 20;
const std::string scriptPrefix = "[box] key script";
} // namespace

LogWatch::LogWatch(std::function<void()> wake) : m_wake(std::move(wake))
{
	hostlog::setSink(&LogWatch::sink, this);
}

LogWatch::~LogWatch()
{
	hostlog::setSink(nullptr, nullptr);
}

void LogWatch::sink(const char *line, void *self)
{
	static_cast<LogWatch *>(self)->take(line);
}

void LogWatch::take(const char *line)
{
	std::string text(line);
	// The script's own reports name the texts it waits for.
	if (text.find(scriptPrefix) < 16)
		return;
	bool wake = false;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (m_recent.size() + text.size() > recentLimit)
			m_recent.erase(0, std::min(m_recent.size(), m_recent.size() + text.size() - recentLimit));
		m_recent += text;
		wake = !m_wanted.empty() && !m_seen && consumeMatch();
	}
	// The log's own lock is held here; waking the loop takes only the loop's.
	if (wake)
		m_wake();
}

void LogWatch::mark()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_recent.clear();
}

bool LogWatch::watchFor(const std::string &text)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_wanted = text;
	return consumeMatch();
}

bool LogWatch::consumeMatch()
{
	size_t at = m_recent.find(m_wanted);
	if (at == std::string::npos)
		return false;
	// What came after the match is what the next wait looks at.
	m_recent.erase(0, at + m_wanted.size());
	m_seen = true;
	return true;
}

bool LogWatch::seen() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_seen;
}

void LogWatch::stop()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_wanted.clear();
	m_seen = false;
}
