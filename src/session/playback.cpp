// Starting an entry of the play list, and the supervision that watches the
// engine every two seconds: continuous play, the end-of-list action, errors.

#include "browser/playlist.h"
#include "engine/engine.h"
#include "host/eavswitch.h"
#include "host/emessagebox.h"
#include "host/ezaplcd.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/platform.h"
#include "infobar/infostate.h"
#include "infobar/receivertime.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "session/backgroundpicture.h"
#include "session/sessionstate.h"

namespace
{
constexpr long firstTickMs = 1800;
constexpr long tickMs = 2000;

// The host application's quit codes for the end-of-list actions.
constexpr int quitRestartGui = 2;
constexpr int quitRestartReceiver = 4;
constexpr int quitSwitchOff = 0;

bool isDiscListing(int mode)
{
	return mode == LIST_VCD || mode == LIST_SVCD || mode == LIST_DVD;
}
} // namespace

void eQUELT::playerStart(int index)
{
	started = true;
	// Shortly after a stop the start waits for waitTimer, which makes it.
	if (waitStart)
		return;
	started = false;
	if (index < 0 || index >= int(playList.size()))
	{
		eDebug("[quelt]: no entry %d to play", index);
		return;
	}

	eQUELTEngine *engine = eQUELTEngine::getInstance();
	if (engine->status != STATUS_IDLE)
	{
		// Another file is chosen while one plays: where it stopped is asked
		// before VLC is stopped.
		noteStop();
		engine->control("stop", "nofile", 1);
	}
	else
		// Idle before the supervision saw it: the file that played has ended.
		noteEnd();
	if (menuVisible)
		park();
	volu = currVol = eAVSwitch::getInstance()->volume;

	// The engine's start sequence runs inside control and blocks the GUI until
	// the stream plays or has failed.
	const PLAYLIST entry = playList[size_t(index)];
	if (entry.startOffset == 0)
		engine->control("start2", quote(entry.path), 1);
	else
		engine->control("start3", quote(entry.path), entry.startOffset);

	// Exit during the start: the engine has stopped everything, and the viewer
	// gets the list, as after an Exit during play-back; no error box.
	if (engine->takeCancelledStart())
	{
		returnToList();
		return;
	}
	// A disc chapter VLC could not find: VLC is stopped, and the viewer learns
	// why and gets the list back, rather than the film's beginning.
	if (int chapter = engine->takeMissingChapter())
	{
		eMessageBox box(eString::format("This disc has no chapter %02d.", chapter), _("Chapter"),
			eMessageBox::btOK | eMessageBox::iconInfo, eMessageBox::btOK, 0);
		box.show();
		box.exec();
		box.hide();
		returnToList();
		return;
	}
	// Disc chapters are never resumed.
	if (listMode == LIST_FILE && engine->status != STATUS_ERROR)
		playingKey = ResumeKey{server.ip, server.webifPort, entry.path};

	playTimer->start(firstTickMs, true);
	struct tm now = receiverLocalTime();
	startHour = now.tm_hour;
	startMin = now.tm_min;
	eZapLCD::getInstance()->lcdMain->setServiceName(loadFile);
	if (AUTOINFO)
		infoTimer->start(INFODELAY, true);
	viewList(index + 1);
}

void eQUELT::timerHandler()
{
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	int status = engine->status;

	// A disc chapter that has ended is not followed by the next one: the
	// supervision ticks on with the engine idle until the viewer returns.
	// A pause that the end of the stream undid leaves nothing to release.
	if (status == STATUS_IDLE && paused)
		paused = false;
	if (status == STATUS_IDLE)
	{
		pauseBox->hide();
		// Every stop on request has taken the file's position already; a file
		// still marked as playing has run to its end.
		noteEnd();
	}

	if (status == STATUS_IDLE && !isDiscListing(listMode))
	{
		++currentIndex;
		if (currentIndex < int(playList.size()) && AUTOPLAY)
		{
			const PLAYLIST &entry = playList[size_t(currentIndex)];
			// Continuous play stops at a directory, and the supervision with it.
			if (entry.type != ENTRY_PLAYABLE || AUTOPLAY < 0)
				return;
			infoTimer->stop();
			if (i_isVisible)
				closeInfo();
			loadFile = entry.name;
			nextFile = currentIndex + 1 < int(playList.size()) ? playList[size_t(currentIndex) + 1].name
															   : eString("Playlist End");
			backgroundpicture::show();
			playerStart(currentIndex);
			return;
		}

		eDebug("[quelt]: end of the play list");
		currentIndex = 0;
		infoTimer->stop();
		if (i_isVisible)
			closeInfo();
		showMenu();
		switch (shutDown)
		{
		case 1:
			eApp->quit(quitRestartGui);
			break;
		case 2:
			eApp->quit(quitRestartReceiver);
			break;
		case 3:
			eApp->quit(quitSwitchOff);
			break;
		default:
			if (shutDown <= 0)
				backgroundpicture::show();
			break;
		}
		return;
	}

	if (status == STATUS_ERROR)
	{
		playingKey = ResumeKey{};
		engine->control("terminate", "nofile", 1);
		eMessageBox box("An Error occured while trying to send commands, or receiving the Stream. Please ensure that "
						"VLC is started on the PC, and that VLC can play the chosen File.",
			_("Error"), eMessageBox::btOK | eMessageBox::iconError, eMessageBox::btOK, 0);
		box.show();
		box.exec();
		box.hide();
		// A failed resume ends the pause with the stream.
		paused = false;
		pauseBox->hide();
		currentIndex = 0;
		if (i_isVisible)
			closeInfo();
		showMenu();
		return;
	}

	// The status changes only here, on the GUI thread, so what was read above
	// still holds: the end of a stream reaches the status through this loop too.
	if (paused && engine->status == STATUS_PAUSED && engine->handle(EngineEvent::pauseReleased))
	{
		paused = false;
		pauseBox->hide();
	}
	if (engine->status == STATUS_STARTED)
		engine->handle(EngineEvent::supervised);
	playTimer->start(tickMs, true);
}

void eQUELT::wTimer()
{
	waitStart = false;
	if (started)
		playerStart(currentIndex);
}
