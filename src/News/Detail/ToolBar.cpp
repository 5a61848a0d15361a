/*
 * Moves a bar between two resting places, just below the screen and standing on its bottom edge.
 * The show and hide calls, animated or not, end in the two state setters, which change y and state
 * together; state then makes a repeated call do nothing.
 */
#include "News/Detail/ToolBar.h"

#include "Shell/Base/ParentController.h"
#include "platform/base/Device.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ToolBar::ToolBar(ui::Rect frame)
    : ui::View(frame)
{
}

double ToolBar::screenBottom()
{
    const bool strip = ParentController::hasStatusStrip(base::Device::systemVersion());
    return ui::Screen::main().applicationFrame().height() + (strip ? ParentController::kStatusStripHeight : 0);
}

void ToolBar::placeAtBottomOf(const ui::View& view)
{
    const ui::Rect f = frame();
    // For a view 600 high on a screen whose bottom is 568, a 49 pt bar gets y = 519. Only the
    // position changes, not state.
    const double bottom = std::min(view.bounds().height(), screenBottom());
    setFrame({ f.minX(), bottom - f.height(), f.width(), f.height() });
}

void ToolBar::setShowNoKeyboardState()
{
    state = 1;
    ui::Rect f = frame();
    setFrame({ f.minX(), screenBottom() - f.height(), f.width(), f.height() });
}

void ToolBar::setHideState()
{
    state = 0;
    ui::Rect f = frame();
    setFrame({ f.minX(), screenBottom(), f.width(), f.height() });
}

void ToolBar::showFromView_Animated_completion(const std::shared_ptr<ui::View>& view, bool animated,
    std::function<void(bool)> completion)
{
    if (state == 1)
        return;
    // A bar that already has a superview stays there, even if another view is passed.
    if (!superview() && view) {
        view->addSubview(std::static_pointer_cast<ToolBar>(shared_from_this()));
        ui::Rect f = frame();
        setFrame({ f.minX(), screenBottom(), f.width(), f.height() });
    }
    if (!animated) {
        setShowNoKeyboardState();
        return;
    }
    // Held weakly so that the animation does not keep the bar alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kShowSeconds, [weak] {
        if (auto self = std::static_pointer_cast<ToolBar>(weak.lock()))
            self->setShowNoKeyboardState();
    }, std::move(completion));
}

void ToolBar::hideAnimated(bool animated)
{
    if (state == 0)
        return;
    if (!animated) {
        setHideState();
        return;
    }
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kHideSeconds, [weak] {
        if (auto self = std::static_pointer_cast<ToolBar>(weak.lock()))
            self->setHideState();
    });
}
