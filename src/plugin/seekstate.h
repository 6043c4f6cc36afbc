#ifndef PLUGIN_SEEKSTATE_H
#define PLUGIN_SEEKSTATE_H

// Seeking and skipping as the keys set them; the infobar shows them. GUI thread
// only; initial values and reset in plugin/globalstate.h.
extern int jump;                       // seek distance in minutes
extern int jump_old;                   // distance last confirmed to the viewer
extern bool jump_changed;              // a confirmation box is due
extern bool seekskip;                  // red and blue skip files instead of seeking
extern int JumpInMinutes;              // distance shown by the infobar
extern bool sMode;                     // mode shown by the infobar: true skip
extern int seek;                       // minutes sought in this stream
extern bool AC_3;                      // the AC3 audio type is selected

#endif
