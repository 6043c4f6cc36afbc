#ifndef SUPPORT_FREEPORT_H
#define SUPPORT_FREEPORT_H

// A TCP port on loopback that nobody listens on right now, as the system hands
// out free ones: a connection to it is refused, as to a VLC that is not
// running, and a server started a moment later can bind it (another process
// taking it in between is unlikely enough on loopback). 0 when none is to be
// had.
int freePort();

#endif
