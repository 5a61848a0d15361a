// The walk's steps through the drawer frame: the frame as the hand-over left it, the left drawer
// pulled open by a finger and closed by a tap on the centre, the right drawer (which no pull
// opens) opened and closed by the toggle of the home screen's bar button.

#include "app/WalkParts.h"

#include "Shell/SDTabbarController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Window.h"

#include <memory>

namespace walkpart {

namespace {

using ui::DrawerSide;
using ui::Point;

// Hears the end of the next drawer gesture (the drawer settled open or closed after a pan or a
// tap) while it lives.
struct GestureEnd {
    explicit GestureEnd(SidraController& drawer)
        : drawer(drawer)
    {
        drawer.setGestureCompletionBlock([this](ui::DrawerController&, ui::GestureRecognizer&) { heard = true; });
    }
    ~GestureEnd() { drawer.setGestureCompletionBlock({}); }
    GestureEnd(const GestureEnd&) = delete;
    GestureEnd& operator=(const GestureEnd&) = delete;

    SidraController& drawer;
    bool heard = false;
};

const char* sideName(DrawerSide side)
{
    switch (side) {
    case DrawerSide::Left:
        return "left";
    case DrawerSide::Right:
        return "right";
    case DrawerSide::None:
        break;
    }
    return "no";
}

}

Result drawerFrame(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto tabs = std::dynamic_pointer_cast<SDTabbarController>(r.app()->tabController);
    if (!drawer || !tabs || r.app()->window->rootViewController() != drawer) {
        step.shown = "no drawer frame";
        return Result::Failed;
    }
    if (!tabs->tabBar()->isHidden() || drawer->openSide() != DrawerSide::None) {
        step.shown = base::Text::format("tab bar %s, %s drawer open", tabs->tabBar()->isHidden() ? "hidden" : "shown", sideName(drawer->openSide()));
        return Result::Failed;
    }
    step.shown = base::Text::format("%zu tab, tab bar hidden, drawers %.0f/%.0f pt", tabs->viewControllers().size(),
        drawer->maximumLeftDrawerWidth(), drawer->maximumRightDrawerWidth());
    return Result::Passed;
}

Result leftDrawerByPan(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    GestureEnd end(*drawer);
    r.slide({ 40, 300 }, { 280, 300 });
    bool open = r.waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::Left;
    const double x = drawer->centerContainerView()->frame().minX();
    step.shown = open ? base::Text::format("a rightward pull: open %.0f pt", x)
                      : base::Text::format("a rightward pull: %s drawer open at %.0f pt", sideName(drawer->openSide()), x);
    return open ? Result::Passed : Result::Failed;
}

Result leftDrawerClosed(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    GestureEnd end(*drawer);
    // A tap on the part of the centre still in sight.
    r.tap({ 280, 300 });
    bool closed = r.waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "a tap on the centre closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return closed ? Result::Passed : Result::Failed;
}

Result rightDrawerByToggle(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    {
        // A leftward pull never opens the right drawer. It goes over the title bar: on the pager
        // below it would page to the next channel.
        GestureEnd end(*drawer);
        r.slide({ 280, 40 }, { 40, 40 });
        const double pulledTo = drawer->centerContainerView()->frame().minX();
        if (!r.waitFor([&] { return end.heard; }) || pulledTo != 0 || drawer->openSide() != DrawerSide::None) {
            step.shown = base::Text::format("a leftward pull: the centre at %.0f pt", pulledTo);
            return Result::Failed;
        }
    }
    bool settled = false;
    drawer->toggleDrawerSide(DrawerSide::Right, true, [&settled](bool) { settled = true; });
    bool open = r.waitFor([&] { return settled; }) && drawer->openSide() == DrawerSide::Right;
    step.shown = open ? base::Text::format("a left pull moved nothing; open %.0f pt", -drawer->centerContainerView()->frame().minX())
                      : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return open ? Result::Passed : Result::Failed;
}

Result rightDrawerClosed(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    bool settled = false;
    drawer->toggleDrawerSide(DrawerSide::Right, true, [&settled](bool) { settled = true; });
    bool closed = r.waitFor([&] { return settled; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "the toggle closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return closed ? Result::Passed : Result::Failed;
}

const WalkPart& drawersPart()
{
    static const WalkPart part {
        .name = "drawers",
        .description = "each drawer opened by pan and by its toggle, the drawers' screens, a screen dragged halfway back",
        .steps = {
            { "drawer frame", drawerFrame },
            { "left drawer by pan", leftDrawerByPan },
            { "left drawer closed", leftDrawerClosed },
            { "right drawer by toggle", rightDrawerByToggle },
            { "right drawer closed", rightDrawerClosed },
            { "left drawer menu", leftDrawerMenu },
            { "settings panel", settingsPanel },
            { "about page", aboutPage },
            { "right drawer menu", rightDrawerMenu },
            { "city picker", cityPicker },
            { "drag back", dragBack },
        },
    };
    return part;
}
}
