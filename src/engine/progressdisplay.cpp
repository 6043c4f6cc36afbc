// The pre-buffering progress display. The GUI thread is busy in the start
// sequence while the display changes; every change goes through the widgets'
// invalidation, which has the screen repainted at once.

#include "engine/progressdisplay.h"

#include "host/elabel.h"
#include "host/eprogress.h"
#include "host/estring.h"
#include "host/gpainter.h"
#include "host/gpixmap.h"

namespace
{
// Builds the progress widgets once as top-level widgets. When the bar picture cannot be loaded,
// only the percentage text is ever shown, hidden or updated. update reveals the picture from the
// left by widening the label that shows it.
const char *const barPicture = "/var/tuxbox/config/enigma/pictures/quelt/v_progress.png";

eString percentText(int percent)
{
	// Pads to two digits: 7 gives "07%" and 100 gives "100%".
	return eString::format("%02d%%", percent);
}
} // namespace

ProgressDisplay::ProgressDisplay()
{
	s_statp.reset(loadPNG(barPicture));

	epT = std::make_unique<eLabel>(nullptr);
	epT->move(ePoint(320, 460));
	epT->resize(eSize(60, 30));
	epT->setProperty("align", "center");
	epT->setProperty("vcenter", "");
	epT->setText(percentText(0));

	v_progress = std::make_unique<eLabel>(nullptr);
	s_stat = std::make_unique<eProgress>(nullptr);

	if (s_statp)
	{
		int w = s_statp->width();
		int h = s_statp->height();
		gPixmapDC pictureDC(s_statp.get());
		gPainter painter(pictureDC);
		painter.mergePalette(gFBDC::getInstance()->getPixmap());

		v_progress->setPixmap(s_statp.get());
		v_progress->setBlitFlags(1);
		v_progress->move(ePoint(630 - w, 500));
		// Starts at zero width, so nothing of the bar shows until update widens it.
		v_progress->resize(eSize(0, h));

		s_stat->setPerc(0);
		s_stat->resize(eSize(w - 13, h + 6));
		s_stat->move(ePoint(624 - w, 497));
	}
}

void ProgressDisplay::show()
{
	if (s_statp)
	{
		v_progress->show();
		s_stat->show();
	}
	epT->show();
}

ProgressDisplay::~ProgressDisplay() = default;

void ProgressDisplay::hide()
{
	if (s_statp)
	{
		v_progress->hide();
		s_stat->hide();
	}
	epT->hide();
}

void ProgressDisplay::update(int percent)
{
	if (s_statp)
	{
		v_progress->hide();
		// The division comes first in integers: with a width of 250, each percent is 2 pixels, so
		// 50 gives 100 and 100 gives 200.
		v_progress->resize(eSize(s_statp->width() / 100 * percent, s_statp->height()));
		v_progress->show();
	}
	epT->setText(percentText(percent));
}
