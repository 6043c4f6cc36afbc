/*
 * Defines the main window's process-wide variables with QUELT_GLOBAL, so resetPluginGlobals puts
 * each back to the value written here.
 */
#include "plugin/mainwindowstate.h"

#include "plugin/globalstate.h"

QUELT_GLOBAL(bool, CONNECTION, false);
QUELT_GLOBAL(serverConfig_stream, server);
QUELT_GLOBAL_ARRAY(eString, send_parms, 10);
QUELT_GLOBAL(eString, startdir);
QUELT_GLOBAL(eString, cddrive);
QUELT_GLOBAL(eString, l_path);
QUELT_GLOBAL(eString, lastDir);

// 20 matches the default the constructor takes when the skin lacks "fontsize".
QUELT_GLOBAL(int, fd, 20);
QUELT_GLOBAL(eLabel *, l_root, nullptr);
QUELT_GLOBAL(eLabel *, l_svcd, nullptr);
QUELT_GLOBAL(eLabel *, l_vcd, nullptr);
QUELT_GLOBAL(eLabel *, l_dvd, nullptr);
QUELT_GLOBAL(eLabel *, Info, nullptr);
QUELT_GLOBAL(bool, info_menu, false);
