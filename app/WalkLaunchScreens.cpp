// The walk's steps on the launch screens: the four pages of the first-run guide on a first run,
// the launch advertisement on a later one.

#include "app/WalkParts.h"

#include "Model/Entity/FlashUnit.h"
#include "Shell/ADViewController.h"
#include "Shell/GuideRules.h"
#include "Shell/GuideViewController.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace walkpart {

namespace {

Result guidePage(WalkReader& r, Step& step)
{
    auto guide = r.app()->guideviewcontroller();
    if (!guide || r.app()->window()->rootViewController() != guide || !guide->scrollview) {
        step.shown = "the guide is not shown";
        return Result::Failed;
    }
    // "guide page N": the reader swipes the pictures to page N; the guide opens on page 1, which
    // the first step only looks at. On the last page the start button fades in over the dots.
    const int page = step.name.back() - '1';
    auto& scroll = *guide->scrollview;
    const bool paged = r.scrollTo(scroll, { page * scroll.frame().width(), 0 });
    if (r.app()->window()->rootViewController() != guide) {
        step.shown = "the swipe left the guide";
        return Result::Failed;
    }
    if (!paged) {
        step.shown = base::Text::format("the swipe stopped on page %d", guide->pageCtrl->currentPage() + 1);
        return Result::Failed;
    }
    if (GuideRules::isLastPage(page, guide->guides.size()))
        r.waitFor([&guide] { return guide->button && guide->button->alpha() == 1; });
    const bool button = guide->button && guide->button->alpha() == 1;
    step.facts.counts["page"] = guide->pageCtrl->currentPage() + 1;
    step.facts.counts["pages"] = guide->pageCtrl->numberOfPages();
    step.facts.flags["start button"] = button;
    step.shown = base::Text::format("page %d of %d, %s", guide->pageCtrl->currentPage() + 1, guide->pageCtrl->numberOfPages(),
        button ? "the start button" : "the page dots");
    return guide->pageCtrl->currentPage() == page ? Result::Passed : Result::Failed;
}

Result launchAd(WalkReader& r, Step& step)
{
    auto screen = r.app()->adviewcontroller();
    auto manager = UpdateManager::sharedManager();
    if (!manager->flashUnit) {
        step.shown = "no advertisement for this screen";
        return Result::Passed;
    }
    auto picture = screen ? screen->adImgview() : nullptr;
    const bool shown = picture && r.waitFor([&] { return picture->image() != nullptr || r.app()->window()->rootViewController() != screen; });
    if (!shown || !picture->image()) {
        step.shown = "the advertisement did not come: " + manager->flashUnit->img;
        return Result::WentOn;
    }
    step.facts.texts["advertisement"] = manager->flashUnit->img.substr(manager->flashUnit->img.rfind('/') + 1);
    step.shown = "the advertisement " + step.facts.texts["advertisement"];
    return Result::Passed;
}

}

void addLaunchScreenSteps(const WalkReader& r, std::vector<WalkPart::Step>& steps)
{
    auto root = r.app() && r.app()->window() ? r.app()->window()->rootViewController() : nullptr;
    if (root && root == r.app()->guideviewcontroller()) {
        // Before the reader leaves the guide, into the app.
        auto at = std::find_if(steps.begin(), steps.end(), [](const auto& step) { return step.name == "into the app"; });
        steps.insert(at, { { "guide page 1", guidePage }, { "guide page 2", guidePage },
                             { "guide page 3", guidePage }, { "guide page 4", guidePage } });
    } else if (root && root == r.app()->adviewcontroller()) {
        // Right after the start-up check, while the advertisement it brings is on screen.
        auto check = std::find_if(steps.begin(), steps.end(), [](const auto& step) { return step.name == "start-up check"; });
        if (check != steps.end())
            steps.insert(check + 1, { "launch ad", launchAd });
    }
}

}
