/*
 * A plain value type of four doubles with factories for common colours; components are stored as
 * given, without clamping, and a default-constructed colour is fully transparent.
 */
#pragma once

namespace ui {

// An RGBA colour, each component from 0 to 1.
struct Color {
    double red { 0 };
    double green { 0 };
    double blue { 0 };
    double alpha { 0 };

    bool operator==(const Color&) const = default;

    // Components from 0 to 255, alpha from 0 to 1.
    static Color fromRGB255(double r, double g, double b, double alpha = 1.0) { return { r / 255, g / 255, b / 255, alpha }; }
    static Color fromWhite(double white, double alpha = 1.0) { return { white, white, white, alpha }; }
    Color withAlpha(double a) const { return { red, green, blue, a }; }
    // Looks at alpha alone: { 1, 0, 0, 0 } is clear too, yet does not equal clearColor().
    bool isClear() const { return alpha == 0; }

    static Color clearColor() { return {}; }
    static Color blackColor() { return fromWhite(0); }
    static Color whiteColor() { return fromWhite(1); }
    static Color grayColor() { return fromWhite(0.5); }
    // The 2.0 forces a floating-point division; 2 / 3 in integers would give 0, which is black.
    static Color lightGrayColor() { return fromWhite(2.0 / 3); }
    static Color darkGrayColor() { return fromWhite(1.0 / 3); }
    static Color redColor() { return { 1, 0, 0, 1 }; }
    static Color greenColor() { return { 0, 1, 0, 1 }; }
    static Color blueColor() { return { 0, 0, 1, 1 }; }
};

}
