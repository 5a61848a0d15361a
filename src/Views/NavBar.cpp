/*
 * Moves a bar between two resting places by changing only its frame's y, with m_state guarding
 * against a repeated show or hide. Hiding leaves the bar in its superview, so a later show slides
 * it from above the edge.
 */
#include "Views/NavBar.h"

#include "platform/ui/Screen.h"

void NavBar::setShowState()
{
    m_state = 1;
    ui::Rect rect = frame();
    rect.origin.y = ui::Screen::main().statusBarHeight();
    setFrame(rect);
}

void NavBar::setHideState()
{
    m_state = 0;
    ui::Rect rect = frame();
    rect.origin.y = -rect.size.height;
    setFrame(rect);
}

void NavBar::showFromView_Animated(ui::View& view, bool animated)
{
    if (m_state == 1)
        return;
    // Only a bar without a parent is placed at y 0 first.
    if (!superview()) {
        view.addSubview(shared_from_this());
        ui::Rect rect = frame();
        rect.origin.y = 0;
        setFrame(rect);
    }
    if (animated)
        ui::View::animate(SlideDuration, [this] { setShowState(); });
    else
        setShowState();
}

void NavBar::hideAnimated(bool animated)
{
    if (m_state == 0)
        return;
    if (animated)
        ui::View::animate(SlideDuration, [this] { setHideState(); });
    else
        setHideState();
}
