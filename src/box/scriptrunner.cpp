#include "box/scriptrunner.h"

#include "host/actions.h"
#include "host/eavswitch.h"
#include "host/log.h"

ScriptRunner::ScriptRunner(eMainloop *loop, KeyScript script, std::function<void(const std::string &)> snapshot)
	: m_loop(loop), m_script(std::move(script)), m_snapshot(std::move(snapshot)),
	  // Waking the loop is all a matching line does; the idle hook takes it from there.
	  m_log([loop] { loop->post([] {}); })
{
	m_waitTimer = std::make_unique<eTimer>(m_loop);
	m_waitTimer->timeout.connect([this] {
		if (m_awaiting)
			eWarning("[box] key script: line %d: no log line with '%s' within %ld ms", m_awaiting->line,
				m_awaiting->text.c_str(), m_awaiting->waitMs);
		endWait();
	});
	m_hook = m_loop->addIdleHook([this] { return runNext(); });
}

ScriptRunner::~ScriptRunner()
{
	m_loop->removeIdleHook(m_hook);
}

void ScriptRunner::startWait(long ms)
{
	m_waiting = true;
	m_waitDeadline = m_loop->nowMs() + ms;
	m_waitTimer->start(ms, true);
}

bool ScriptRunner::takeDueExit()
{
	if (m_quit || m_awaiting)
		return false;
	// The script as it would have run by now: the waits up to the next key
	// count from the end of the wait under way, or from the last command. Only
	// an exit that is due is taken; anything else is left as it stands.
	int64_t due = m_waiting ? m_waitDeadline : m_lastCommandAt;
	size_t next = m_next;
	while (next < m_script.commands.size() && m_script.commands[next].kind == ScriptCommand::Wait)
		due += m_script.commands[next++].waitMs;
	if (next >= m_script.commands.size() || m_script.commands[next].kind != ScriptCommand::Key ||
		m_script.commands[next].key != "exit" || m_loop->nowMs() < due)
		return false;
	m_waitTimer->stop();
	m_waiting = false;
	m_next = next + 1;
	m_lastCommandAt = m_loop->nowMs();
	m_log.mark();
	eDebug("[box] key exit, taken while the plug-in was busy");
	if (finished() && onFinished)
		onFinished();
	return true;
}

void ScriptRunner::endWait()
{
	m_waiting = false;
	m_awaiting = nullptr;
	m_log.stop();
	// A script that ends in a wait has finished only when the wait is over.
	if (finished() && onFinished)
		onFinished();
}

bool ScriptRunner::runNext()
{
	if (m_awaiting && m_log.seen())
	{
		eDebug("[box] key script: line %d: seen '%s'", m_awaiting->line, m_awaiting->text.c_str());
		m_waitTimer->stop();
		endWait();
		// Something happened: the loop must not go to sleep on this pass.
		if (finished() || m_quit)
			return true;
	}
	if (m_waiting || finished() || m_quit)
		return false;
	const ScriptCommand &cmd = m_script.commands[m_next++];
	m_lastCommandAt = m_loop->nowMs();
	switch (cmd.kind)
	{
	case ScriptCommand::Key:
	{
		RcKey key;
		if (parseRcKey(cmd.key, key))
		{
			m_log.mark();
			eDebug("[box] key %s", cmd.key.c_str());
			KeyRouter::deliver(key);
		}
		break;
	}
	case ScriptCommand::Wait:
		startWait(cmd.waitMs);
		break;
	case ScriptCommand::Await:
		if (m_log.watchFor(cmd.text))
		{
			eDebug("[box] key script: line %d: seen '%s'", cmd.line, cmd.text.c_str());
			m_log.stop();
			break;
		}
		m_awaiting = &cmd;
		startWait(cmd.waitMs);
		break;
	case ScriptCommand::Snapshot:
		m_snapshot(cmd.name);
		break;
	case ScriptCommand::Quit:
		eDebug("[box] key script: quit");
		m_quit = true;
		m_loop->quit(0);
		break;
	}
	if (finished() && !m_waiting && onFinished)
		onFinished();
	return true;
}
