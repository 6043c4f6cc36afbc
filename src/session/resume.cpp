// Resuming a file where the viewer stopped it: the position is taken from
// VLC's status before a stop, kept in a small file in the receiver's
// configuration folder, and handed to the file's entry as its start offset.

#include <utility>

#include "browser/elistboxentryquelt.h"
#include "config/configkeys.h"
#include "engine/engine.h"
#include "host/econfig.h"
#include "host/log.h"
#include "host/paths.h"
#include "vlc/vlcstatus.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "session/resumepoint.h"
#include "session/resumetable.h"

namespace
{
bool resumeOn()
{
	int on = configdefault::resume;
	eConfig::getInstance()->getKey(configkey::resume, on);
	return on != 0;
}

eString tablePath()
{
	return hostPath(resumeFile);
}
} // namespace

void eQUELT::noteStop()
{
	const ResumeKey key = std::exchange(playingKey, ResumeKey{});
	if (key.path.empty() || !resumeOn())
		return;

	// The request the infobar makes, bounded by its timeout: an Exit waits for
	// it at most that long.
	VlcStatus status;
	StopReport report;
	report.answered = status.fetch();
	report.hasTime = status.hasTime;
	report.time = status.time;
	report.hasLength = status.hasLength;
	report.length = status.length;
	report.heldSeconds = eQUELTEngine::getInstance()->heldSeconds();
	report.hasPosition = eQUELTEngine::getInstance()->viewerPosition(report.position);
	const ResumePoint point = judgeStop(report);
	if (point.verdict == ResumePoint::Verdict::keep)
	{
		eDebug("[quelt]: no position from VLC for %s; its resume position stays", key.path.c_str());
		return;
	}

	ResumeTable table = ResumeTable::load(tablePath());
	int offset = 0;
	if (point.verdict == ResumePoint::Verdict::remember)
	{
		offset = point.minutes;
		table.remember(key, offset);
		table.save(tablePath());
		if (report.hasPosition)
			eDebug("[quelt]: resume %s at %d min (seen up to %.1f s, VLC at %d s)", key.path.c_str(), offset,
				report.position, report.time);
		else
			eDebug("[quelt]: resume %s at %d min (VLC at %d s, %.1f s held)", key.path.c_str(), offset, report.time,
				report.heldSeconds);
	}
	else
	{
		if (table.forget(key))
			table.save(tablePath());
		eDebug("[quelt]: resume position of %s forgotten (VLC at %d s of %d s)", key.path.c_str(), report.time,
			report.length);
	}

	if (listMode != LIST_FILE)
		return;
	for (PLAYLIST &entry : playList)
		if (entry.type == ENTRY_PLAYABLE && entry.path == key.path)
			entry.startOffset = offset;
	// The status line names the offset of the highlighted entry.
	if (fileList && fileList->getCurrent())
		setStatus(fileList->getCurrent()->getIndex());
}

void eQUELT::noteEnd()
{
	const ResumeKey key = std::exchange(playingKey, ResumeKey{});
	if (key.path.empty() || !resumeOn())
		return;
	ResumeTable table = ResumeTable::load(tablePath());
	if (table.forget(key))
		table.save(tablePath());
	eDebug("[quelt]: %s played to its end; no resume position", key.path.c_str());
	if (listMode != LIST_FILE)
		return;
	for (PLAYLIST &entry : playList)
		if (entry.type == ENTRY_PLAYABLE && entry.path == key.path)
			entry.startOffset = 0;
}

void eQUELT::applyResumePositions()
{
	if (listMode != LIST_FILE || !resumeOn())
		return;
	const ResumeTable table = ResumeTable::load(tablePath());
	if (table.empty())
		return;
	const auto positions = table.positionsOf(server.ip, server.webifPort);
	if (positions.empty())
		return;
	for (PLAYLIST &entry : playList)
	{
		if (entry.type != ENTRY_PLAYABLE)
			continue;
		auto it = positions.find(entry.path);
		if (it != positions.end())
			entry.startOffset = it->second;
	}
}
