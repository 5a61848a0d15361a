/*
 * Writes points, sizes and rectangles as text through PrintTo overloads, which GoogleTest finds by
 * argument-dependent lookup, so they must stay in this namespace.
 */
#pragma once

#include "platform/gfx/Rect.h"

#include <ostream>

// Readable geometry in GoogleTest's failure messages.
namespace ui {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")"; }
}
