#pragma once

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

namespace ui {

// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
// Angles are in radians; a positive angle turns clockwise on screen (y grows downwards).
struct AffineTransform {
    double a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(double dx, double dy) { return { 1, 0, 0, 1, dx, dy }; }
    static AffineTransform makeScale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform makeRotation(double angle);

    bool isIdentity() const { return *this == AffineTransform {}; }

    // `first.concat(second)` applies first, then second.
    AffineTransform concat(const AffineTransform& second) const;
    // Each adds its step before this transform, as the platform's calls of the same names do.
    AffineTransform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotated(double angle) const { return makeRotation(angle).concat(*this); }
    // The identity when the transform cannot be inverted.
    AffineTransform inverted() const;

    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
};

}
