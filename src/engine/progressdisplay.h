#ifndef ENGINE_PROGRESSDISPLAY_H
#define ENGINE_PROGRESSDISPLAY_H

#include <memory>

class eLabel;
class eProgress;
class gPixmap;

// The pre-buffering progress display: a bar picture that grows from the left
// and a percentage text, shown while a start runs and hidden after it. It
// belongs to the playing stream and goes with it. Top-level widgets, made,
// changed and deleted on the GUI thread only.
class ProgressDisplay
{
public:
	// Builds the display at 0 percent; show() puts it on the screen.
	ProgressDisplay();
	~ProgressDisplay();
	ProgressDisplay(const ProgressDisplay &) = delete;
	ProgressDisplay &operator=(const ProgressDisplay &) = delete;

	void show();
	void hide();
	// The bar at percent of the picture's width (in hundredths of it), and the text.
	void update(int percent);

	// The bar's picture (null when it is missing), declared first so that it
	// goes last: the label shows it.
	std::unique_ptr<gPixmap> s_statp;
	// The label that shows the picture, the frame around it, the percentage.
	std::unique_ptr<eLabel> v_progress;
	std::unique_ptr<eProgress> s_stat;
	std::unique_ptr<eLabel> epT;
};

#endif
