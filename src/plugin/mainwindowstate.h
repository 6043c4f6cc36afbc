#ifndef PLUGIN_MAINWINDOWSTATE_H
#define PLUGIN_MAINWINDOWSTATE_H

#include "config/equeltconfig.h"
#include "host/estring.h"

class eLabel;

// The main window's process-wide state: the server set it talks to, the request
// parameters and the widgets it made at start-up. GUI thread only; initial values
// and reset in plugin/globalstate.h.

// -- Connection to VLC and the request parameters. server and send_parms are the
// main window's copy of the active server set, taken once when the window
// starts (init); the browse and status requests use them, so a server set
// changed later reaches them at the next start of the plug-in. The engine keeps
// its own copy (eQUELTEngine::activeServer), read afresh by every start and stop.
extern bool CONNECTION;                // a server set is configured and VLC answered
extern serverConfig_stream server;     // copy of the active server set
extern eString send_parms[10];         // ip, web port, stream port, "user:pass"
extern eString startdir;               // directory the red key lists
extern eString cddrive;                // the PC's disc drive
extern eString l_path;                 // directory remembered for the next start
extern eString lastDir;                // first directory listed at start-up

// -- Screen.
extern int fd;                         // font size from the skin
extern eLabel *l_root, *l_svcd, *l_vcd, *l_dvd; // the four colour-key labels
extern eLabel *Info;                   // a large label that is never shown
extern bool info_menu;

#endif
