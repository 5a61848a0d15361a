#pragma once

#include "platform/gfx/Rect.h"

#include <memory>

namespace ui {
class View;
class Window;
}

// The night mode: its setting ("day" or "night") and the dark shade over the app's window that
// lets touches through. The right drawer switches it; the home screen puts the shade back at
// launch.
struct NightMode {
    static constexpr const char* kDayAndNightModeKey = "DAYANDNIGHTMODE";
    static constexpr int kOverlayTag = 1591;

    // The window the shade goes on: the second when there are several; none without a window.
    static std::shared_ptr<ui::Window> window();
    // A black shade of `alpha` over `frame`, tagged kOverlayTag, that touches pass through.
    static std::shared_ptr<ui::View> shade(ui::Rect frame, double alpha);
    // Puts `view` over the window's other views but under its shade, when it has one: a panel
    // laid over the app in night mode is dimmed like the rest.
    static void addUnderShade(ui::View& window, std::shared_ptr<ui::View> view);
};
