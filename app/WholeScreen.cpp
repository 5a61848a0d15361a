#include "app/WholeScreen.h"

#include "News/Detail/ToolBar.h"
#include "Views/ColorLabel.h"
#include "Views/NavBar.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/gfx/TextPrefix.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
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
#include <functional>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <unordered_map>

namespace wholescreen {

namespace {

// Half-points of rounding and hairline borders are not a fault.
constexpr double kTolerance = 1.0;
// A rectangle that holds every view.
const ui::Rect kEverywhere { -1e9, -1e9, 2e9, 2e9 };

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
// over what shows: it does not hold room a label could take.
bool drawsNothing(const ui::View& view)
{
    auto* button = dynamic_cast<const ui::Button*>(&view);
    return button && button->currentTitle().empty() && !button->currentImage() && !button->currentBackgroundImage()
        && button->backgroundColor().alpha == 0 && button->layer().borderWidth() == 0;
}

// What a reader must be able to see, or touch, whole: controls (touch areas among them),
// pictures, bars, text views and scroll views.
bool mustBeWhole(const ui::View& view)
{
    if (auto* picture = dynamic_cast<const ui::ImageView*>(&view))
        return picture->image() != nullptr;
    return dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::SearchBar*>(&view)
        || dynamic_cast<const ui::TextView*>(&view) || dynamic_cast<const ui::NavigationBar*>(&view)
        || dynamic_cast<const ui::TabBar*>(&view) || dynamic_cast<const NavBar*>(&view)
        || dynamic_cast<const ToolBar*>(&view) || dynamic_cast<const ui::ScrollView*>(&view);
}

// The part of a view a reader sees: a slider's touch area reaches above and below the track and
// thumb it draws; a button without a background or border shows only its picture and title, the
// rest of it is a touch area around them.
ui::Rect shownPart(const ui::View& view)
{
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (drawsNothing(view) || button->currentBackgroundImage() || button->backgroundColor().alpha > 0
            || button->layer().borderWidth() > 0)
            return view.bounds();
        ui::Rect drawn;
        for (const ui::View* part : { static_cast<const ui::View*>(button->imageView().get()), static_cast<const ui::View*>(button->titleLabel().get()) }) {
            if (part && !part->isHidden() && !part->frame().isEmpty())
                drawn = drawn.isEmpty() ? part->frame() : drawn.unionWith(part->frame());
        }
        return drawn.isEmpty() ? view.bounds() : drawn;
    }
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

// --- Cut texts ---

// Labels drawn by the platform's own label drawing (a subclass that draws its text itself, as a
// shrinking or an indenting one, is not measured here).
bool drawnAsLabel(const ui::View& view)
{
    return typeid(view) == typeid(ui::Label) || typeid(view) == typeid(ColorLabel);
}

ui::AttributedString textOf(const ui::Label& label)
{
    if (label.attributedText())
        return *label.attributedText();
    ui::TextAttributes attributes;
    attributes.font = label.font();
    return ui::AttributedString(label.text(), attributes);
}

// The bottoms of the text's first lines wrapped within `width`: all of them, or at least
// `wanted` + 1 when it has more. A long text is laid out only as far as that (TextPrefix).
std::vector<double> lineBottoms(const ui::AttributedString& text, double width, int wanted)
{
    auto& measurer = ui::TextMeasurer::current();
    const double fontSize = ui::TextPrefix::smallestFont(text).size;
    std::vector<double> bottoms;
    ui::TextPrefix::layOutShown(ui::TextPrefix::firstBound(wanted + 1, width, fontSize), [&](size_t units) {
        const bool whole = units >= text.length();
        bottoms.clear();
        for (const auto& line : measurer.linesOfAttributedString(whole ? text : text.prefix(units), width))
            bottoms.push_back(line.bottom);
        return whole || bottoms.size() >= size_t(wanted) + 2;
    });
    return bottoms;
}

// The lines a label shows of those, as its drawing takes them: at most its number of lines (0:
// any), those that end within its height, and always the first.
size_t linesShown(const std::vector<double>& bottoms, int numberOfLines, double height)
{
    size_t count = 0;
    for (double bottom : bottoms) {
        if (numberOfLines > 0 && count >= size_t(numberOfLines))
            break;
        if (count > 0 && bottom > height + 0.01)
            break;
        ++count;
    }
    return count;
}

// The room a label's text may take in its superview's coordinates. A button's title has the
// button's content beside its picture: the title's own insets are margins inside the button, not
// a size it was given. Another label has its row: from its frame towards the side its text
// grows, up to its nearest sibling on that side or its superview's edge, keeping there the
// margin it keeps on the other side; a centred one grows alike both ways, keeping the smaller of
// its two margins.
ui::Rect roomOf(const ui::Label& label)
{
    const ui::Rect frame = label.frame();
    const auto parent = label.superview();
    if (!parent)
        return frame;
    if (auto* button = dynamic_cast<const ui::Button*>(parent.get()); button && button->titleLabel().get() == &label) {
        ui::Rect content = button->bounds().inset(button->contentEdgeInsets());
        const auto& picture = button->imageView();
        const double pictureWidth = picture && !picture->isHidden() && picture->image() ? picture->frame().width() : 0;
        return { content.minX(), content.minY(), std::max(content.width() - pictureWidth, frame.width()), content.height() };
    }
    ui::Rect area = parent->bounds();
    if (auto* scroll = dynamic_cast<const ui::ScrollView*>(parent.get()))
        area = scrollableContent(*scroll);
    double left = std::min(area.minX(), frame.minX());
    double right = std::max(area.maxX(), frame.maxX());
    for (const auto& sibling : parent->subviews()) {
        if (sibling.get() == &label || sibling->isHidden() || sibling->alpha() <= 0.01 || drawsNothing(*sibling))
            continue;
        const ui::Rect other = sibling->frame();
        // A backdrop the label lies on, or a view beside its row, leaves the row as it is.
        if (other.isEmpty() || other.containsRect(frame) || other.minY() >= frame.maxY() - kTolerance
            || other.maxY() <= frame.minY() + kTolerance)
            continue;
        if (other.minX() >= frame.maxX() - kTolerance)
            right = std::min(right, other.minX());
        else if (other.maxX() <= frame.minX() + kTolerance)
            left = std::max(left, other.maxX());
    }
    const double leftMargin = std::max(0.0, frame.minX() - left);
    const double rightMargin = std::max(0.0, right - frame.maxX());
    double from = frame.minX();
    double to = frame.maxX();
    switch (label.textAlignment()) {
    case ui::TextAlignment::Right:
        from = std::min(from, left + rightMargin);
        break;
    case ui::TextAlignment::Center: {
        // A centred text stays centred: as far each way as the nearer side allows.
        const double half = std::min(frame.midX() - left, right - frame.midX()) - std::min(leftMargin, rightMargin);
        from = std::min(from, frame.midX() - half);
        to = std::max(to, frame.midX() + half);
        break;
    }
    default:
        to = std::max(to, right - leftMargin);
        break;
    }
    return { from, frame.minY(), to - from, frame.height() };
}

// A label whose text is cut though it need not be: its text would show whole at the width of its
// room (roomOf), in the lines it is given (its number of lines, or as many as its height holds)
// or in the lines its own height holds. A text cut to the lines and width it was designed with is
// not a fault: a long headline in a fixed-size row.
std::optional<ui::Size> needlesslyCut(const ui::Label& label)
{
    const ui::AttributedString text = textOf(label);
    const ui::Rect bounds = label.bounds();
    if (text.length() == 0 || bounds.isEmpty())
        return std::nullopt;
    const int lines = label.numberOfLines();
    const double lineHeight = ui::TextMeasurer::current().lineHeight(ui::TextPrefix::smallestFont(text));
    const int heldByHeight = std::max(1, int(std::floor((bounds.height() + 0.01) / lineHeight)));
    const int most = lines > 0 ? std::min(lines, heldByHeight) : heldByHeight;
    const auto bottoms = lineBottoms(text, bounds.width(), most);
    if (linesShown(bottoms, lines, bounds.height()) >= bottoms.size())
        return std::nullopt;
    const ui::Rect room = roomOf(label);
    const int held = std::max(heldByHeight, lines);
    const auto wider = lineBottoms(text, room.width(), held);
    // Whole in the lines it is given, or in those its height holds, at its room's width.
    const bool given = (lines == 0 || wider.size() <= size_t(lines)) && (wider.size() <= 1 || wider.back() <= bounds.height() + 0.01);
    const bool heldWhole = wider.size() <= size_t(heldByHeight) && wider.back() <= bounds.height() + 0.01;
    if (given || heldWhole)
        return ui::Size { room.width(), std::max(room.height(), wider.back()) };
    return std::nullopt;
}

std::string quoted(const std::string& text)
{
    constexpr size_t kShown = 24;
    if (base::Text::length(text) <= kShown)
        return "\"" + text + "\"";
    return "\"" + base::Text::cut(text, kShown) + "…\"";
}

bool holds(const ui::View& outer, const ui::View& inner)
{
    for (auto up = inner.superview(); up; up = up->superview()) {
        if (up.get() == &outer)
            return true;
    }
    return false;
}

bool isBar(const ui::View& view)
{
    return dynamic_cast<const ui::NavigationBar*>(&view) || dynamic_cast<const ui::TabBar*>(&view)
        || dynamic_cast<const NavBar*>(&view) || dynamic_cast<const ToolBar*>(&view);
}

// A bar that stands in the window (not in a scroll view's content), in window coordinates, with
// its place in the drawing order: what is drawn after it lies over it.
struct Bar {
    const ui::View* view;
    ui::Rect frame;
    int order;
};

struct Walker {
    const std::set<const ui::View*>& hidden;
    // The shown screens' views lifted over the keyboard, each with its rise.
    std::unordered_map<const ui::View*, double> lifted {};
    std::vector<Bar> bars {};
    std::vector<std::string> found {};
    std::unordered_map<const ui::View*, int> orders {}; // of the views outside scroll views

