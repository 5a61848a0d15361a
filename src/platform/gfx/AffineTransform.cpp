/*
 * Builds, chains and inverts 2D affine maps held as six numbers, and maps a rectangle to the
 * upright box around its transformed corners.
 */
#include "platform/gfx/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ui {

AffineTransform AffineTransform::makeRotation(double angle)
{
    double cosine = std::cos(angle);
    double sine = std::sin(angle);
    // Snap the rounding noise of whole quarter turns, so that a turned 100 × 50 view is exactly 50 × 100.
    if (std::abs(cosine) < 1e-12)
        cosine = 0;
    if (std::abs(sine) < 1e-12)
        sine = 0;
    return { cosine, sine, -sine, cosine, 0, 0 };
}

// The result applies this transform first and `t` second, so order matters: a move by 10 followed
// by a doubling gives tx = 10 * 2 + 0 = 20.
AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    return {
        a * t.a + b * t.c,
        a * t.b + b * t.d,
        c * t.a + d * t.c,
        c * t.b + d * t.d,
        tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty,
    };
}

AffineTransform AffineTransform::inverted() const
{
    double det = a * d - b * c;
    // A zero or non-finite determinant allows no usable division, so the caller gets a
    // default-constructed transform and no error.
    if (det == 0 || !std::isfinite(det))
        return {};
    return {
        d / det,
        -b / det,
        -c / det,
        a / det,
        (c * ty - d * tx) / det,
        (b * tx - a * ty) / det,
    };
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Any corner can become an extreme after a turn: a quarter turn takes (0, 0, 100, 50) to (-50,
    // 0, 50, 100).
    Point corners[] = { apply(Point { r.minX(), r.minY() }), apply(Point { r.maxX(), r.minY() }),
        apply(Point { r.minX(), r.maxY() }), apply(Point { r.maxX(), r.maxY() }) };
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

}
