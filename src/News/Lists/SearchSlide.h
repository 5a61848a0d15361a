#pragma once

#include "platform/gfx/Rect.h"

#include <algorithm>

// The slide of a list's search mode: the owner's title bar leaves upwards and the list takes the
// screen below the status strip; leaving the search mode brings both back.
namespace SearchSlide {

inline constexpr double kDuration = 0.3;
inline constexpr double kTitleBarHeight = 44;

// Where the title bar and the list stand while searching: the bar just out of sight above y0 (the
// top of the bars), the list from y0 down to the screen's end less the status strip.
inline ui::Rect titleBarShown(ui::Rect titleBar, double y0)
{
    return { titleBar.origin.x, y0 - titleBar.height(), titleBar.width(), titleBar.height() };
}
inline ui::Rect listShown(double y0, ui::Size screen) { return { 0, y0, screen.width, screen.height - 20 }; }

// The bottom of what a screen's view shows, from its top: the tab container makes its views
// 1,024 pt high, taller than the screen, and a list laid out to the view's bottom would end off
// screen with its last rows and its notices.
inline double visibleBottom(double viewHeight, double screenHeight) { return std::min(viewHeight, screenHeight); }

// Back out of search: the title bar at y0, the list from its bottom down to `bottom`.
inline ui::Rect titleBarHidden(double y0, double screenWidth) { return { 0, y0, screenWidth, kTitleBarHeight }; }
inline ui::Rect listHidden(double y0, double screenWidth, double bottom)
{
    const double top = y0 + kTitleBarHeight;
    return { 0, top, screenWidth, bottom - top };
}

}

// A screen that holds a news list and slides its own title bar for the list's search mode.
class SearchSlideOwner {
public:
    virtual ~SearchSlideOwner() = default;
    virtual void showSearchAction_withAnimate(bool show, bool animate) = 0;
};
