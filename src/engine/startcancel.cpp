/*
 * Per-thread counters decide whether Exit cancels a start: Scope nests the start, Stopping
 * suspends cancellation, and requested() asks the remote control at most every pollMs, keeping an
 * Exit seen until the outermost Scope ends.
 */
#include "engine/startcancel.h"

#include <chrono>

#include "host/actions.h"
#include "host/log.h"

namespace startcancel
{
namespace
{
// -- All of these belong to the thread that runs the start.
thread_local int depth = 0;
thread_local int suspended = 0;
thread_local bool exitSeen = false;
thread_local std::chrono::steady_clock::time_point lastAsked;
} // namespace

Scope::Scope()
{
	if (depth++ == 0)
	{
		exitSeen = false;
		// A zeroed time point lies far in the past, so the first request of a start asks the
		// remote control at once.
		lastAsked = std::chrono::steady_clock::time_point();
	}
}

Scope::~Scope()
{
	if (--depth == 0)
		exitSeen = false;
}

Stopping::Stopping()
{
	++suspended;
}

Stopping::~Stopping()
{
	--suspended;
}

bool stopping()
{
	return suspended > 0;
}

bool requested()
{
	if (depth == 0 || suspended > 0)
		return false;
	if (exitSeen)
		return true;
	auto now = std::chrono::steady_clock::now();
	if (now - lastAsked < std::chrono::milliseconds(pollMs))
		return false;
	lastAsked = now;
	if (KeyRouter::exitPending())
	{
		eDebug("[quelt]: Exit during the start");
		exitSeen = true;
	}
	return exitSeen;
}
} // namespace startcancel
