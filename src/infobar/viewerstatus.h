#ifndef INFOBAR_VIEWERSTATUS_H
#define INFOBAR_VIEWERSTATUS_H

#include "vlc/vlcstatus.h"

// VLC's status as the viewer sees it: where the engine knows the position the
// picture is at (by the stream's own clock), that is the time played, and the
// percentage follows it; VLC's own time runs ahead by the lead it was asked
// for. False, with status untouched, when VLC gave no answer.
bool fetchViewerStatus(VlcStatus &status);

#endif
