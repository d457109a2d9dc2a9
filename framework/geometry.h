#pragma once

// Plain points and rectangles in pixels, so that the program's code can hand coordinates around
// without including Qt.

namespace framework {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle with exclusive right and bottom edges, as the handheld's windowing layer has them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Point Center() const { return {left + Width() / 2, top + Height() / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace framework
