/*
 * Builds the streambar: init takes its steps in a fixed order, from the clock timer and the
 * pre-made elements through the skin build, one VLC status snapshot, the texts, symbols and
 * buttons, to the first clock text and the two ticks, with the logo last. Every element exists
 * before the skin build, because the skin only places existing widgets; lookups come after it.
 * Shared state supplies the file names, seek settings and start time, and startTime and nextTime
 * are written back here for the texts.
 */
#include "config/configkeys.h"
#include "host/econfig.h"
#include "host/eprogress.h"
#include "host/eskin.h"
#include "host/ezaplcd.h"
#include "host/gpixmap.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "infobar/equeltinfo.h"
#include "infobar/infobartimes.h"
#include "infobar/infostate.h"
#include "infobar/receivertime.h"
#include "infobar/viewerstatus.h"
#include "plugin/seekstate.h"
#include "session/sessionstate.h"
#include "vlc/vlcstatus.h"

namespace
{
// Shown both as the description and in the channel-number element.
const char *const version = "RC21";

// The receiver's shift of its infobar, from the configuration store; 0 without
// one, and for one beyond the screen's range, which only a damaged store holds.
int infobarOffset(const char *key)
{
	int offset = 0;
	eConfig::getInstance()->getKey(key, offset);
	if (isScreenCoordinate(offset))
		return offset;
	eWarning("[quelt]: %s=%d lies beyond the screen; the infobar is not shifted that way", key, offset);
	return 0;
}

// Shown and hidden as groups.
const char *const soundAndFormatSymbols[] = {
	"osd_dolby_on", "osd_crypt_on", "osd_format_on", "osd_dolby_off", "osd_crypt_off", "osd_format_off",
};
// An emm, ecm and no form for each of eight systems; hideSymbols hides all 24.
const char *const accessSymbols[] = {
	"beta_emm", "beta_ecm", "beta_no", "irdeto_emm", "irdeto_ecm", "irdeto_no", "seca_emm", "seca_ecm",
	"seca_no", "via_emm", "via_ecm", "via_no", "nagra_emm", "nagra_ecm", "nagra_no", "cw_emm", "cw_ecm",
	"cw_no", "nds_emm", "nds_ecm", "nds_no", "conax_emm", "conax_ecm", "conax_no",
};
// The signal meters mean nothing for a stream from a PC.
const char *const meterElements[] = {
	"g_snr_progress", "g_agc_progress", "g_ber_progress", "snr_num", "agc_num", "ber_num",
	"snr_text", "agc_text", "ber_text",
};
// Hidden while the infobar is filled, shown again with their final texts.
const char *const colourTexts[] = {"red_text", "green_text", "yellow_text", "blue_text"};

// The file's name replaces the service name on the LCD.
void showFileOnLcd()
{
	// The menu is hidden so the main LCD screen, now carrying the file name, is the one shown.
	eZapLCD *lcd = eZapLCD::getInstance();
	lcd->lcdMenu->hide();
	lcd->lcdMain->setServiceName(loadFile);
	lcd->lcdMain->show();
}
} // namespace

// No parent widget; the logo label hangs on the desktop so it can go anywhere on screen.
eQUELTInfo::eQUELTInfo() : eWidget(nullptr, 0), logoLabel(eWidget::desktop(), 0, 0, "eLabel")
{
	init();
}

// Puts the whole file name back on the LCD, where the tick may have left a piece of it.
eQUELTInfo::~eQUELTInfo()
{
	eZapLCD::getInstance()->lcdMain->setServiceName(loadFile);
	logoLabel.hide();
	// Both timers are released while the infobar is still whole, before any member is destroyed.
	tickTimer.reset();
	clockTimer.reset();
}

void eQUELTInfo::run()
{
	// Blocks in the modal loop until close is called: by OK or Exit, by the last tick, or at once
	// when the skin build failed.
	eQUELTInfo infobar;
	infobar.show();
	infobar.exec();
	infobar.hide();
}

void eQUELTInfo::init()
{
	// The clock timer must exist before startTicks starts it.
	resetTicks();
	createOwnElements();
	prepareLayoutElements();
	buildFromSkin();
	VlcStatus status;
	// One fetch; the progress bar and the file texts share this snapshot.
	fetchViewerStatus(status);
	showPosition(status);
	showFileOnLcd();
	addActionMap(&i_cursorActions->map);
	addActionMap(&i_shortcutActions->map);
	// Only after the build can an element the layout left unplaced be told apart; the two clocks
	// are looked up just before showClock needs them.
	lookUpLayoutElements();
	labelMeters();
	fillFileTexts(status);
	hideSymbols();
	showColourButtons();
	hideMetersAndKeyTexts();
	lookUpLayoutElement("fulltime");
	lookUpLayoutElement("time");
	raiseFileInfoBar();
	showKeyTexts();
	showClock();
	startTicks();
	if (hasPicon)
		showLogo();
}

void eQUELTInfo::resetTicks()
{
	logoRepaints = 0;
	clockTimer = std::make_unique<eTimer>(eApp);
	CONNECT(clockTimer->timeout, eQUELTInfo::updateTime);
	scrollWidth = 0;
	tickCount = 0;
	scrollText = "";
}

