#ifndef HOST_ERECT_H
#define HOST_ERECT_H

#include <climits>

// Screen geometry in pixels: the OSD is 720x576 with (0,0) at the top left.

// How far from the screen's origin a position, and how large a size, read from a
// file may be: several screens beyond the OSD, room for every layout and for a
// window parked below the picture, and far from the limits of int, so that sums
// of a few such numbers never come near them. A reader takes a number outside
// this range for a damaged file.
constexpr int screenCoordinateLimit = 4096;

constexpr bool isScreenCoordinate(long long v)
{
	return v >= -screenCoordinateLimit && v <= screenCoordinateLimit;
}

namespace erect
{
// Sums and differences of coordinates held to the range of int: whatever numbers
// reach a rectangle, its edges never wrap round.
constexpr int saturated(long long v)
{
	return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
constexpr int add(int a, int b)
{
	return saturated(static_cast<long long>(a) + b);
}
constexpr int subtract(int a, int b)
{
	return saturated(static_cast<long long>(a) - b);
}
} // namespace erect

struct ePoint
{
	int x = 0, y = 0;
	ePoint() = default;
	ePoint(int x_, int y_) : x(x_), y(y_) {}
	bool operator==(const ePoint &) const = default;
	ePoint operator+(const ePoint &o) const { return ePoint(erect::add(x, o.x), erect::add(y, o.y)); }
	ePoint operator-(const ePoint &o) const { return ePoint(erect::subtract(x, o.x), erect::subtract(y, o.y)); }
};

struct eSize
{
	int w = 0, h = 0;
	eSize() = default;
	eSize(int w_, int h_) : w(w_), h(h_) {}
	int width() const { return w; }
	int height() const { return h; }
	bool operator==(const eSize &) const = default;
};

struct eRect
{
	int x = 0, y = 0, w = 0, h = 0;
	eRect() = default;
	eRect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}
	eRect(ePoint p, eSize s) : x(p.x), y(p.y), w(s.w), h(s.h) {}
	int left() const { return x; }
	int top() const { return y; }
	int right() const { return erect::add(x, w); }
	int bottom() const { return erect::add(y, h); }
	int width() const { return w; }
	int height() const { return h; }
	ePoint topLeft() const { return ePoint(x, y); }
	eSize size() const { return eSize(w, h); }
	bool isEmpty() const { return w <= 0 || h <= 0; }
	bool contains(ePoint p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
	eRect intersected(const eRect &o) const
	{
		int l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
		int r = right() < o.right() ? right() : o.right(), b = bottom() < o.bottom() ? bottom() : o.bottom();
		if (r <= l || b <= t)
			return eRect();
		return eRect(l, t, erect::subtract(r, l), erect::subtract(b, t));
	}
	bool operator==(const eRect &) const = default;
};

#endif
