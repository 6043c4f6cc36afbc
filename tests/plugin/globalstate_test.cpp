// The plug-in's globals, spread over the folders that own them, all go back to
// the values of a fresh load with one call.

#include <gtest/gtest.h>

#include "infobar/infostate.h"
#include "plugin/globalstate.h"
#include "plugin/mainwindowstate.h"
#include "plugin/seekstate.h"
#include "session/sessionstate.h"
#include "timerguard/guardstate.h"

TEST(PluginGlobals, ResetPutsEveryFolderBackToTheLoadedValues)
{
	CONNECTION = true;
	send_parms[0] = "10.0.0.2";
	send_parms[9] = "x";
	server.ip = "10.0.0.2";
	fd = 33;
	jump = 9;
	seekskip = true;
	AUTOPLAY = 0;
	INFODELAY = 5;
	quelt_volume = 2;
	isGemini = false;
	nextTime = "12:34";
	posx = -1;
	active_skin = "/x";
	TIMEREVENT = 3;
	startUp = false;

	resetPluginGlobals();

	EXPECT_FALSE(CONNECTION);
	EXPECT_EQ(send_parms[0], "");
	EXPECT_EQ(send_parms[9], "");
	EXPECT_EQ(server.ip, "");
	EXPECT_EQ(fd, 20);
	EXPECT_EQ(jump, 1);
	EXPECT_FALSE(seekskip);
	EXPECT_EQ(AUTOPLAY, 1);
	EXPECT_EQ(INFODELAY, 300000);
	EXPECT_EQ(quelt_volume, 31);
	EXPECT_TRUE(isGemini);
	EXPECT_EQ(nextTime, "XX:XX");
	EXPECT_EQ(posx, 200);
	EXPECT_EQ(active_skin, "default");
	EXPECT_EQ(TIMEREVENT, 0);
	EXPECT_TRUE(startUp);
}
