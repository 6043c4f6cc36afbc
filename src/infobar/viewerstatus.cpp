#include "infobar/viewerstatus.h"

#include <algorithm>

#include "engine/engine.h"

bool fetchViewerStatus(VlcStatus &status)
{
	if (!status.fetch())
		return false;
	double seen = 0;
	if (eQUELTEngine::getInstance()->viewerPosition(seen))
	{
		status.time = int(std::clamp(seen, 0.0, 2147483647.0));
		status.hasTime = true;
		if (status.length > 0)
			status.position = int(std::clamp(100LL * status.time / status.length, 0LL, 100LL));
	}
	return true;
}
