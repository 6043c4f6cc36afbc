#ifndef BOX_LOGWATCH_H
#define BOX_LOGWATCH_H

#include <functional>
#include <mutex>
#include <string>

// Watches the log for a line that holds a text, for the key script's "await":
// whatever thread writes the line (the plug-in's stream threads log too), the
// watch notes the match and wakes the GUI loop through wake, which must be
// thread-safe (the loop's post). Lines are looked at from the last mark() on,
// so a line written just before the wait starts is not missed; a match uses up
// the lines up to it, so consecutive waits see consecutive lines. The script's
// own reports are not looked at.
class LogWatch
{
public:
	explicit LogWatch(std::function<void()> wake);
	~LogWatch();
	LogWatch(const LogWatch &) = delete;
	LogWatch &operator=(const LogWatch &) = delete;

	// Forgets the lines seen so far; later waits look only at what comes after.
	void mark();
	// Starts looking for text; true at once when a line since the mark holds it.
	bool watchFor(const std::string &text);
	// Whether a line holding the watched text has come since watchFor.
	bool seen() const;
	// Stops looking.
	void stop();

private:
	static void sink(const char *line, void *self);
	void take(const char *line);
	// Looks for the wanted text in the recent lines; drops them up to its end. Under m_mutex.
	bool consumeMatch();

	std::function<void()> m_wake;
	mutable std::mutex m_mutex;
	// -- All the following fields are protected by m_mutex.
	std::string m_recent; // the lines since the mark, bounded
	std::string m_wanted; // empty while nothing is watched for
	bool m_seen = false;
};

#endif
