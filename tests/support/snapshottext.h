#ifndef SUPPORT_SNAPSHOTTEXT_H
#define SUPPORT_SNAPSHOTTEXT_H

// Reading the box's widget-tree snapshots (NAME.txt): one line per shown
// widget, `CLASS "NAME" X,Y WxH text="..." ... [clipped]`, children indented.

#include <optional>
#include <string>
#include <vector>

#include "host/erect.h"

struct SnapshotWidget
{
	std::string className;
	std::string name;
	eRect rect;
	std::string text;   // unescaped; empty when the widget shows none
	std::string pixmap; // the picture's file, when it shows one
	int depth = 0;      // 0 for a top-level widget
	bool clipped = false;
	std::string line;   // as the snapshot has it
};

// The widget lines of a snapshot, and a list's entry lines after its own, as
// widgets of the class "entry" without a name or a rectangle.
std::vector<SnapshotWidget> snapshotWidgets(const std::string &snapshot);

// The first widget whose text is text, if any.
std::optional<SnapshotWidget> widgetWithText(const std::vector<SnapshotWidget> &widgets, const std::string &text);

#endif
