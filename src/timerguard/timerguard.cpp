// The recording-timer guard: closes the plug-in before a recording falls due,
// and on its first run takes the receiver over for the plug-in.

#include "config/configkeys.h"
#include "host/eavswitch.h"
#include "host/econfig.h"
#include "host/edvb.h"
#include "host/emessagebox.h"
#include "host/eservice.h"
#include "host/etimermanager.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/paths.h"
#include "host/platform.h"
#include "plugin/equelt.h"
#include "session/backgroundpicture.h"
#include "session/sessionstate.h"
#include "timerguard/guardclock.h"
#include "timerguard/guardstate.h"
#include "timerguard/timerlist.h"
#include "timerguard/timerverdict.h"

namespace
{
// The receiver's own path; it is read through hostPath.
const char *const timerListFile = "/var/tuxbox/config/enigma/timer.epl";
// While the next recording is far off, the guard looks again after this long.
constexpr long recheckMs = 240000;
// Delay between a closing box being dismissed and the shutdown timer firing.
constexpr long closeDelayMs = 1000;
constexpr int closeBoxSeconds = 5;

// Shows a modal information box and blocks in exec until OK is pressed or timeoutSeconds run out.
void showGuardBox(const char *text, int timeoutSeconds)
{
	eMessageBox box(text, _("Information"), eMessageBox::btOK | eMessageBox::iconInfo, eMessageBox::btOK,
		timeoutSeconds);
	box.show();
	box.exec();
	box.hide();
}

// The receiver's time in seconds since 1970, as the receiver counts it.
long long referenceNow()
{
	// Corrects the local clock by the DVB offset before splitting it into UTC fields.
	time_t corrected = guardSystemTime() + eDVB::getInstance()->time_difference;
	struct tm utc = {};
	gmtime_r(&corrected, &utc);
	// tm_year counts years from 1900.
	eDebug("[quelt]: year: %d", utc.tm_year);
	return timerReferenceTime(utc);
}
} // namespace

// Reads the timer file only when the timer manager holds timers, acts on the verdict, and on the
// first run also switches volume and service for the plug-in.
void eQUELT::parseTimerList()
{
	// Stays false when there are no timers or the file cannot be opened, so the unhandled-timer
	// warning is skipped.
	bool unjudged = false;
	if (eTimerManager::getInstance()->timerCount() > 0)
	{
		long long now = referenceNow();
		TimerList list;
		if (readTimerList(hostPath(timerListFile), list))
		{
			unjudged = list.unjudged;
			TimerVerdict verdict = judgeTimerList(list, now);
			switch (verdict.kind)
			{
			case TimerVerdict::dueSoon:
				eDebug("[quelt]: next event in: %llds", verdict.distance);
				showGuardBox("A Timerevent will occur within the next 8 mins. The plugin will shutdown NOW!",
					closeBoxSeconds);
				// Values match guardstate.h: 1 for a recording due within 8 minutes, 3 for one
				// running.
				TIMEREVENT = 1;
				shutdownTimer->start(closeDelayMs, true);
				break;
			case TimerVerdict::later:
				eDebug("[quelt]: next event in: %llds", verdict.distance);
				TIMEREVENT = 0;
				// A recording further off is looked at again after four minutes.
				recheckTimer->start(recheckMs, true);
				break;
			case TimerVerdict::inProgress:
				eDebug("[quelt]: event in progress for at least %llds", verdict.secondsLeft);
				showGuardBox("A Timerevent is currently in progress. The plugin will shutdown NOW!", closeBoxSeconds);
				TIMEREVENT = 3;
				shutdownTimer->start(closeDelayMs, true);
				break;
			// TIMEREVENT keeps its earlier value here.
			case TimerVerdict::nothingAhead:
				break;
			}
		}
	}

	// The warning comes only on the first run, and only when no recording is due.
	if (TIMEREVENT == 0 && unjudged && startUp)
	{
		eDebug("[quelt]: unhandled event, starting msgbox");
		showGuardBox("Detected one or more unhandled timer-events (e.g. Ngrab, repeating timer etc.).\n"
					 "Run QUELT at your own risk!",
			0);
	}

	if (startUp)
	{
		// All four volumes start at the default; quelt_volume is then read from the configuration.
		tv_volume = volu = currVol = quelt_volume = configdefault::volume;
		eConfig::getInstance()->getKey(configkey::volume, quelt_volume);
		eDebug("[quelt]: getting current tv volume");
		eAVSwitch *avs = eAVSwitch::getInstance();
		// The TV volume is taken before the plug-in's volume replaces it.
		tv_volume = avs->volume;
		eDebug("[quelt]: changing volume to quelt mode");
		avs->changeVolume(eAVSwitch::modeAbsolute, quelt_volume);
		currVol = volu = quelt_volume;

		eDebug("[quelt]: is StartUp and getting service API");
		if (eServiceInterface *services = eDVB::getInstance()->getServiceAPI())
		{
			// savedService is set only when the service API is present.
			savedService = services->service;
			eDebug("[quelt]: got service API");
		}
		// A recording that runs already keeps its service and the picture.
		if (TIMEREVENT != 3)
		{
			eDebug("[quelt]: stopping interface");
			eServiceInterface::getInstance()->stop(0);
			eDebug("[quelt]: interface stopped");
			backgroundpicture::show();
		}
	}
	// Cleared on every call, so the volume change, service stop and warning happen on the first
	// run only.
	startUp = false;
}
