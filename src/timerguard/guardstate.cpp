/*
 * Defines the guard's TIMEREVENT and startUp with their starting values.
 */
#include "timerguard/guardstate.h"

#include "plugin/globalstate.h"

QUELT_GLOBAL(int, TIMEREVENT, 0);
QUELT_GLOBAL(bool, startUp, true);
