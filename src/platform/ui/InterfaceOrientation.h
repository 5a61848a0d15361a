#pragma once

namespace ui {

// How the interface stands on the screen, with the platform's values.
enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3, // turned a quarter to the left: the home button on the right
    LandscapeLeft = 4,
};

// Sets of orientations (what ViewController::supportedInterfaceOrientations answers), with the
// platform's values: the bit of an orientation is 1 << its value.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1 << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    InterfaceOrientationMaskLandscapeRight = 1 << 3,
    InterfaceOrientationMaskLandscapeLeft = 1 << 4,
    InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAll = 0x1e,
    InterfaceOrientationMaskAllButUpsideDown = 0x1a,
};

constexpr unsigned interfaceOrientationMaskOf(InterfaceOrientation orientation)
{
    return 1u << static_cast<unsigned>(orientation);
}

constexpr bool isLandscape(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight;
}

}
