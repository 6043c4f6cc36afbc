/*
 * Keeps one process-wide set of engine timings behind a mutex and hands out copies, so a reader
 * never sees a half-written set. parseEngineTimings reads a comma-separated list of
 * word=milliseconds parts into a working copy and writes it back only when every part is valid, so
 * any bad part leaves the caller's timings as they were. An empty or null text has no parts and
 * succeeds without changing anything. applyEngineTimingsFromEnvironment starts from the timings in
 * force, so words not named keep their current values.
 */
#include "engine/enginetimings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "host/log.h"

namespace
{
std::mutex timingsMutex;
EngineTimings current; // -- protected by timingsMutex
} // namespace

EngineTimings engineTimings()
{
	std::lock_guard<std::mutex> lock(timingsMutex);
	return current;
}

void setEngineTimings(const EngineTimings &timings)
{
	std::lock_guard<std::mutex> lock(timingsMutex);
	current = timings;
}

const char *const engineTimingsVariable = "QUELT_ENGINE_TIMINGS";

bool parseEngineTimings(const char *text, EngineTimings &timings, std::string &error)
{
	const struct
	{
		const char *word;
		// A pointer to a member, so one loop can set whichever field the word names.
		int EngineTimings::*field;
	} words[] = {
		{"playout", &EngineTimings::playOutMs},
		{"videostall", &EngineTimings::videoStallMs},
		{"audiostall", &EngineTimings::audioStallMs},
		{"prebuffer", &EngineTimings::prebufferWaitMs},
		{"answer", &EngineTimings::answerTimeoutMs},
	};
	EngineTimings read = timings;
	std::istringstream parts(text ? text : "");
	std::string part;
	while (std::getline(parts, part, ','))
	{
		size_t eq = part.find('=');
		std::string word = part.substr(0, eq);
		// Without an '=' the whole part is compared as the word; the npos check below rejects it
		// either way.
		auto known = std::find_if(std::begin(words), std::end(words), [&](const auto &w) { return word == w.word; });
		if (eq == std::string::npos || known == std::end(words))
		{
			error = "unknown setting '" + part + "'";
			return false;
		}
		std::string value = part.substr(eq + 1);
		char *end = nullptr;
		errno = 0;
		long ms = std::strtol(value.c_str(), &end, 10);
		// A non-zero *end catches trailing text, so "playout=10ms" fails, and errno catches
		// overflow of long.
		if (value.empty() || *end || errno || ms < 1 || ms > 600000)
		{
			error = "'" + part + "' is not a time from 1 to 600000 ms";
			return false;
		}
		read.*(known->field) = int(ms);
	}
	// With "playout=1000,videostall=3000", only those two fields change and the rest keep what
	// timings held.
	timings = read;
	return true;
}

void applyEngineTimingsFromEnvironment()
{
	const char *text = getenv(engineTimingsVariable);
	if (!text)
		return;
	EngineTimings timings = engineTimings();
	std::string error;
	if (!parseEngineTimings(text, timings, error))
	{
		eWarning("[quelt]: %s ignored: %s", engineTimingsVariable, error.c_str());
		return;
	}
	setEngineTimings(timings);
	eDebug("[quelt]: engine timings: play-out %d ms, stall %d/%d ms, pre-buffer %d ms, answer %d ms",
		timings.playOutMs, timings.videoStallMs, timings.audioStallMs, timings.prebufferWaitMs,
		timings.answerTimeoutMs);
}
