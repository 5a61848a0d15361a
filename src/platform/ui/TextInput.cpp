#include "platform/ui/TextInput.h"

#include "platform/base/ProcessContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

struct CaretState {
    bool shown { true };
};

CaretState& caret()
{
    return base::ProcessContext::current().service<CaretState>();
}

}

bool TextInput::caretShown() { return caret().shown; }

void TextInput::setCaretShown(bool shown) { caret().shown = shown; }

namespace {

struct Reachable {
    std::shared_ptr<View> view;
    Rect frame; // in the window
};

// Whether a touch on the middle of the input's part within the window lands in it: no screen or
// panel lies over it (a screen being pushed over the one beneath covers that one's inputs).
bool touchReaches(const std::shared_ptr<View>& view, const Rect& frame, const Rect& windowBounds)
{
    auto window = view->window();
    if (!window)
        return true;
    const Rect shown = frame.intersection(windowBounds);
    auto hit = window->hitTest(window->convertPointFrom(shown.center(), nullptr));
    return hit && hit->isDescendantOf(view.get());
}

void collect(const std::shared_ptr<View>& view, const Rect& windowBounds, std::vector<Reachable>& found)
{
    if (view->isHidden() || view->alpha() <= 0.01 || !view->isUserInteractionEnabled())
        return;
    if (dynamic_cast<TextInput*>(view.get()) && view->canBecomeFirstResponder()) {
        const Rect frame = view->convertRectTo(view->bounds(), nullptr);
        if (frame.intersects(windowBounds) && touchReaches(view, frame, windowBounds))
            found.push_back({ view, frame });
    }
    for (const auto& subview : view->subviews())
        collect(subview, windowBounds, found);
}

}

std::shared_ptr<View> TextInput::nextInOrder(View& root, const View* current, bool backwards)
{
    auto window = root.window();
    const Rect windowBounds = window ? window->bounds() : root.convertRectTo(root.bounds(), nullptr);
    std::vector<Reachable> found;
    collect(root.shared_from_this(), windowBounds, found);
    if (found.empty())
        return nullptr;
    // Rows by their top to the point, so that fields side by side keep their left-to-right order.
    std::stable_sort(found.begin(), found.end(), [](const Reachable& a, const Reachable& b) {
        const double ay = std::round(a.frame.minY()), by = std::round(b.frame.minY());
        return ay != by ? ay < by : a.frame.minX() < b.frame.minX();
    });
    auto at = std::find_if(found.begin(), found.end(), [&](const Reachable& r) { return r.view.get() == current; });
    if (at == found.end())
        return backwards ? found.back().view : found.front().view;
    const size_t index = size_t(at - found.begin());
    const size_t count = found.size();
    return found[backwards ? (index + count - 1) % count : (index + 1) % count].view;
}

}
