#ifndef VLC_VLCSERVER_H
#define VLC_VLCSERVER_H

#include "host/estring.h"

// What the VLC client needs of a server set: where VLC's web interface
// answers, the credentials it wants, and the generation the settings name.
// The plug-in's settings make one of these (config/); the client knows no more.
struct VlcServer
{
	eString address;
	eString webPort;
	eString user;
	eString pass;
	eString api; // "classic", "lua", or empty to ask VLC
};

#endif
