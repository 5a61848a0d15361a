#pragma once

#include <cmath>

namespace ui {

// A position in points; y grows downwards.
struct Point {
    double x { 0 };
    double y { 0 };

    bool operator==(const Point&) const = default;
    Point operator+(const Point& other) const { return { x + other.x, y + other.y }; }
    Point operator-(const Point& other) const { return { x - other.x, y - other.y }; }
};

// How far apart two points are, in points.
inline double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}
