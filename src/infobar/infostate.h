#ifndef INFOBAR_INFOSTATE_H
#define INFOBAR_INFOSTATE_H

#include "host/estring.h"

class eLabel;

// The infobar's, the info line's and the logo's process-wide state. GUI thread
// only; initial values and reset in plugin/globalstate.h.

// -- Infobar and info line.
extern eString startTime;              // time of the last start as the infobar shows it, "%02d:%02d"
extern eString nextTime;               // projected end of the file; "XX:XX" until an infobar
extern bool infoIsVisible;             // an infobar is up
extern bool i_isVisible;               // the info line is shown
extern eLabel *info;                   // the timed info line
extern bool f_support;                 // the skin is blueline or vizta

// -- Logo.
extern eString active_skin;            // the receiver's skin path
extern bool hasPicon;                  // the logo configuration was read
extern int posx, posy;                 // where the logo goes
extern bool formatted_skin;            // a skin-specific logo position was found

#endif
