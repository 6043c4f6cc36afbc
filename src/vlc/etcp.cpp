/*
 * eTCP's single shared instance, created by the first getInstance call.
 */
#include "vlc/etcp.h"

eTCP *eTCP::getInstance()
{
	static eTCP *instance = new eTCP;
	return instance;
}