void eQUELTInfo::buildFromSkin()
{
	// Without the receiver's infobar layout there is nothing to show: the run
	// that follows ends at once.
	eSkin *skin = eSkin::getActive();
	// init goes on after a failed build: the elements still exist, unplaced, so every later step
	// finds them.
	if (!skin || skin->build(this, "ezap_main") != 0)
		close(0);

	// Each axis is checked on its own, so a damaged X shift still leaves the Y shift in force.
	move(getPosition() + ePoint(infobarOffset(configkey::ezapOffsetX), infobarOffset(configkey::ezapOffsetY)));
}

void eQUELTInfo::showPosition(const VlcStatus &status)
{
	// Blueline and vizta skins show the position by the width of progress_event; others by a
	// percentage on progress_bar.
	if (f_support)
	{
		eProgress *bar = progress("progress_event");
		bar->resize(eSize(infobartimes::progressWidth(bar->getSize().w, status.position), bar->getSize().h));
		bar->show();
	}
	else
	{
		eProgress *bar = progress("progress_bar");
		bar->setPerc(status.position);
		bar->show();
	}
	// Kept for e_next_time, which fillFileTexts sets from it.
	nextTime = infobartimes::projectedEnd(status.length, seek, startHour, startMin);
}

void eQUELTInfo::labelMeters()
{
	setElementText("snr_text", "SNR:");
	setElementText("agc_text", "AGC:");
	setElementText("ber_text", "BER:");
}

void eQUELTInfo::fillFileTexts(const VlcStatus &status)
{
	// A start at 9 hours 5 minutes gives 09:05.
	startTime = eString::format("%02d:%02d", startHour, startMin);

	hideElement("fc_text");
	setElementText("e_now_title", loadFile);
	setElementText("e_next_title", nextFile);
	setElementText("description", version);
	setElementText("e_now_duration", infobartimes::remainingText(status.length, status.time));
	setElementText("e_next_duration", "+0 min");
	setElementText("videoformat", status.pictureSize);
	setElementText("e_now_time", startTime);
	setElementText("e_next_time", nextTime);
	setElementText("date", "VLC Mode");
	hideElement("cam_info");
	setElementText("pro_name", "CODEC: " + status.codec);
	setElementText("ch_number", version);
}

void eQUELTInfo::hideSymbols()
{
	for (const char *name : soundAndFormatSymbols)
		hideElement(name);
	for (const char *name : accessSymbols)
		hideElement(name);
}

void eQUELTInfo::showColourButtons()
{
	hideElement("button_red_disabled");
	showElement("button_red_enabled");
	hideElement("button_green_disabled");
	showElement("button_green_enabled");
	hideElement("button_yellow_enabled");
	hideElement("button_yellow_disabled");
	hideElement("button_blue_enabled");
	hideElement("button_blue_disabled");
}

void eQUELTInfo::hideMetersAndKeyTexts()
{
	for (const char *name : meterElements)
		hideElement(name);
	for (const char *name : colourTexts)
		hideElement(name);
	hideElement("recStatus");
}

void eQUELTInfo::raiseFileInfoBar()
{
	hideElement("dvrInfoBar");
	showElement("dvbInfoBar");
	element("dvbInfoBar")->zOrderRaise();
	element("dvrInfoBar")->zOrderRaise();
	element("fileInfoBar")->zOrderRaise();
}

void eQUELTInfo::showKeyTexts()
{
	// Seek mode names the jump: with JumpInMinutes 5 the keys read REW 5 min. and FFW 5 min.
	if (sMode)
	{
		setElementText("ch_name", "Skip Mode activated");
		setElementText("red_text", "Skip REW");
		setElementText("green_text", "Skip FFW");
	}
	else
	{
		setElementText("ch_name", "Seek Mode activated");
		setElementText("red_text", eString::format("REW %d min.", JumpInMinutes));
		setElementText("green_text", eString::format("FFW %d min.", JumpInMinutes));
	}
	setElementText("yellow_text", "Vol Down");
	setElementText("blue_text", "Vol Up");
	// hideMetersAndKeyTexts hid these while the infobar was filled.
	showElement("yellow_text");
	showElement("red_text");
	showElement("green_text");
	showElement("blue_text");
}

void eQUELTInfo::showClock()
{
	struct tm now = receiverLocalTime();
	// The first clock text before the ticks run; updateTime later writes only fulltime, with
	// seconds.
	if (f_support)
		setElementText("fulltime", eString::format("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec));
	else
		setElementText("time", eString::format("%02d:%02d", now.tm_hour, now.tm_min));
}

void eQUELTInfo::startTicks()
{
	scrollLeft = true;
	blink = false;
	scrollText = loadFile;
	scrollWidth = static_cast<unsigned int>(scrollText.size());
	// Lets the ticks count towards closing, and lets OK or Exit reset the scroll state.
	infoIsVisible = true;

	tickTimer = std::make_unique<eTimer>(eApp);
	CONNECT(tickTimer->timeout, eQUELTInfo::actualize_EinNow);
	clockTimer->start(1000, false);
	// The clock runs each second, the scroll and close tick every 225 ms.
	tickTimer->start(225, false);
}
