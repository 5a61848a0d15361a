// The walk's steps on the launch screens: the four pages of the first-run guide on a first run,
// the launch advertisement on a later one.

#include "app/Walk.h"

#include "Model/Entity/FlashUnit.h"
#include "Shell/ADViewController.h"
#include "Shell/GuideViewController.h"
#include "Shell/UpdateManager.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

void Walk::addLaunchScreenSteps(std::vector<std::pair<const char*, Action>>& steps) const
{
    auto root = m_app && m_app->window ? m_app->window->rootViewController() : nullptr;
    if (root && root == m_app->guideviewcontroller) {
        // Before the reader leaves the guide, into the app.
        auto at = std::find_if(steps.begin(), steps.end(), [](const auto& step) { return step.second == &Walk::intoTheApp; });
        steps.insert(at, { { "guide page 1", &Walk::guidePage }, { "guide page 2", &Walk::guidePage },
                             { "guide page 3", &Walk::guidePage }, { "guide page 4", &Walk::guidePage } });
    } else if (root && root == m_app->adviewcontroller) {
        // Right after the start-up check, while the advertisement it brings is on screen.
        auto check = std::find_if(steps.begin(), steps.end(), [](const auto& step) { return step.second == &Walk::startupCheck; });
        if (check != steps.end())
            steps.insert(check + 1, { "launch ad", &Walk::launchAd });
    }
}

Walk::Result Walk::guidePage(Step& step)
{
    auto guide = m_app->guideviewcontroller;
    if (!guide || m_app->window->rootViewController() != guide || !guide->scrollview) {
        step.shown = "the guide is not shown";
        return Result::Failed;
    }
    // "guide page N": the reader swipes to page N; the scroll view settles there and tells its
    // delegate, as after a swipe.
    const int page = step.name.back() - '1';
    auto& scroll = *guide->scrollview;
    scroll.setContentOffset({ page * scroll.frame().width(), 0 });
    guide->scrollViewDidEndDecelerating(scroll);
    const bool button = guide->button && guide->button->alpha() == 1;
    step.shown = base::Text::format("page %d of %d, %s", guide->pageCtrl->currentPage() + 1, guide->pageCtrl->numberOfPages(),
        button ? "the start button" : "the page dots");
    return guide->pageCtrl->currentPage() == page ? Result::Passed : Result::Failed;
}

Walk::Result Walk::launchAd(Step& step)
{
    auto screen = m_app->adviewcontroller;
    auto manager = UpdateManager::sharedManager();
    if (!manager->flashUnit) {
        step.shown = "no advertisement for this screen";
        return Result::Passed;
    }
    auto picture = screen ? screen->adImgview() : nullptr;
    const bool shown = picture && waitFor([&] { return picture->image() != nullptr || m_app->window->rootViewController() != screen; });
    if (!shown || !picture->image()) {
        step.shown = "the advertisement did not come: " + manager->flashUnit->img;
        return Result::WentOn;
    }
    step.shown = "the advertisement " + manager->flashUnit->img.substr(manager->flashUnit->img.rfind('/') + 1);
    return Result::Passed;
}
