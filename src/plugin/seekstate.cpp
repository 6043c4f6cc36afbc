/*
 * The seeking and skipping state that seekstate.h declares, set up through QUELT_GLOBAL with these
 * starting values.
 */
#include "plugin/seekstate.h"

#include "plugin/globalstate.h"

QUELT_GLOBAL(int, jump, 1);
QUELT_GLOBAL(int, jump_old, 1);
QUELT_GLOBAL(bool, jump_changed, false);
QUELT_GLOBAL(bool, seekskip, false);
QUELT_GLOBAL(int, JumpInMinutes, 1);
QUELT_GLOBAL(bool, sMode, false);
QUELT_GLOBAL(int, seek, 0);
QUELT_GLOBAL(bool, AC_3, false);
