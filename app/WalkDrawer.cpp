// The walk's steps through the drawer frame: the frame as the hand-over left it, the left drawer
// pulled open by a finger and closed by a tap on the centre, the right drawer (which no pull
// opens) opened and closed by the toggle of the home screen's bar button.

#include "app/Walk.h"

#include "Shell/SDTabbarController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

using ui::DrawerSide;
using ui::Point;

// One finger on the window. Its moves are a frame (1/60 s of real time) apart, during which the
// main loop runs.
class Finger {
public:
    explicit Finger(std::shared_ptr<ui::Window> window)
        : m_dispatcher(std::move(window))
    {
    }

    // Down at `from`, to `to` in `steps` frames, held still for a frame and lifted.
    void pull(Point from, Point to, int steps = 8)
    {
        m_dispatcher.touchesBegan({ { id, from } });
        for (int i = 1; i <= steps; ++i) {
            nextFrame();
            m_dispatcher.touchesMoved({ { id, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps } } });
        }
        nextFrame();
        m_dispatcher.touchesMoved({ { id, to } });
        m_dispatcher.touchesEnded({ { id, to } });
    }

    void tap(Point point)
    {
        m_dispatcher.touchesBegan({ { id, point } });
        m_dispatcher.touchesEnded({ { id, point } });
    }

private:
    static constexpr int id = 1;
    static void nextFrame()
    {
        base::RunLoop::main().runUntil([] { return false; }, 1.0 / 60);
    }

    ui::TouchDispatcher m_dispatcher;
};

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

Walk::Result Walk::drawerFrame(Step& step)
{
    auto drawer = m_app->drawerController;
    auto tabs = std::dynamic_pointer_cast<SDTabbarController>(m_app->tabController);
    if (!drawer || !tabs || m_app->window->rootViewController() != drawer) {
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

Walk::Result Walk::leftDrawerByPan(Step& step)
{
    auto drawer = m_app->drawerController;
    GestureEnd end(*drawer);
    Finger(m_app->window).pull({ 40, 300 }, { 280, 300 });
    bool open = waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::Left;
    const double x = drawer->centerContainerView()->frame().minX();
    step.shown = open ? base::Text::format("a rightward pull: open %.0f pt", x)
                      : base::Text::format("a rightward pull: %s drawer open at %.0f pt", sideName(drawer->openSide()), x);
    return open ? Result::Passed : Result::Failed;
}

Walk::Result Walk::leftDrawerClosed(Step& step)
{
    auto drawer = m_app->drawerController;
    GestureEnd end(*drawer);
    // A tap on the part of the centre still in sight.
    Finger(m_app->window).tap({ 280, 300 });
    bool closed = waitFor([&] { return end.heard; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "a tap on the centre closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return closed ? Result::Passed : Result::Failed;
}

Walk::Result Walk::rightDrawerByToggle(Step& step)
{
    auto drawer = m_app->drawerController;
    {
        // A leftward pull never opens the right drawer. It goes over the title bar: on the pager
        // below it would page to the next channel.
        GestureEnd end(*drawer);
        Finger(m_app->window).pull({ 280, 40 }, { 40, 40 });
        const double pulledTo = drawer->centerContainerView()->frame().minX();
        if (!waitFor([&] { return end.heard; }) || pulledTo != 0 || drawer->openSide() != DrawerSide::None) {
            step.shown = base::Text::format("a leftward pull: the centre at %.0f pt", pulledTo);
            return Result::Failed;
        }
    }
    bool settled = false;
    drawer->toggleDrawerSide(DrawerSide::Right, true, [&settled](bool) { settled = true; });
    bool open = waitFor([&] { return settled; }) && drawer->openSide() == DrawerSide::Right;
    step.shown = open ? base::Text::format("a left pull moved nothing; open %.0f pt", -drawer->centerContainerView()->frame().minX())
                      : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return open ? Result::Passed : Result::Failed;
}

Walk::Result Walk::rightDrawerClosed(Step& step)
{
    auto drawer = m_app->drawerController;
    bool settled = false;
    drawer->toggleDrawerSide(DrawerSide::Right, true, [&settled](bool) { settled = true; });
    bool closed = waitFor([&] { return settled; }) && drawer->openSide() == DrawerSide::None;
    step.shown = closed ? "the toggle closed it" : base::Text::format("%s drawer open", sideName(drawer->openSide()));
    return closed ? Result::Passed : Result::Failed;
}
