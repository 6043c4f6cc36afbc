/*
 * Drives the timed info line: readInfos gives the seconds left in the playing file, showInfo
 * writes the receiver time and whole minutes left into the line and arms infoCloseTimer for six
 * seconds and infoTimer for five minutes, and closeInfo hides and empties it. i_isVisible follows
 * both.
 */
#include <algorithm>
#include <climits>

#include "host/elabel.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "infobar/infostate.h"
#include "infobar/receivertime.h"
#include "infobar/viewerstatus.h"
#include "plugin/equelt.h"
#include "vlc/vlcstatus.h"

namespace
{
// The line stays this long, and comes back this often while a file plays,
// whatever delay its first showing had.
const long infoLineShownMs = 6000;
const long infoLineIntervalMs = 300000;
} // namespace

int eQUELT::readInfos()
{
	VlcStatus status;
	if (!fetchViewerStatus(status))
		return 0;
	// Worked in 64 bits and clamped into int, so no length and time can overflow; 0 when VLC gave
	// no answer.
	long long left = static_cast<long long>(status.length) - status.time;
	return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

void eQUELT::showInfo()
{
	struct tm now = receiverLocalTime();
	int minutesLeft = readInfos() / 60;
	if (info)
	{
		info->setText(eString::format("%02d:%02d -- %dmin.", now.tm_hour, now.tm_min, minutesLeft));
		info->show();
	}
	eDebug("[quelt]: info line shown");
	i_isVisible = true;
	if (infoCloseTimer)
		infoCloseTimer->start(infoLineShownMs, true);
	if (infoTimer)
		infoTimer->start(infoLineIntervalMs, true);
}

void eQUELT::closeInfo()
{
	if (info)
	{
		info->hide();
		info->setText("");
	}
	eDebug("[quelt]: info line hidden");
	i_isVisible = false;
}
