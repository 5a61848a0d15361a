#pragma once

#include "platform/ui/View.h"

// A bar that slides in at the top of a view (below the status bar) and out above it again.
class NavBar : public ui::View {
public:
    static constexpr double SlideDuration = 0.3;

    NavBar() : NavBar(ui::Rect {}) { }
    explicit NavBar(ui::Rect frame) : View(frame) { }

    // 0 hidden, 1 shown.
    int state() const { return m_state; }
    // Shown: the frame's y below the status bar, the rest kept.
    void setShowState();
    // Hidden: the frame's y at minus its height, the rest kept.
    void setHideState();
    // Nothing while shown; otherwise adds the bar to `view` at y 0 when it has no superview,
    // then shows it, in a 0.3 s animation when animated.
    void showFromView_Animated(ui::View& view, bool animated);
    // Nothing while hidden; otherwise hides it, in a 0.3 s animation when animated.
    void hideAnimated(bool animated);

private:
    int m_state { 0 };
};
