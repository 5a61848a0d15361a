#pragma once

#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Size.h"

#include <algorithm>

namespace ui {

// An origin and a size in points. Sizes are expected not to be negative.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }

    bool operator==(const Rect&) const = default;

    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double midX() const { return origin.x + size.width / 2; }
    double maxX() const { return origin.x + size.width; }
    double minY() const { return origin.y; }
    double midY() const { return origin.y + size.height / 2; }
    double maxY() const { return origin.y + size.height; }
    Point center() const { return { midX(), midY() }; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open: a point on the right or bottom edge is outside.
    bool containsPoint(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool containsRect(const Rect& r) const
    {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    // True only when the overlap has an area; rectangles that merely touch do not intersect.
    bool intersects(const Rect& r) const
    {
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && minX() < r.maxX() && r.minY() < maxY() && minY() < r.maxY();
    }
    // The overlap, or an empty rectangle at the origin when there is none.
    Rect intersection(const Rect& r) const
    {
        if (!intersects(r))
            return {};
        double x = std::max(minX(), r.minX());
        double y = std::max(minY(), r.minY());
        return { x, y, std::min(maxX(), r.maxX()) - x, std::min(maxY(), r.maxY()) - y };
    }
    // The smallest rectangle holding both; an empty rectangle counts as nothing.
    Rect unionWith(const Rect& r) const
    {
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return r;
        double x = std::min(minX(), r.minX());
        double y = std::min(minY(), r.minY());
        return { x, y, std::max(maxX(), r.maxX()) - x, std::max(maxY(), r.maxY()) - y };
    }
    Rect inset(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy }; }
    Rect inset(const EdgeInsets& e) const
    {
        return { origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom };
    }
    Rect offset(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width, size.height }; }
};

}
