#include <cstdio>
#include <cstring>
#include <memory>

#include "host/gpainter.h"
#include "host/gpixmap.h"
#include "host/log.h"
#include "host/paths.h"
#include "host/regularfile.h"
#include "host/xmltree.h"
#include "infobar/equeltinfo.h"
#include "infobar/infostate.h"
#include "plugin/equelt.h"
#include "vlc/vlcstatus.h"

namespace
{
const char *const logoConfiguration = "/var/tuxbox/config/picon.xml";
const char *const ownLogo = "/var/tuxbox/config/enigma/pictures/quelt/quelt.png";
const char *const receiverLogo = "/var/tuxbox/config/enigma/pictures/picon/default.png";

// A coordinate of the entry, when it has one on the screen. One beyond the
// screen's range is a damaged file: it is named and left out.
void takeCoordinate(const XMLTreeNode *entry, const char *name, int &coordinate)
{
	const char *text = entry->GetAttributeValue(name);
	if (!text)
		return;
	int value = VlcStatus::toInt(text);
	if (!isScreenCoordinate(value))
	{
		eWarning("[quelt]: logo configuration: %s=\"%s\" lies beyond the screen; ignored", name, text);
		return;
	}
	coordinate = value;
}

// An entry may leave out a coordinate; the position keeps what it had for it.
void takePosition(const XMLTreeNode *entry)
{
	takeCoordinate(entry, "posx", posx);
	takeCoordinate(entry, "posy", posy);
}
} // namespace

int eQUELT::readLogoConf()
{
	ReadFile file(std::fopen(hostPath(logoConfiguration).c_str(), "rt"));
	if (!file)
		return -1;
	XMLTreeParser parser("ISO-8859-1");
	char piece[4];
	for (;;)
	{
		size_t got = std::fread(piece, 1, sizeof(piece), file.get());
		bool last = got < sizeof(piece);
		if (!parser.Parse(piece, static_cast<int>(got), last))
			return -1;
		if (last)
			break;
	}
	const XMLTreeNode *root = parser.RootNode();
	if (!root)
		return -1;

	// A position for the active skin wins over the general one, wherever in the
	// file either stands; among several of a kind the last one counts.
	for (const XMLTreeNode *group = root->GetChild(); group; group = group->GetNext())
	{
		if (std::strcmp(group->GetName(), "values") == 0)
		{
			for (const XMLTreeNode *entry = group->GetChild(); entry; entry = entry->GetNext())
				if (std::strcmp(entry->GetName(), "framebuffer") == 0 && !formatted_skin)
					takePosition(entry);
		}
		else if (std::strcmp(group->GetName(), "pskins") == 0)
		{
			for (const XMLTreeNode *entry = group->GetChild(); entry; entry = entry->GetNext())
			{
				const char *name = entry->GetAttributeValue("name");
				if (std::strcmp(entry->GetName(), "skin") != 0 || !name || active_skin != name)
					continue;
				takePosition(entry);
				formatted_skin = true;
			}
		}
	}
	return 0;
}

void eQUELTInfo::showLogo()
{
	std::unique_ptr<gPixmap> picture(loadPNG(ownLogo));
	if (!picture)
		picture.reset(loadPNG(receiverLogo));
	if (!picture)
		return;

	gPixmapDC pictureDC(picture.get());
	gPainter painter(pictureDC, eRect(0, 0, 0, 0));
	painter.mergePalette(*gFBDC::getInstance()->getPixmap());

	logoLabel.setPixmap(picture.get());
	logoPicture = std::move(picture);
	// The picture sits two pixels above the configured point.
	logoLabel.move(ePoint(posx, posy) - ePoint(0, 2));
	logoLabel.resize(logoPicture->size());
	logoLabel.setPixmapPosition(ePoint(0, 0));
	logoLabel.setBlitFlags(gPainter::BF_ALPHA_TEST);
	logoLabel.show();
}
