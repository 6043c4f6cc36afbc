// The plug-in's two GET clients and its quoting, as the main window and the
// infobar call them: the VLC client in vlc/ does the work, with the request
// parameters of the active server set (send_parms) as its arguments.

#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "vlc/etcp.h"
#include "vlc/httpget.h"
#include "vlc/quote.h"

eString eQUELT::quote(const eString &text)
{
	return quoteUrl(text);
}

// Directory listings: a refused listing must look like no answer at all, and a
// slow PC may take a few seconds to read a large directory.
int eQUELT::sendGetRequest(const eString &path, eString &answer)
{
	return vlcGetRequest(send_parms[0], send_parms[1], send_parms[3], path, answer, HttpErrorStatus::failTransfer, 5,
		&lastListingStatus);
}

int eQUELT::sendGetRequest(const eString &path, AnswerSink &sink)
{
	return vlcGetRequest(send_parms[0], send_parms[1], send_parms[3], path, sink, HttpErrorStatus::failTransfer, 5,
		&lastListingStatus);
}

// The status is asked for every few seconds while a stream plays, so an absent
// VLC may hold the GUI only briefly.
int eTCP::sendGetRequest(const eString &path, eString &answer)
{
	return vlcGetRequest(send_parms[0], send_parms[1], send_parms[3], path, answer, HttpErrorStatus::deliverBody, 2);
}
