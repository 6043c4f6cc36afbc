#include "infobar/viewerstatus.h"

#include <algorithm>

#include "engine/engine.h"

bool fetchViewerStatus(VlcStatus &status)
{
	if (!status.fetch())
		return false;
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	// VLC 3 misreports an (S)VCD track's length: the infobar shows the estimate,
	// or no length until there is one.
	if (engine->playsVideoCdTrack())
	{
		status.length = engine->videoCdTrackLength(status);
		status.hasLength = status.length > 0;
		return true;
	}
	double seen = 0;
	if (engine->viewerPosition(seen))
	{
		status.time = int(std::clamp(seen, 0.0, 2147483647.0));
		status.hasTime = true;
		if (status.length > 0)
			status.position = int(std::clamp(100LL * status.time / status.length, 0LL, 100LL));
	}
	return true;
}