    bool skips(const ui::View& view) const { return view.isHidden() || view.alpha() <= 0.01 || hidden.count(&view); }

    // The bars of the window's screens, in the order they are drawn.
    void findBars(const ui::View& view, const ui::View& window)
    {
        if (skips(view))
            return;
        const int order = int(orders.size());
        orders.emplace(&view, order);
        if (isBar(view))
            bars.push_back({ &view, view.convertRectTo(view.bounds(), &window), order });
        if (dynamic_cast<const ui::ScrollView*>(&view))
            return;
        for (const auto& subview : view.subviews())
            findBars(*subview, window);
    }

    // The bar drawn over part of `frame` (in window coordinates) of a view drawn `at`, if any.
    const Bar* barOver(const ui::View& view, ui::Rect frame, int at) const
    {
        for (const auto& bar : bars) {
            if (bar.order <= at || bar.view == &view)
                continue;
            const ui::Rect overlap = frame.intersection(bar.frame);
            if (overlap.width() > kTolerance && overlap.height() > kTolerance && !holds(view, *bar.view))
                return &bar;
        }
        return nullptr;
    }

    // "in ui::Button in ui::View" up to `space`.
    static std::string where(const ui::View& view, const ui::View& space)
    {
        std::string text;
        for (auto up = view.superview(); up && up.get() != &space; up = up->superview())
            text += " in " + kindOf(*up);
        return text;
    }

