/*
 * Defines the infobar, info line and logo globals declared in infostate.h, with their starting
 * values.
 */
#include "infobar/infostate.h"

#include "plugin/globalstate.h"

QUELT_GLOBAL(eString, startTime);
QUELT_GLOBAL(eString, nextTime, "XX:XX");
QUELT_GLOBAL(bool, infoIsVisible, false);
QUELT_GLOBAL(bool, i_isVisible, false);
QUELT_GLOBAL(eLabel *, info, nullptr);
QUELT_GLOBAL(bool, f_support, false);

QUELT_GLOBAL(eString, active_skin, "default");
QUELT_GLOBAL(bool, hasPicon, false);
// The logo's position wherever the configuration gives none.
QUELT_GLOBAL(int, posx, 200);
QUELT_GLOBAL(int, posy, 300);
QUELT_GLOBAL(bool, formatted_skin, false);
