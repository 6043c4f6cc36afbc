/*
 * Tests the host widget toolkit: how widget trees are owned and deleted, name search, window frame
 * and client geometry, the text dump of what is on screen, focus and the status line, property
 * parsing, painting, list boxes, text measuring, the repaint hook, modal runs, z-order and the
 * message box. RecordingPainter turns each draw call into one line of text, so a paint test can
 * search a whole pass for an expected fill, blit or text. Probe reports its own destruction
 * through a flag that the test owns. The colour lookup and the repaint hook are static on eWidget,
 * so the tests that set them set them back to nullptr before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/echeckbox.h"
#include "host/elabel.h"
#include "host/elistbox.h"
#include "host/emessagebox.h"
#include "host/eprogress.h"
#include "host/estatusbar.h"
#include "host/ewindow.h"
#include "host/gpainter.h"
#include "host/gpixmap.h"
#include "host/widgetdump.h"
#include "support/hostfixture.h"

namespace
{
// Writes down what a paint pass draws, in screen coordinates.
class RecordingPainter : public gPainter
{
public:
	// One formatted line per draw call, in call order; joined ends each with a newline so a test
	// can run find over the whole pass.
	std::vector<eString> ops;

	eString joined() const
	{
		eString out;
		for (const eString &op : ops)
			out += op + "\n";
		return out;
	}

protected:
	void drawFill(const eRect &r, const gColor &c) override
	{
		// Only the RGB part is printed, because alpha is masked off by 0xffffff; gColor(0x80, 0,
		// 0) therefore shows as #800000.
		ops.push_back(eString::format("fill %d,%d %dx%d #%06x", r.x, r.y, r.w, r.h, c.argb() & 0xffffff));
	}
	void drawPixmap(const gPixmap &p, ePoint pos, const eRect &clip, int flags) override
	{
		// A blit is named by the pixmap's source string, so a test identifies a picture by the
		// path it stored there, not by its pixels.
		ops.push_back(eString::format("blit %s %d,%d flags=%d clip=%d,%d %dx%d", p.source.c_str(), pos.x, pos.y,
			flags, clip.x, clip.y, clip.w, clip.h));
	}
	void drawText(const eRect &r, const eString &text, const gFont &font, const gColor &color, int flags,
		const eRect &clip) override
	{
		// Both the layout rectangle and the clip are recorded, because they differ when a widget
		// overhangs its parent: in the paint test r is 100 wide and the clip only 50.
		ops.push_back(eString::format("text \"%s\" %d,%d %dx%d flags=%d clip=%d,%d %dx%d", text.c_str(), r.x, r.y,
			r.w, r.h, flags, clip.x, clip.y, clip.w, clip.h));
	}
};

// Sets a flag when it dies, so a test can tell who deleted whom.
class Probe : public eWidget
{
public:
	Probe(eWidget *parent, bool *dead) : eWidget(parent), m_dead(dead) {}
	// The flag belongs to the test and must outlive the probe, since the destructor writes through
	// the pointer.
	~Probe() override { *m_dead = true; }

private:
	bool *m_dead;
};

// Each test gets its own HostFixture, built before the test body and destroyed after it.
struct WidgetsTest : ::testing::Test
{
	HostFixture host;
};

// Builds window with children first and second, and a grandchild under first, to check both ways a
// widget can die.
TEST_F(WidgetsTest, ChildrenDieWithTheirParentAndAChildDeletedFirstLeavesIt)
{
	bool firstDead = false, secondDead = false, grandchildDead = false;
	auto *window = new eWindow();
	auto *first = new Probe(window, &firstDead);
	new Probe(first, &grandchildDead);
	auto *second = new Probe(window, &secondDead);
	// A parentless eWindow is listed as a top-level widget as soon as it is constructed, before
	// any show.
	EXPECT_EQ(eWidget::topLevelWidgets().back(), window);

	// Deleting a child on its own must unlink it from its parent, so the child count drops from 2
	// to 1 and the window does not delete it a second time later.
	delete second;
	EXPECT_TRUE(secondDead);
	ASSERT_EQ(window->getChildren().size(), 1u);

	// Deleting the window deletes first and, through first, the grandchild, then takes the window
	// off the top-level list.
	delete window;
	EXPECT_TRUE(firstDead);
	EXPECT_TRUE(grandchildDead);
	EXPECT_TRUE(eWidget::topLevelWidgets().empty());
}

TEST_F(WidgetsTest, SearchFindsTheWidgetOrADescendantByName)
{
	eWindow window;
	window.setName("ezap_main");
	// bar lives on the stack and is destroyed before window in reverse declaration order, so it
	// leaves the window's child list on its own, as the first test checks. The heap label inner
	// goes with bar.
	eWidget bar(&window);
	bar.setName("fileInfoBar");
	eLabel *inner = new eLabel(&bar);
	inner->setName("fileinfos");
	// search tests the widget's own name before descending, and it reaches a grandchild two levels
	// down; an unknown name gives nullptr.
	EXPECT_EQ(window.search("ezap_main"), &window);
	EXPECT_EQ(window.search("fileinfos"), inner);
	EXPECT_EQ(bar.search("fileinfos"), inner);
	EXPECT_EQ(window.search("missing"), nullptr);
}

TEST_F(WidgetsTest, WindowClientAreaSitsInsideTheFrameAndPlacesTheChildren)
{
	eWindow window;
	// cmove and cresize place the client area, and the frame grows out from it by borderWidth on
	// each side and by titleBarHeight above.
	window.cmove(ePoint(75, 75));
	window.cresize(eSize(600, 440));
	EXPECT_EQ(window.getClientSize(), eSize(600, 440));
	EXPECT_EQ(window.getAbsoluteClientRect(), eRect(75, 75, 600, 440));
	EXPECT_EQ(window.getPosition(), ePoint(75 - eWindow::borderWidth, 75 - eWindow::titleBarHeight - eWindow::borderWidth));

	eLabel label(&window);
	// Child positions are relative to the parent's client origin: 10,40 under a client at 75,75
	// lands at 85,115. A plain label's client rect is its own size at 0,0.
	label.move(ePoint(10, 40));
	label.resize(eSize(138, 30));
	EXPECT_EQ(label.getAbsoluteRect(), eRect(85, 115, 138, 30));
	EXPECT_EQ(label.getClientRect(), eRect(0, 0, 138, 30));
}

TEST_F(WidgetsTest, DumpShowsOnlyVisibleWidgetsWithScreenGeometry)
{
	eWindow window;
	window.setText("QUELT");
	window.cmove(ePoint(75, 75));
	window.cresize(eSize(600, 440));
	eLabel red(&window);
	red.setName("l_root");
	red.move(ePoint(10, 0));
	red.resize(eSize(138, 30));
	red.setText("File");
	red.show();
	eLabel hidden(&window);
	hidden.setName("Info");
	hidden.setText("never shown");
	hidden.hide();
	eWidget group(&window);
	group.setName("group");
	group.hide();
	group.move(ePoint(0, 100));
	group.resize(eSize(200, 50));
	eProgress bar(&group);
	bar.setName("bar");
	bar.move(ePoint(5, 5));
	bar.resize(eSize(100, 10));
	bar.setPerc(40);
	bar.show();

	// The dump is empty even though red and bar have had show() called, because a widget appears
	// only when it and every ancestor are shown.
	EXPECT_EQ(WidgetDump::screen(), "");
	window.show();
	// The frame follows from the client rect: 73 = 75 − 2 and 604 = 600 + 2 × 2 give a border of
	// 2, and 41 = 75 − 32 − 2 with 476 = 440 + 32 + 4 give a title bar of 32. Children are
	// indented two spaces a level, and hidden and group are left out.
	EXPECT_EQ(WidgetDump::screen(), "eWindow \"\" 73,41 604x476 text=\"QUELT\"\n"
					"  eLabel \"l_root\" 85,75 138x30 text=\"File\"\n");

	// Showing group brings out bar, which was shown earlier. bar's 80,180 is the client 75,75 plus
	// group's 0,100 plus its own 5,5.
	group.show();
	EXPECT_EQ(WidgetDump::screen(), "eWindow \"\" 73,41 604x476 text=\"QUELT\"\n"
					"  eLabel \"l_root\" 85,75 138x30 text=\"File\"\n"
					"  eWidget \"group\" 75,175 200x50\n"
					"    eProgress \"bar\" 80,180 100x10 perc=40\n");

	window.hide();
	// isVisible reflects only the widget's own shown state, while isVisibleOnScreen also requires
	// every ancestor to be shown.
	EXPECT_TRUE(bar.isVisible());
	EXPECT_FALSE(bar.isVisibleOnScreen());
	EXPECT_EQ(WidgetDump::screen(), "");
}

TEST_F(WidgetsTest, DumpMarksTheHighlightedEntryTheFocusAndThePicture)
{
	eWindow window;
	window.cmove(ePoint(100, 100));
	window.cresize(eSize(300, 200));
	// Entries join the list when they are constructed. At 30 pixels a row, the 60-pixel list holds
	// rows 0 and 1, so row 2 is marked scrolled out.
	auto *list = new eListBox<eListBoxEntryText>(&window);
	list->setName("fileList");
	list->move(ePoint(0, 0));
	list->resize(eSize(300, 60));
	new eListBoxEntryText(list, "first");
	new eListBoxEntryText(list, "say \"hi\"");
	new eListBoxEntryText(list, "third");
	list->setCurrent(1);
	list->setHelpText("two\nlines");
	list->show();
	gPixmap picture(eSize(4, 4));
	picture.source = "/pics/help.png";
	eLabel pic(&window);
	pic.setPixmap(&picture);
	pic.show();
	window.show();

	// Quotes in entry text are escaped as \" and the newline in the help text as \n. pic has no
	// size set, so it dumps as 0x0 at the client origin. The list holds the window's focus.
	EXPECT_EQ(WidgetDump::screen(), "eWindow \"\" 98,66 304x236\n"
					"  eListBox \"fileList\" 100,100 300x60 help=\"two\\nlines\" focus entries=3 current=1\n"
					"    - [0] \"first\"\n"
					"    > [1] \"say \\\"hi\\\"\"\n"
					"    - [2] \"third\" (scrolled out)\n"
					"  eLabel \"\" 100,100 0x0 pixmap=\"/pics/help.png\"\n");
}

TEST_F(WidgetsTest, StatusBarShowsTheHelpTextOfTheFocusedWidget)
{
	eWindow window;
	window.cresize(eSize(400, 300));
	auto *list = new eListBox<eListBoxEntryText>(&window);
	auto *check = new eCheckbox(&window, 0, 1);
	auto *status = new eStatusBar(&window);
	list->setHelpText("Enter directory");
	check->setHelpText("continuous play");
	// The list is created first and holds the focus without any setFocus call, and the status bar
	// shows the focused widget's help text at once.
	EXPECT_EQ(window.getFocus(), list);
	EXPECT_EQ(status->getText(), "Enter directory");

	list->setHelpText("Go up one directory level");
	EXPECT_EQ(status->getText(), "Go up one directory level");

	window.setFocus(check);
	EXPECT_EQ(status->getText(), "continuous play");
	// A widget without the focus does not change the line.
	list->setHelpText("Startoffset: 05min.");
	EXPECT_EQ(status->getText(), "continuous play");

	// The focus passes on when the focused widget dies.
	delete check;
	// Deleting the focused checkbox moves the focus back to the list, and the status line takes up
	// the list's latest help text.
	EXPECT_EQ(window.getFocus(), list);
	EXPECT_EQ(status->getText(), "Startoffset: 05min.");
}

TEST_F(WidgetsTest, PropertiesAreStoredAndTheKnownOnesApplied)
{
	// The lookup maps only "std_dred" and returns false for every other name. It stays installed
	// on eWidget until it is reset at the end of the test.
	eWidget::setColorLookup([](const eString &name, gColor &out) {
		if (name != "std_dred")
			return false;
		out = gColor(0x80, 0, 0);
		return true;
	});
	eLabel label(nullptr);
	struct Case
	{
		const char *prop, *value;
		int result;
	};
	// setProperty returns 0 when a value is applied and -1 when it is refused. getProperty still
	// returns the raw string in both cases, so after size=wide it reports "wide" while getSize
	// stays 138x30.
	const Case cases[] = {
		{"align", "center", 0},
		{"vcenter", "", 0},
		{"backgroundColor", "std_dred", 0},
		{"foregroundColor", "#ff102030", 0},
		{"font", "Mono:24", 0},
		{"position", "10:20", 0},
		{"size", "138,30", 0},
		{"size", "wide", -1},
		// Beyond the screen's range: the widget stays as it was.
		{"position", "2147483647:0", -1},
		{"size", "10,4097", -1},
		{"position", "99999999999999999999,1", -1},
		{"sparkle", "yes", -1},
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(label.setProperty(c.prop, c.value), c.result) << c.prop << "=" << c.value;
		EXPECT_EQ(label.getProperty(c.prop), c.value) << c.prop;
	}
	EXPECT_TRUE(label.hasBackgroundColor());
	EXPECT_EQ(label.getBackgroundColor(), gColor(0x80, 0, 0));
	// The leading ff of "#ff102030" goes into gColor's fourth argument, and 10, 20, 30 into the
	// colour channels.
	EXPECT_EQ(label.getForegroundColor(), gColor(0x10, 0x20, 0x30, 0xff));
	EXPECT_EQ(label.getFont(), gFont("Mono", 24));
	EXPECT_EQ(label.getPosition(), ePoint(10, 20));
	// The refused position and size cases left the widget where the accepted ones put it: an x of
	// INT_MAX, a height of 4097 and a number too large for an int are all rejected.
	EXPECT_EQ(label.getSize(), eSize(138, 30));

	eProgress bar(nullptr);
	// eProgress accepts its own leftColor property; six hex digits with no alpha give gColor(0,
	// 255, 0).
	EXPECT_EQ(bar.setProperty("leftColor", "#00ff00"), 0);
	EXPECT_EQ(bar.getLeftColor(), gColor(0, 255, 0));
	eWidget::setColorLookup(nullptr);
}

TEST_F(WidgetsTest, PaintDrawsShownWidgetsClippedToTheirParents)
{
	eWindow window;
	window.cmove(ePoint(100, 100));
	window.cresize(eSize(200, 100));
	eLabel label(&window);
	label.move(ePoint(150, 10));
	label.resize(eSize(100, 30));
	label.setText("File");
	label.setProperty("align", "center");
	label.setProperty("vcenter", "");
	label.setBackgroundColor(gColor(0x80, 0, 0));
	label.show();
	gPixmap picture(eSize(8, 8));
	picture.source = "vol.png";
	eLabel pic(&window);
	pic.move(ePoint(0, 50));
	pic.resize(eSize(8, 8));
	pic.setPixmap(&picture);
	pic.setBlitFlags(gPainter::BF_ALPHA_TEST);
	pic.show();
	eLabel hidden(&window);
	hidden.setText("hidden");
	hidden.hide();
	window.show();

	RecordingPainter painter;
	// Paints the shown widgets through the recording painter; the hidden label draws nothing, so
	// its text never appears.
	eWidget::redrawScreen(painter);
	eString ops = painter.joined();
	// The label sticks out of the client area on the right: 50 of its 100 pixels show.
	EXPECT_NE(ops.find("fill 250,110 50x30 #800000"), eString::npos) << ops;
	EXPECT_NE(ops.find("text \"File\" 250,110 100x30 flags=26 clip=250,110 50x30"), eString::npos) << ops;
	// pic at 0,50 in a client at 100,100 blits at 100,150, carrying the flags set with
	// setBlitFlags.
	EXPECT_NE(ops.find("blit vol.png 100,150 flags=1"), eString::npos) << ops;
	EXPECT_EQ(ops.find("hidden"), eString::npos) << ops;
}

// A list entry in the style of a plug-in's own: it draws at its row and reports
// where, so the test can check the rows and the highlight.
class RowEntry : public eListBoxEntryText
{
public:
	RowEntry(eListBoxBase *list, const eString &text, std::vector<eString> *log)
		: eListBoxEntryText(list, text), m_log(log)
	{
	}
	// Logs its text, its row's y and height, the highlight flag and the painter's logical zero,
	// then returns the text; the four colours are ignored.
	const eString &redraw(gPainter *rc, const eRect &rect, gColor, gColor, gColor, gColor, int highlited) override
	{
		m_log->push_back(eString::format("%s y=%d h=%d hl=%d zero=%d,%d", text.c_str(), rect.y, rect.h, highlited,
			rc->getLogicalZero().x, rc->getLogicalZero().y));
		return text;
	}

private:
	std::vector<eString> *m_log;
};

TEST_F(WidgetsTest, ListPaintsTheVisibleRowsInItsOwnCoordinatesAndHighlightsWhenFocused)
{
	std::vector<eString> log;
	eWindow window;
	window.cmove(ePoint(100, 100));
	window.cresize(eSize(300, 200));
	auto *list = new eListBox<RowEntry>(&window);
	list->move(ePoint(10, 40));
	// Room for two 30-pixel rows plus 5 pixels, which is not enough for a third row.
	list->resize(eSize(280, 2 * eListBoxEntryText::getEntryHeight() + 5));
	for (const char *name : {"a", "b", "c"})
		new RowEntry(list, name, &log);
	// With entry 2 current and room for two rows, the list scrolls so that b and c show and a is
	// not drawn, hence exactly two log lines.
	list->setCurrent(2);
	list->show();
	window.show();

	RecordingPainter painter;
	eWidget::redrawScreen(painter);
	EXPECT_EQ(eListBoxEntryText::getEntryHeight(), 30);
	ASSERT_EQ(log.size(), 2u);
	// The logical zero is the list's own origin, 110,140 = client 100,100 + 10,40, so rows draw at
	// y 0 and 30. Only the current row c is highlighted.
	EXPECT_EQ(log[0], "b y=0 h=30 hl=0 zero=110,140");
	EXPECT_EQ(log[1], "c y=30 h=30 hl=1 zero=110,140");
}

TEST_F(WidgetsTest, TextParagraphMeasuresWithTheDefaultEstimate)
{
	// The default estimate is 0.55 × font size per byte and one font size per line. "RC21" is 4 ×
	// 11 = 44 wide, more than the 40-pixel rect. "two\nlines!" has a longest line of 6 bytes,
	// giving 66 wide and two lines, giving 40 high.
	eTextPara *para = new eTextPara(eRect(0, 0, 40, 50));
	para->setFont(gFont("DejaVu Sans", 20));
	para->renderString("RC21");
	// 0.55 x 20 pixels per byte, one line of 20 pixels.
	EXPECT_EQ(para->getBoundBox(), eRect(0, 0, 44, 20));
	para->renderString("two\nlines!");
	EXPECT_EQ(para->getBoundBox(), eRect(0, 0, 66, 40));
	// destroy is called twice, matching the construction and the grab.
	EXPECT_EQ(para->grab(), para);
	para->destroy();
	para->destroy();
}

// With the default estimate (11 pixels a byte and 20 a line at 20 pixels), a
// label of 100x20 holds nine bytes on a line; a longer text wraps onto a line
// the label has no room for, and the snapshot says so.
TEST_F(WidgetsTest, ATextThatDoesNotFitItsWidgetIsMarkedClippedInTheDump)
{
	// At 11 pixels a byte, "fits here" is 99 wide in 100. "too long here" needs 143, so it wraps
	// to two lines, which need a height of 40. Three lines need 60, more than 40. "x" does not fit
	// 0x0, and an empty text is never clipped.
	struct Case
	{
		const char *text;
		eSize size;
		bool clipped;
	} cases[] = {
		{"", {100, 20}, false},
		{"fits here", {100, 20}, false},
		{"too long here", {100, 20}, true},
		{"too long here", {100, 40}, false}, // wraps onto a second line that fits
		{"one\ntwo\nthree", {100, 40}, true},
		{"x", {0, 0}, true},
	};
	for (const Case &c : cases)
	{
		eLabel label(nullptr);
		label.resize(c.size);
		label.setFont(gFont("DejaVu Sans", 20));
		label.setText(c.text);
		EXPECT_EQ(label.textClipped(), c.clipped) << c.text << " in " << c.size.w << "x" << c.size.h;
		label.show();
		// The dump adds " clipped" for a shown label whose text does not fit.
		EXPECT_EQ(WidgetDump::screen().find(" clipped") != eString::npos, c.clipped) << WidgetDump::screen();
		label.hide();
	}

	// A check box draws its text beside the box: 28 pixels less room.
	eCheckbox box(nullptr);
	// 127 − 28 leaves 99 pixels, just enough for the 99 of "fits here"; 126 leaves 98, one pixel
	// short.
	box.resize(eSize(127, 30));
	box.setFont(gFont("DejaVu Sans", 20));
	box.setText("fits here");
	EXPECT_FALSE(box.textClipped());
	box.resize(eSize(126, 30));
	EXPECT_TRUE(box.textClipped());
}

TEST_F(WidgetsTest, RepaintHookHearsOfVisibleChangesOnlyAndAtomicListUpdatesOnce)
{
	int calls = 0;
	// The hook counts calls. Until the window is shown, changes to the shown list do not call it,
	// because the list is not visible on screen.
	eWidget::setRepaintHook([&calls](eWidget *) { ++calls; });
	eWindow window;
	auto *list = new eListBox<eListBoxEntryText>(&window);
	list->show();
	new eListBoxEntryText(list, "hidden change");
	EXPECT_EQ(calls, 0);

	window.show();
	EXPECT_GT(calls, 0);
	calls = 0;
	// Between beginAtomic and endAtomic, the clear, the ten appends and the setCurrent report
	// nothing, and endAtomic reports them all in one call.
	list->beginAtomic();
	list->clearList();
	for (int i = 0; i < 10; ++i)
		new eListBoxEntryText(list, eString::format("%d", i));
	list->setCurrent(4);
	EXPECT_EQ(calls, 0);
	list->endAtomic();
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(list->getCount(), 10);
	// setCurrent(4) selects by index, and the entry at index 4 has the text "4".
	EXPECT_EQ(list->getCurrent()->getText(), "4");

	calls = 0;
	window.hide();
	// Hiding the window reports exactly once.
	EXPECT_EQ(calls, 1);
	eWidget::setRepaintHook(nullptr);
}

TEST_F(WidgetsTest, ListOwnsItsEntriesAndAnEntryDeletedAloneLeavesIt)
{
	eListBox<eListBoxEntryText> list(nullptr);
	auto *a = new eListBoxEntryText(&list, "a");
	auto *b = new eListBoxEntryText(&list, "b");
	new eListBoxEntryText(&list, "c");
	// The first entry appended becomes current.
	EXPECT_EQ(list.getCurrent(), a);
	list.setCurrent(b);
	// Deleting the current entry b on its own takes it out of the list and moves current on to the
	// next entry, c.
	delete b;
	EXPECT_EQ(list.getCount(), 2);
	EXPECT_EQ(list.getCurrent()->getText(), "c");
	// Appending an entry that is already in the list changes nothing.
	list.append(a);
	EXPECT_EQ(list.getCount(), 2);

	int visited = 0;
	list.forEachEntry([&visited](eListBoxEntryText &) { ++visited; });
	EXPECT_EQ(visited, 2);
	// With a callback that returns bool, forEachEntry yields 1 here, where exactly one entry, "a",
	// matches.
	EXPECT_EQ(list.forEachEntry([](eListBoxEntryText &e) { return e.getText() == "a"; }), 1);
}

TEST_F(WidgetsTest, ACloseBeforeExecEndsTheRunAtOnce)
{
	host.loop();
	Watchdog watchdog(30, "close before exec");
	eWindow window;
	// close before exec makes exec return the close code 0 at once. The window, never shown
	// before, is left shown and not modal.
	window.close(0);
	EXPECT_EQ(window.exec(), 0);
	EXPECT_TRUE(window.isVisible());
	EXPECT_FALSE(window.isModal());
}

TEST_F(WidgetsTest, ShowingATopLevelWidgetBringsItToTheFront)
{
	eWindow back, front;
	// Showing a top-level widget moves it to the back of topLevelWidgets, even when it is already
	// shown. zOrderRaise does the same.
	back.show();
	front.show();
	EXPECT_EQ(eWidget::topLevelWidgets().back(), &front);
	back.show();
	EXPECT_EQ(eWidget::topLevelWidgets().back(), &back);
	front.zOrderRaise();
	EXPECT_EQ(eWidget::topLevelWidgets().back(), &front);

	// A child of the desktop counts as top-level and is raised when shown.
	eLabel onDesktop(eWidget::desktop());
	onDesktop.show();
	EXPECT_TRUE(onDesktop.isTopLevel());
	EXPECT_EQ(eWidget::topLevelWidgets().back(), &onDesktop);
}

TEST_F(WidgetsTest, MessageBoxLaysOutItsIconTextAndButtonsOnTheScreen)
{
	// The box is kept within the screen width. The flags here give the icon "i" and no OK button;
	// the error box's flags give "!" and an OK button that takes the focus.
	eMessageBox box("Stream paused. Press yellow or green to release.", "Information", 16, 1, 0);
	box.show();
	eRect frame = box.getAbsoluteRect();
	EXPECT_GE(frame.x, 0);
	EXPECT_LE(frame.right(), kScreenWidth);
	EXPECT_EQ(box.search("icon")->getText(), "i");
	EXPECT_EQ(box.search("button_ok"), nullptr);
	EXPECT_EQ(box.search("text")->getText(), "Stream paused. Press yellow or green to release.");

	eMessageBox error("Playback failed", "Error", 129, 1, 0);
	EXPECT_EQ(error.search("icon")->getText(), "!");
	EXPECT_EQ(error.getFocus(), error.search("button_ok"));
}
} // namespace
