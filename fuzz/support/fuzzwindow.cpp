/*
 * window() builds the plug-in's main window on its first call and hands back the same window on
 * every later call. Before constructing eQUELT it sets up the host, writes the settings text to
 * quelt.xml, resets the plug-in's globals, and sets eApp to a main loop on a virtual clock
 * starting at 0, so the window starts with all of these in place.
 */
#include "support/fuzzwindow.h"

#include <memory>

#include "engine/engine.h"
#include "host/clock.h"
#include "host/mainloop.h"
#include "plugin/equelt.h"
#include "plugin/globalstate.h"
#include "support/fuzzhost.h"

namespace fuzzwindow
{
// One server set1 on port 1 with the classic API, and setup entries keyed by ext; the TS entry has
// an empty pic, and the DVD entry uses ext NONE.
const char *const settings =
	"<vlc>\n"
	"<server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"1\" stream-port=\"1\" api=\"classic\"/>\n"
	"<config name=\"set1\" startdir=\"/media/films\" cddrive=\"D:\"/>\n"
	"<setup name=\"File\" pic=\"avi.png\" ext=\"AVI\" Videorate=\"1024\" Videotranscode=\"1\" Videocodec=\"mpeg2\" "
	"Videosize=\"704x576\" Audiorate=\"192\" Audiotranscode=\"1\" fps=\"25\"/>\n"
	"<setup name=\"File\" pic=\"mpg.png\" ext=\"MPG\" Videorate=\"1024\" Videotranscode=\"0\" Videocodec=\"mpeg2\" "
	"Videosize=\"704x576\" Audiorate=\"192\" Audiotranscode=\"0\" fps=\"25\"/>\n"
	"<setup name=\"File\" pic=\"mp3.png\" ext=\"MP3\" Videorate=\"0\" Videotranscode=\"0\" Videocodec=\"none\" "
	"Videosize=\"0x0\" Audiorate=\"192\" Audiotranscode=\"1\" fps=\"25\"/>\n"
	"<setup name=\"File\" pic=\"\" ext=\"TS\" Videorate=\"1024\" Videotranscode=\"0\" Videocodec=\"mpeg2\" "
	"Videosize=\"704x576\" Audiorate=\"192\" Audiotranscode=\"0\" fps=\"25\"/>\n"
	"<setup name=\"DVD\" pic=\"dvd.png\" ext=\"NONE\" Videorate=\"1024\" Videotranscode=\"1\" Videocodec=\"mpeg2\" "
	"Videosize=\"704x576\" Audiorate=\"192\" Audiotranscode=\"1\" fps=\"25\"/>\n"
	"</vlc>\n";

eQUELT &window()
{
	// Never destroyed: the window and its loop live as long as the fuzzer, which
	// ends with exit() and must not take them down in some static order.
	static eQUELT *mainWindow = nullptr;
	if (!mainWindow)
	{
		fuzzhost::setUp();
		fuzzhost::writeFile("/var/tuxbox/config/quelt.xml", settings);
		resetPluginGlobals();
		eApp = new eMainloop(std::make_shared<VirtualClock>(0));
		mainWindow = new eQUELT;
		mainWindow->show();
	}
	return *mainWindow;
}
} // namespace fuzzwindow
