/*
 * The playback session's state that sessionstate.h declares, set up through QUELT_GLOBAL; the two
 * file names get no starting value here.
 */
#include "session/sessionstate.h"

#include "plugin/globalstate.h"

QUELT_GLOBAL(eString, loadFile);
QUELT_GLOBAL(eString, nextFile);
QUELT_GLOBAL(int, AUTOPLAY, 1);
QUELT_GLOBAL(int, AUTOINFO, 1);
// 300000 ms is five minutes.
QUELT_GLOBAL(int, INFODELAY, 300000);
QUELT_GLOBAL(bool, started, false);
QUELT_GLOBAL(bool, waitStart, false);
QUELT_GLOBAL(int, startHour, 0);
QUELT_GLOBAL(int, startMin, 0);
QUELT_GLOBAL(int, shutDown, 0);

// 31 is about halfway along the 0..63 volume scale.
QUELT_GLOBAL(int, quelt_volume, 31);
QUELT_GLOBAL(int, tv_volume, 31);
QUELT_GLOBAL(int, volu, 31);
QUELT_GLOBAL(int, currVol, 31);
QUELT_GLOBAL(bool, paused, false);
QUELT_GLOBAL(bool, volumeIsVisible, false);
QUELT_GLOBAL(bool, isGemini, true);
QUELT_GLOBAL(int, p_x, 0);
QUELT_GLOBAL(int, p_y, 0);
QUELT_GLOBAL(int, w_x, 0);
QUELT_GLOBAL(int, w_y, 0);
