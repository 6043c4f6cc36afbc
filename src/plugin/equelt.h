#ifndef PLUGIN_EQUELT_H
#define PLUGIN_EQUELT_H

#include <memory>
#include <vector>

#include "browser/playlist.h"
#include "host/elabel.h"
#include "host/elistbox.h"
#include "host/eservice.h"
#include "host/estring.h"
#include "host/ewindow.h"
#include "host/gpixmap.h"
#include "session/resumetable.h"

class AnswerSink;
class eListBoxEntryQUELT;
class eMessageBox;
class eProgress;
class eStatusBar;
class eTimer;
class gPixmap;

// The plug-in's main window: the file browser of the PC with its colour-key
// labels, list and status line, the volume display and the hidden pause box. The
// same object carries the playback supervision, the timed info line and the
// recording-timer guard, driven by its seven timers.
//
// While a stream plays the window is not closed but parked below the visible
// screen, so it keeps the remote-control keys while the picture is free;
// showMenu brings it back. Everything here runs on the GUI thread.
class eQUELT : public eWindow
{
public:
	eQUELT();
	~eQUELT() override;

	// The remote-control keys, in both states of the window.
	int eventHandler(const eWidgetEvent &event) override;

	// -- Start-up and the window's place.
	void init();
	// Brings the parked window back to its browsing position.
	void showMenu();
	// Moves the window below the visible screen so the picture of a stream is free;
	// the window keeps the keys.
	void park();
	// Puts the status-line text for entry index of playList into the list's help text.
	void setStatus(int index);

	// -- The browser.
	void loadList(int mode, eString path);
	void showNoServerList();
	void viewList(int select);
	bool checkExtensions(eString name);
	eString getPicture(eString name);
	eString getPicture(int kind);
	// Escapes a PC-side name for a request path.
	static eString quote(const eString &text);
	// GET of path on VLC's web interface; the body lands in answer (empty when VLC
	// did not answer). Returns the transfer's result code.
	int sendGetRequest(const eString &path, eString &answer);
	// The same with the body handed to sink as it arrives.
	int sendGetRequest(const eString &path, AnswerSink &sink);
	// The HTTP status of the last listing request's answer; 0 when none came.
	// A 401 means VLC refused the password, which the no-server list says.
	long lastListingStatus = 0;

	// -- Playback.
	void playerStart(int index);
	// After the stream stopped on Exit (during play-back or during its start):
	// the list comes back, a new start waits a little for VLC.
	void returnToList();
	void doPause();
	void releasePause();
	// The audio key (audio true) or the text key while a file plays: its tracks
	// of that kind to choose from (session/trackchoice.cpp).
	void chooseTrack(bool audio);
	// Seconds left of the file that plays, as VLC reports them; 0 without an answer.
	int readInfos();
	// -- Resuming a file where the viewer stopped it.
	// Before anything stops VLC: asks VLC where the file that plays is and
	// remembers it (or forgets it near either end); the entry carries it.
	void noteStop();
	// The file that played has ended by itself: its position is forgotten.
	void noteEnd();
	// A file listing's playable entries start at their remembered positions.
	void applyResumePositions();
	// Reads the logo position; 0 when the configuration was read, -1 otherwise.
	int readLogoConf();

	// -- Slots.
	void listSelected(eListBoxEntryQUELT *entry);
	void listSelChanged(eListBoxEntryQUELT *entry);
	void timerHandler();
	void wTimer();
	void hideVolumeBar();
	void updateVolume(int mute, int volume);
	void showInfo();
	void closeInfo();
	void parseTimerList();
	// Closes the plug-in once the timer guard has found a recording due or running.
	void closeApp();

	// -- State. Public, as the platform's plug-ins keep it, so that the parts of the
	// window that live in other files and the tests reach it directly.

	// The television service running at start-up; type -1 when none was saved.
	eServiceReference savedService;
	// The entries of the current listing, which is also the play list.
	std::vector<PLAYLIST> playList;
	int listMode = LIST_FILE;
	// True at the browsing position, false while parked.
	bool menuVisible = true;
	int currentIndex = 0;
	// The file that plays, for its resume position; an empty path while none
	// does, or when it is a disc chapter or resuming is off.
	ResumeKey playingKey;
	// Top-level labels on the screen, not children of the window: the volume
	// display stays visible while the window is parked.
	eLabel volumeGraphic;
	eLabel geminiVolume;
	eProgress *volumeBar = nullptr;            // child of volumeGraphic
	gPixmap *geminiVolumePixmap = nullptr;     // the skin's picture, or null
	eListBox<eListBoxEntryQUELT> *fileList = nullptr; // child of the window
	std::unique_ptr<eTimer> playTimer;         // runs timerHandler
	std::unique_ptr<eTimer> volumeTimer;       // runs hideVolumeBar
	std::unique_ptr<eTimer> waitTimer;         // runs wTimer
	std::unique_ptr<eTimer> infoTimer;         // runs showInfo
	std::unique_ptr<eTimer> infoCloseTimer;    // runs closeInfo
	std::unique_ptr<eTimer> recheckTimer;      // runs parseTimerList
	std::unique_ptr<eTimer> shutdownTimer;     // runs closeApp
	std::unique_ptr<eMessageBox> pauseBox;     // "Stream paused", shown while paused
	eStatusBar *statusBar = nullptr;           // child of the window

	// The icon loaded last while the list was filled.
	static gPixmap *icon;
	// The pictures of the list's entries, which only point at them; released when
	// the list is refilled.
	std::vector<std::unique_ptr<gPixmap>> listIcons;

private:
	// -- The steps of init, in the order it takes them.
	void resetNavigation();
	void createFileList();
	// The timed info line: a top-level label, not a child of the window.
	void createInfoLine();
	// The four labels over the colour keys, left to right.
	void createColourKeys();
	void createStatusBar();
	void createInfoLabel();
	// The seven timers and the volume switch, each tied to its slot.
	void createTimers();
};

#endif
