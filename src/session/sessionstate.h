#ifndef SESSION_SESSIONSTATE_H
#define SESSION_SESSIONSTATE_H

#include "host/estring.h"

// The playback session's process-wide state: what plays, how the session goes
// on, and the volume and pause. GUI thread only; initial values and reset in
// plugin/globalstate.h.

// -- Playing.
extern eString loadFile;               // name of the entry playing (or chosen)
extern eString nextFile;               // name of the entry after it, or "Playlist End"
extern int AUTOPLAY;                   // 1: play the following file when one ends
extern int AUTOINFO;                   // 1: show the info line during playback
extern int INFODELAY;                  // ms from a start to the first info line
extern bool started;                   // a start has been asked for
extern bool waitStart;                 // starts wait for waitTimer after a stop
extern int startHour, startMin;        // receiver time of the last start
extern int shutDown;                   // end-of-list action: 0 none, 1 GUI, 2 box, 3 off

// -- Volume and pause.
extern int quelt_volume;               // the plug-in's volume, 0 loudest .. 63 silent
extern int tv_volume;                  // the television's volume, handed back on exit
extern int volu, currVol;              // the volume the bar shows
extern bool paused;                    // a resume waits for the next supervision tick
extern bool volumeIsVisible;
extern bool isGemini;                  // the Gemini image's volume picture is used
extern int p_x, p_y;                   // position of the volume bar
extern int w_x, w_y;                   // size of the Gemini volume bar

#endif
