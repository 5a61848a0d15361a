#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

// A bar along the bottom of a screen that slides into view and out below it. `state` 0 is
// hidden (just below the screen, the state of a new bar), 1 shown at the bottom. x, width and
// height never change; only y does.
class ToolBar : public ui::View {
public:
    static constexpr double kShowSeconds = 0.2;
    static constexpr double kHideSeconds = 0.3;

    explicit ToolBar(ui::Rect frame);

    // The bottom edge the bar is placed against: the application frame's height, plus the
    // status strip when the system draws one.
    static double screenBottom();
    // Puts the bar on the bottom of `view` as the screen shows it: the tab container makes its
    // screens taller than the screen, so a taller view's bar stands on the screen's bottom.
    void placeAtBottomOf(const ui::View& view);

    int state = 0;

    // Shows the bar in `view` (added when it is in no view, starting just below the screen).
    // Animated: one 0.2 s slide whose end calls `completion` with its finished flag; not
    // animated: at once, and `completion` is never called. A shown bar stays as it is and the
    // completion is not called.
    void showFromView_Animated_completion(const std::shared_ptr<ui::View>& view, bool animated,
        std::function<void(bool)> completion = {});
    // Hides the bar below the screen, at once or in one 0.3 s slide; a hidden bar stays as it is.
    // The bar stays in its view.
    void hideAnimated(bool animated);

    // The shown and hidden positions, set at once with `state`.
    virtual void setShowNoKeyboardState();
    void setHideState();
};
