#ifndef BOX_SCRIPTRUNNER_H
#define BOX_SCRIPTRUNNER_H

#include <functional>
#include <memory>
#include <string>

#include "box/keyscript.h"
#include "box/logwatch.h"
#include "host/mainloop.h"

// Plays a key script into the GUI loop. Each command runs when the loop is idle,
// so whatever a key started (a modal box and its nested run included) has settled
// before the next one; "wait" holds the script for that long on the loop's clock,
// "await" until a log line holds its text (the line may come from any thread) or,
// at the latest, for its time; a wait that runs out is logged and the script goes
// on, so the run's output shows what did not come.
class ScriptRunner
{
public:
	// snapshot is called for "snapshot NAME".
	ScriptRunner(eMainloop *loop, KeyScript script, std::function<void(const std::string &)> snapshot);
	~ScriptRunner();
	ScriptRunner(const ScriptRunner &) = delete;
	ScriptRunner &operator=(const ScriptRunner &) = delete;

	bool finished() const { return m_next >= m_script.commands.size(); }
	bool quitRequested() const { return m_quit; }
	// Called once when the last command has run.
	std::function<void()> onFinished;

	// For a plug-in that asks for Exit while its GUI thread is busy (the loop
	// then runs no timers and no idle hooks): when the next key of the script
	// is exit and the waits before it are over by the clock (counted from the
	// last command, or from the end of the wait under way), takes them and the
	// key. True then; the key is not delivered again. Otherwise the script is
	// left as it stands.
	bool takeDueExit();

private:
	bool runNext();
	void startWait(long ms);
	void endWait();

	eMainloop *m_loop;
	KeyScript m_script;
	std::function<void(const std::string &)> m_snapshot;
	size_t m_next = 0;
	bool m_quit = false;
	bool m_waiting = false;
	int64_t m_waitDeadline = 0;  // on the loop's clock, while m_waiting
	int64_t m_lastCommandAt = 0; // when the last command ran, on the loop's clock
	const ScriptCommand *m_awaiting = nullptr; // the await under way, or null
	LogWatch m_log;
	std::unique_ptr<eTimer> m_waitTimer;
	eMainloop::IdleHookId m_hook = 0;
};

#endif
