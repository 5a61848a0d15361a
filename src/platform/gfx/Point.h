#pragma once

namespace ui {

// A position in points; y grows downwards.
struct Point {
    double x { 0 };
    double y { 0 };

    bool operator==(const Point&) const = default;
    Point operator+(const Point& other) const { return { x + other.x, y + other.y }; }
    Point operator-(const Point& other) const { return { x - other.x, y - other.y }; }
};

}
