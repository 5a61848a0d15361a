#include "app/WalkParts.h"

#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <string>

namespace walkpart {

namespace {

// A plain screen with the common title bar.
class TitledScreen final : public ParentController {
public:
    explicit TitledScreen(std::string title)
        : m_title(std::move(title))
    {
    }

    void backButtonClicked() override { goback(); }

    void viewWillAppear(bool animated) override
    {
        ParentController::viewWillAppear(animated);
        if (statusView)
            statusView->setHidden(false);
    }

protected:
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        showCommonNaiviTitleAction();
        titleLabel->setText(m_title);
    }

private:
    std::string m_title;
};

// Where the finger goes down, and how far right it drags: the pan begins 10 pt on, then moves
// the screen half the drag range.
constexpr ui::Point kTouchDown { 40, 300 };
constexpr double kPanStart = 10;
constexpr double kHalfway = MLNavigationController::kDragRange / 2;

// The finger the drag-back leaves down, and the stack it drags.
struct HeldFinger {
    explicit HeldFinger(std::shared_ptr<ui::Window> window)
        : touches(std::move(window))
    {
    }
    ui::TouchDispatcher touches;
    std::weak_ptr<MLNavigationController> navigation;
    size_t depth = 0; // the stack before the step
    ui::Point at;
};

// Lifts the finger: let go beyond 50 pt, the screen slides out and is popped; the one beneath
// goes back by its back arrow too, so that the next step finds the stack as this one did.
void lift(const WalkReader& r, HeldFinger& held)
{
    held.touches.touchesEnded({ { 1, held.at } });
    auto navigation = held.navigation.lock();
    if (!navigation || held.depth == 0 || !r.waitFor([&] { return navigation->viewControllers().size() <= held.depth + 1; }))
        return;
    auto beneath = std::dynamic_pointer_cast<TitledScreen>(navigation->topViewController());
    if (!beneath || !beneath->leftItemButton)
        return;
    r.settleAfterPush();
    r.tap(*beneath->leftItemButton);
    r.waitFor([&] { return navigation->viewControllers().size() <= held.depth; });
    r.settleAfterPush();
}

}

Result dragBack(WalkReader& r, Step& step)
{
    const auto& tabs = r.app()->tabController();
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(
        tabs && !tabs->viewControllers().empty() ? tabs->viewControllers().front() : nullptr);
    if (!navigation || !r.app()->window()) {
        step.shown = "skipped: the first tab has no drag-back";
        return Result::Passed;
    }
    // Two screens, so that the picture beneath shows whatever the home screen draws: the top one
    // is dragged over a picture of the other.
    const size_t depth = navigation->viewControllers().size();
    navigation->pushViewController(std::make_shared<TitledScreen>("下面一页"), false);
    navigation->pushViewController(std::make_shared<TitledScreen>("拖动返回"), false);

    auto held = std::make_shared<HeldFinger>(r.app()->window());
    held->navigation = navigation;
    held->depth = depth;
    held->at = { kTouchDown.x + kPanStart + kHalfway, kTouchDown.y };
    held->touches.touchesBegan({ { 1, kTouchDown } });
    held->touches.touchesMoved({ { 1, { kTouchDown.x + kPanStart, kTouchDown.y } } });
    held->touches.touchesMoved({ { 1, held->at } });
    // The finger stays down for the picture; the next step lifts it.
    r.holdFinger([&r, held] { lift(r, *held); });

    const double x = navigation->view()->frame().minX();
    const bool halfway = x == kHalfway && navigation->lastScreenShotView() && navigation->viewControllers().size() == depth + 2;
    step.facts.numbers["dragged"] = x;
    step.shown = halfway ? base::Text::format("a screen dragged %.0f pt back", x)
                         : base::Text::format("the screen stands at x %.0f, not %.0f", x, kHalfway);
    return halfway ? Result::Passed : Result::Failed;
}


}
