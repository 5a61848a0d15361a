#pragma once

#include "platform/gfx/Rect.h"

namespace ui {

// The device's screen: 320 × 568 points at scale 2, or the size the process context's
// environment gives.
class Screen {
public:
    static Screen& main();

    Screen();

    Rect bounds() const { return { 0, 0, m_size.width, m_size.height }; }
    double scale() const { return 2.0; }
    // Height of the status bar along the top of the screen.
    double statusBarHeight() const { return 20.0; }
    // The screen below the status bar.
    Rect applicationFrame() const { return { 0, statusBarHeight(), m_size.width, m_size.height - statusBarHeight() }; }

private:
    Size m_size { 320, 568 };
};

}
