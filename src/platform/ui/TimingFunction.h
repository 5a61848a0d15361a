#pragma once

namespace ui {

// The pace of an animation as a cubic Bézier curve from (0, 0) to (1, 1) through two control
// points. Nothing here interpolates (animations jump to their end); the curve is kept so that
// a test can read which one was asked for.
struct TimingFunction {
    double c1x { 0.25 }, c1y { 0.1 }, c2x { 0.25 }, c2y { 1.0 };

    bool operator==(const TimingFunction&) const = default;

    static TimingFunction controlPoints(double c1x, double c1y, double c2x, double c2y) { return { c1x, c1y, c2x, c2y }; }
    // The platform's default curve for layer animations.
    static TimingFunction defaultCurve() { return {}; }
    static TimingFunction linear() { return { 0, 0, 1, 1 }; }
    static TimingFunction easeIn() { return { 0.42, 0, 1, 1 }; }
    static TimingFunction easeOut() { return { 0, 0, 0.58, 1 }; }
    static TimingFunction easeInEaseOut() { return { 0.42, 0, 0.58, 1 }; }
};

}
