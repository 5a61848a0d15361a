// The walk's steps through the drawer frame: the frame as the hand-over left it, the left drawer
// pulled open by a finger and closed by a tap on the centre, the right drawer (which no pull
// opens) opened by its toggle on an article's bottom bar and closed by a tap on the centre.

#include "app/WalkParts.h"

#include "Shell/App/SDTabbarController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace walkpart {

// The right drawer opened as a reader does, from an article's bottom bar; false, with why, when
// it did not open (WalkDrawerScreens.cpp).
bool openRightDrawer(WalkReader& r, std::string& failure);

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
    auto drawer = r.app()->drawerController();
    auto tabs = std::dynamic_pointer_cast<SDTabbarController>(r.app()->tabController());
    if (!drawer || !tabs || r.app()->window()->rootViewController() != drawer) {
        step.shown = "no drawer frame";
        return Result::Failed;
    }
    if (!tabs->tabBar()->isHidden() || drawer->openSide() != DrawerSide::None) {
        step.shown = base::Text::format("tab bar %s, %s drawer open", tabs->tabBar()->isHidden() ? "hidden" : "shown", sideName(drawer->openSide()));
        return Result::Failed;
    }
    step.facts.counts["tabs"] = int64_t(tabs->viewControllers().size());
    step.facts.numbers["left drawer"] = drawer->maximumLeftDrawerWidth();
    step.facts.numbers["right drawer"] = drawer->maximumRightDrawerWidth();
    step.shown = base::Text::format("%zu tab, tab bar hidden, drawers %.0f/%.0f pt", tabs->viewControllers().size(),
        drawer->maximumLeftDrawerWidth(), drawer->maximumRightDrawerWidth());
    return Result::Passed;
}

Result leftDrawerByPan(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    GestureEnd end(*drawer);
    r.slide({ 40, 300 }, { 280, 300 });
    bool open = r.waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::Left;
    const double x = drawer->centerContainerView()->frame().minX();
    step.facts.numbers["open"] = x;
    step.shown = open ? base::Text::format("a rightward pull: open %.0f pt", x)
                      : base::Text::format("a rightward pull: %s drawer open at %.0f pt", sideName(drawer->openSide()), x);
    return open ? Result::Passed : Result::Failed;
}

Result leftDrawerClosed(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    GestureEnd end(*drawer);
    // A tap on the part of the centre still in sight.
    r.tap({ 280, 300 });
    bool closed = r.waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "a tap on the centre closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return closed ? Result::Passed : Result::Failed;
}

Result rightDrawerByToggle(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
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
    // The toggle is the last button of an article's bottom bar: the home's first news row opened.
    std::string failure;
    if (!openRightDrawer(r, failure)) {
        step.shown = "a left pull moved nothing; " + failure;
        return Result::Failed;
    }
    step.facts.numbers["open"] = -drawer->centerContainerView()->frame().minX();
    step.shown = base::Text::format("a left pull moved nothing; open %.0f pt from an article's bar", -drawer->centerContainerView()->frame().minX());
    return Result::Passed;
}

Result rightDrawerClosed(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    if (drawer->openSide() != DrawerSide::Right) {
        step.shown = base::Text::format("%s drawer open", sideName(drawer->openSide()));
        return Result::Failed;
    }
    // A tap on the part of the article still in sight.
    GestureEnd end(*drawer);
    const auto& centre = drawer->centerContainerView();
    r.tap(centre->convertRectTo(centre->bounds(), nullptr).intersection(r.app()->window()->bounds()).center());
    bool closed = r.waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "a tap on the centre closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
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
            { "recommend friends", recommendFriends },
            { "download code", downloadCode },
            { "download code closed", downloadCodeClosed },
            { "city picker", cityPicker },
            { "drag back", dragBack },
        },
    };
    return part;
}
}
