#include "box/dryrunwatch.h"

void DryRunWatch::streamBegins()
{
	m_played = false;
	m_dry = false;
}

void DryRunWatch::played()
{
	m_played = true;
}

void DryRunWatch::paused()
{
	m_dry = false;
}

void DryRunWatch::empty(TimePoint now)
{
	// Only the first empty look of a spell counts: the decoder may look again
	// after a wake-up that brought no data.
	if (!m_played || m_dry)
		return;
	m_dry = true;
	m_dryFrom = now;
}

bool DryRunWatch::dataCame(TimePoint now, Duration &length)
{
	if (!m_dry)
		return false;
	m_dry = false;
	length = now - m_dryFrom;
	if (length < threshold)
		return false;
	++m_count;
	return true;
}