    // What lies wholly within a scroll view's height above its content or below it, in one that
    // bounces, shows while the reader pulls the content down or up: a pull-to-refresh header.
    static bool inPullArea(ui::Rect frame, const ui::View& space, ui::Rect reach)
    {
        auto* scroll = dynamic_cast<const ui::ScrollView*>(&space);
        if (!scroll || !scroll->bounces() || !scroll->isScrollEnabled())
            return false;
        const double height = scroll->bounds().height();
        const ui::Rect above { reach.minX(), reach.minY() - height, reach.width(), height };
        const ui::Rect below { reach.minX(), reach.maxY(), reach.width(), height };
        return within(frame, above) || within(frame, below);
    }

    // `space` is the view whose coordinates `reach` is in: the window or the nearest scroll view.
    // `reach` is what shows of it: the window, or a scroll view's content, cut by every view
    // between that clips what it holds.
    //
    // `held` is where the views between `space` and this one take touches: a touch reaches a view
    // only within the bounds of each view above it, so that is all of a touch area a reader can
    // use.
    void check(const ui::View& view, const ui::View& space, ui::Rect reach, ui::Rect held)
    {
        if (skips(view))
            return;
        // What a screen lifted over the keyboard carries above the window comes back as the
        // editing ends and the screen drops.
        if (const auto rise = lifted.find(&view); rise != lifted.end())
            reach = { reach.minX(), reach.minY() - rise->second, reach.width(), reach.height() + rise->second };
        ui::Rect frame = view.convertRectTo(shownPart(view), &space);
        if (drawsNothing(view))
            frame = frame.intersection(held);
        if (inPullArea(frame, space, reach))
            return;
        if (!frame.isEmpty() && mustBeWhole(view) && !within(frame, reach)) {
            found.push_back(kindOf(view) + " (" + describe(frame) + ")" + where(view, space) + " runs past " + describe(reach));
            return;
        }
        // Outside scroll views, a bar drawn after a control covers the part of it beneath (a
        // scroll view's content scrolls out from under it).
        const bool coverable = !frame.isEmpty() && mustBeWhole(view) && !isBar(view) && !dynamic_cast<const ui::ScrollView*>(&view)
            && orders.count(&view);
        if (const Bar* bar = coverable ? barOver(view, frame, orders.at(&view)) : nullptr) {
            found.push_back(kindOf(view) + " (" + describe(frame) + ")" + where(view, space) + " runs under " + kindOf(*bar->view) + " ("
                + describe(bar->frame) + ")");
            return;
        }
        if (auto* label = dynamic_cast<const ui::Label*>(&view); label && drawnAsLabel(view)) {
            if (const auto room = needlesslyCut(*label)) {
                found.push_back(kindOf(view) + " " + quoted(label->attributedText() ? label->attributedText()->string() : label->text())
                    + " (" + describe(frame) + ")" + where(view, space) + " cuts its text, which "
                    + base::Text::format("%gx%g", room->width, room->height) + " would hold");
            }
        }
        if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) {
            const ui::Rect content = scrollableContent(*scroll);
            for (const auto& subview : view.subviews())
                check(*subview, view, content, kEverywhere);
            return;
        }
        const ui::Rect bounds = view.convertRectTo(view.bounds(), &space);
        if (view.clipsToBounds() && !frame.isEmpty())
            reach = reach.intersection(bounds);
        held = held.intersection(bounds);
        for (const auto& subview : view.subviews())
            check(*subview, space, reach, held);
    }
};

}

