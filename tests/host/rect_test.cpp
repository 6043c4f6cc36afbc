// Rectangle arithmetic at the limits of int: a damaged file can name any int
// as a position or a size, and the sums widgets and painters form from them
// must stay in range (under UndefinedBehaviorSanitizer an overflow ends the test).

#include <gtest/gtest.h>

#include <climits>

#include "host/elabel.h"
#include "host/erect.h"
#include "host/ewindow.h"
#include "host/gpainter.h"
#include "support/hostfixture.h"

namespace
{
struct RectCase
{
	const char *name;
	eRect a, b;
	int right, bottom;
	eRect intersection;
};

TEST(RectTest, EdgesAndIntersectionsHoldToTheRangeOfInt)
{
	const RectCase cases[] = {
		{"on the screen", eRect(10, 20, 30, 40), eRect(25, 30, 100, 100), 40, 60, eRect(25, 30, 15, 30)},
		{"a logo at posy 3333333380, held to int", eRect(200, INT_MAX, 40, 30), eRect(0, 0, 720, 576), 240, INT_MAX,
			eRect()},
		{"a skin position near the limit", eRect(INT_MAX - 10, INT_MAX - 5, 100, 100), eRect(0, 0, 720, 576),
			INT_MAX, INT_MAX, eRect()},
		{"both near the limit", eRect(INT_MAX - 10, 0, 100, 10), eRect(INT_MAX - 20, 0, 15, 10), INT_MAX, 10,
			eRect(INT_MAX - 10, 0, 5, 10)},
		{"from the lowest int", eRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), eRect(-100, -100, INT_MAX, INT_MAX), -1,
			-1, eRect(-100, -100, 99, 99)},
		{"widest overlap", eRect(-2000000000, 0, INT_MAX, 1), eRect(-2000000000, 0, INT_MAX, 1), 147483647, 1,
			eRect(-2000000000, 0, INT_MAX, 1)},
		{"a negative size", eRect(INT_MIN, 0, -5, 10), eRect(INT_MIN, 0, 10, 10), INT_MIN, 10, eRect()},
	};
	for (const RectCase &c : cases)
	{
		EXPECT_EQ(c.right, c.a.right()) << c.name;
		EXPECT_EQ(c.bottom, c.a.bottom()) << c.name;
		EXPECT_EQ(c.intersection, c.a.intersected(c.b)) << c.name;
		EXPECT_EQ(c.intersection, c.b.intersected(c.a)) << c.name;
	}
	EXPECT_TRUE(eRect(INT_MAX - 1, 0, 10, 10).contains(ePoint(INT_MAX - 1, 5)));
	EXPECT_FALSE(eRect(INT_MAX - 1, 0, 10, 10).contains(ePoint(INT_MAX, 5)));
}

TEST(RectTest, PointSumsAndDifferencesHoldToTheRangeOfInt)
{
	struct Case
	{
		ePoint a, b, sum, difference;
	};
	const Case cases[] = {
		{ePoint(3, -4), ePoint(10, 20), ePoint(13, 16), ePoint(-7, -24)},
		{ePoint(INT_MAX, INT_MIN), ePoint(1, -1), ePoint(INT_MAX, INT_MIN), ePoint(INT_MAX - 1, INT_MIN + 1)},
		{ePoint(INT_MIN, INT_MAX), ePoint(INT_MAX, INT_MIN), ePoint(-1, -1), ePoint(INT_MIN, INT_MAX)},
		{ePoint(2000000000, -2000000000), ePoint(2000000000, -2000000000), ePoint(INT_MAX, INT_MIN), ePoint(0, 0)},
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(c.sum, c.a + c.b) << c.a.x << "," << c.a.y << " + " << c.b.x << "," << c.b.y;
		EXPECT_EQ(c.difference, c.a - c.b) << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
	}
}

TEST(RectTest, TheScreensRangeIsWhatFilesMayName)
{
	struct Case
	{
		long long value;
		bool onScreen;
	};
	const Case cases[] = {{0, true}, {-4096, true}, {4096, true}, {-4097, false}, {4097, false},
		{3333333380LL, false}, {INT_MAX, false}, {INT_MIN, false}};
	for (const Case &c : cases)
		EXPECT_EQ(c.onScreen, isScreenCoordinate(c.value)) << c.value;
}

// A widget far off the screen, placed by code beyond what any file may say: its
// absolute rectangle, the painter's clips and a whole paint pass stay in range.
TEST(RectTest, AWidgetNearTheLimitPaintsWithoutWrappingRound)
{
	HostFixture host;
	eWindow window;
	window.move(ePoint(INT_MAX - 20, INT_MAX - 20));
	window.resize(eSize(INT_MAX, INT_MAX));
	eLabel label(&window);
	label.move(ePoint(INT_MAX, INT_MAX));
	label.resize(eSize(50, 20));
	label.setText("far away");
	label.show();
	window.show();

	EXPECT_EQ(ePoint(INT_MAX, INT_MAX), label.getAbsoluteRect().topLeft());
	EXPECT_EQ(INT_MAX, label.getAbsoluteRect().right());

	gPainter painter;
	painter.setLogicalZero(ePoint(INT_MAX - 5, INT_MIN + 5));
	painter.clip(eRect(100, -100, 10, 10));
	EXPECT_TRUE(painter.getClip().isEmpty());
	painter.clippop();
	painter.resetLogicalZero();
	eWidget::redrawScreen(painter);
}
} // namespace
