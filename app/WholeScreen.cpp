#include "app/WholeScreen.h"

#include "News/Detail/ToolBar.h"
#include "Views/NavBar.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace wholescreen {

namespace {

// Half-points of rounding and hairline borders are not a fault.
constexpr double kTolerance = 1.0;

// The screens a reader sees: the top of each container, a drawer's open side (or its centre), and
// what is presented over them; a covering presentation hides what presents it.
void markShown(const std::shared_ptr<ui::ViewController>& controller, std::set<const ui::ViewController*>& shown)
{
    if (!controller)
        return;
    auto presented = controller->presentedViewController();
    if (presented && presented->coversPresenter()) {
        markShown(presented, shown);
        return;
    }
    shown.insert(controller.get());
    if (presented)
        markShown(presented, shown);
    if (auto* drawer = dynamic_cast<ui::DrawerController*>(controller.get())) {
        // An open side lies beside the centre, which stands partly outside the window.
        markShown(drawer->openSide() == ui::DrawerSide::Left ? drawer->leftDrawerViewController()
                : drawer->openSide() == ui::DrawerSide::Right ? drawer->rightDrawerViewController()
                                                               : drawer->centerViewController(),
            shown);
    } else if (auto* tabs = dynamic_cast<ui::TabBarController*>(controller.get())) {
        markShown(tabs->selectedViewController(), shown);
    } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller.get())) {
        markShown(navigation->topViewController(), shown);
    } else {
        for (const auto& child : controller->childViewControllers())
            markShown(child, shown);
    }
}

// The root views of every controller reachable from the window's root that is not shown.
void collectHidden(const std::shared_ptr<ui::ViewController>& controller, const std::set<const ui::ViewController*>& shown,
    std::set<const ui::View*>& hidden, std::set<const ui::ViewController*>& seen)
{
    if (!controller || !seen.insert(controller.get()).second)
        return;
    if (controller->isViewLoaded() && !shown.count(controller.get()))
        hidden.insert(controller->view().get());
    for (const auto& child : controller->childViewControllers())
        collectHidden(child, shown, hidden, seen);
    collectHidden(controller->presentedViewController(), shown, hidden, seen);
}

std::string kindOf(const ui::View& view)
{
    const char* mangled = typeid(view).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::string describe(ui::Rect r)
{
    return base::Text::format("%g,%g %gx%g", r.minX(), r.minY(), r.width(), r.height());
}

// A button that draws nothing (no title, no picture, no colour, no border) is a touch area laid
// over what shows, not something a reader sees.
bool drawsNothing(const ui::View& view)
{
    auto* button = dynamic_cast<const ui::Button*>(&view);
    return button && button->currentTitle().empty() && !button->currentImage() && !button->currentBackgroundImage()
        && button->backgroundColor().alpha == 0 && button->layer().borderWidth() == 0;
}

// What a reader must be able to see whole.
bool mustBeWhole(const ui::View& view)
{
    if (drawsNothing(view))
        return false;
    return dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::SearchBar*>(&view)
        || dynamic_cast<const ui::TextView*>(&view) || dynamic_cast<const ui::NavigationBar*>(&view)
        || dynamic_cast<const ui::TabBar*>(&view) || dynamic_cast<const NavBar*>(&view)
        || dynamic_cast<const ToolBar*>(&view) || dynamic_cast<const ui::ScrollView*>(&view);
}

// The part of a view a reader sees: a slider's touch area reaches above and below the track and
// thumb it draws.
ui::Rect shownPart(const ui::View& view)
{
    auto* slider = dynamic_cast<const ui::Slider*>(&view);
    if (!slider)
        return view.bounds();
    const ui::Rect thumb = slider->thumbRect();
    const ui::Rect bounds = view.bounds();
    return { bounds.minX(), thumb.minY(), bounds.width(), thumb.height() };
}

bool within(ui::Rect inner, ui::Rect outer)
{
    return inner.minX() >= outer.minX() - kTolerance && inner.maxX() <= outer.maxX() + kTolerance
        && inner.minY() >= outer.minY() - kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}

// The part of a scroll view's content that scrolling can bring into it, in its own coordinates.
ui::Rect scrollableContent(const ui::ScrollView& scroll)
{
    const ui::EdgeInsets insets = scroll.contentInset();
    const ui::Size size = scroll.bounds().size;
    if (!scroll.isScrollEnabled())
        return scroll.bounds();
    const double width = std::max(scroll.contentSize().width + insets.left + insets.right, size.width);
    const double height = std::max(scroll.contentSize().height + insets.top + insets.bottom, size.height);
    return { -insets.left, -insets.top, width, height };
}

struct Walker {
    const std::set<const ui::View*>& hidden;
    std::vector<std::string> found;

    // `space` is the view whose coordinates `reach` is in: the window or the nearest scroll view.
    void check(const ui::View& view, const ui::View& space, ui::Rect reach)
    {
        if (view.isHidden() || view.alpha() <= 0.01 || hidden.count(&view))
            return;
        const ui::Rect frame = view.convertRectTo(shownPart(view), &space);
        if (!frame.isEmpty() && mustBeWhole(view) && !within(frame, reach)) {
            std::string where;
            for (auto up = view.superview(); up && up.get() != &space; up = up->superview())
                where += " in " + kindOf(*up);
            found.push_back(kindOf(view) + " (" + describe(frame) + ")" + where + " runs past " + describe(reach));
            return;
        }
        if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) {
            const ui::Rect content = scrollableContent(*scroll);
            for (const auto& subview : view.subviews())
                check(*subview, view, content);
            return;
        }
        for (const auto& subview : view.subviews())
            check(*subview, space, reach);
    }
};

}

std::set<const ui::View*> screensBeneath(const ui::Window& window)
{
    std::set<const ui::ViewController*> shown;
    std::set<const ui::View*> hidden;
    if (const auto& root = window.rootViewController()) {
        markShown(root, shown);
        std::set<const ui::ViewController*> seen;
        collectHidden(root, shown, hidden, seen);
    }
    return hidden;
}

std::vector<std::string> faults(const ui::Window& window)
{
    const auto hidden = screensBeneath(window);
    Walker walker { hidden, {} };
    for (const auto& subview : window.subviews())
        walker.check(*subview, window, window.bounds());
    return walker.found;
}

}