namespace {

// While the keyboard is up over the window, the views of the shown screens that stand above the
// top of what holds them: moved up, so that the text being edited shows above the keyboard.
std::unordered_map<const ui::View*, double> liftedScreens(const ui::Window& window)
{
    std::unordered_map<const ui::View*, double> lifted;
    const auto& root = window.rootViewController();
    if (!root || ui::Keyboard::frameIn(window).isEmpty())
        return lifted;
    std::set<const ui::ViewController*> shown;
    markShown(root, shown);
    std::set<const ui::ViewController*> seen;
    std::function<void(const std::shared_ptr<ui::ViewController>&)> visit = [&](const std::shared_ptr<ui::ViewController>& controller) {
        if (!controller || !seen.insert(controller.get()).second)
            return;
        if (controller->isViewLoaded() && shown.count(controller.get())) {
            const auto& view = controller->view();
            const auto holder = view->superview();
            if (const double rise = holder ? holder->bounds().minY() - view->frame().minY() : 0; rise > 0)
                lifted.emplace(view.get(), rise);
        }
        for (const auto& child : controller->childViewControllers())
            visit(child);
        visit(controller->presentedViewController());
    };
    visit(root);
    return lifted;
}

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
    Walker walker { hidden, liftedScreens(window) };
    for (const auto& subview : window.subviews())
        walker.findBars(*subview, window);
    for (const auto& subview : window.subviews())
        walker.check(*subview, window, window.bounds(), kEverywhere);
    return walker.found;
}

}
