#ifndef FUZZ_SUPPORT_FUZZWINDOW_H
#define FUZZ_SUPPORT_FUZZWINDOW_H

class eQUELT;

namespace fuzzwindow
{
// The plug-in's main window on the fuzz host, made on first use and kept for
// the process: settings that play AVI, MPG, MP3 and TS files from set 1 with
// the disc drive D:, a VLC that refuses at once (nothing listens on its port),
// no skin, a main loop on a virtual clock that no target runs. Its list holds
// the no-server placeholders until a target fills it.
eQUELT &window();

// The settings file the window was made with.
extern const char *const settings;
} // namespace fuzzwindow

#endif
