#ifndef TIMERGUARD_GUARDSTATE_H
#define TIMERGUARD_GUARDSTATE_H

// The recording-timer guard's process-wide state. GUI thread only; initial
// values and reset in plugin/globalstate.h.
extern int TIMEREVENT;                 // 0 nothing due, 1 due within 8 min, 3 running
extern bool startUp;                   // the guard's first run is still to come

#endif
