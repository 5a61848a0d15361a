// The walk's launch: the app started, the start-up check it runs or the walk runs as a launch
// screen would, the channels synchronised or found current, and the step into the app once the
// guide is left or the launch ad's time is over.

#include "app/Walk.h"
#include "app/WalkParts.h"
#include "app/WalkTraffic.h"

#include "Model/Request/HttpUpdate.h"
#include "Shell/ADViewController.h"
#include "Shell/App/ApplicationMain.h"
#include "Shell/GuideViewController.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <optional>

namespace walkpart {

namespace {

std::string describeError(int code)
{
    return WalkTraffic::describeError(code);
}

// What the start-up check told the walk; shared with the check's callback.
struct Progress {
    std::optional<bool> checkResult; // the start-up check's flag, once it answered
    int checkError = 0; // the URL-error code of a check that failed
};

std::shared_ptr<Progress> progressOf(WalkReader& r)
{
    auto& progress = r.slot<Progress>();
    if (!progress)
        progress = std::make_shared<Progress>();
    return progress;
}

std::string rootName(const WalkReader& r)
{
    const auto& app = r.app();
    auto root = app && app->window() ? app->window()->rootViewController() : nullptr;
    if (!root)
        return "nothing";
    if (root == app->drawerController())
        return "the drawer frame";
    if (std::dynamic_pointer_cast<ADViewController>(root))
        return "the launch-ad screen";
    if (std::dynamic_pointer_cast<GuideViewController>(root))
        return "the first-run guide";
    return "another screen";
}

// A block for the start-up check's `finish` that records its answer, then runs `then`.
std::function<void(bool)> listenToCheck(WalkReader& r, std::function<void(bool)> then)
{
    std::weak_ptr<Progress> progress = progressOf(r);
    return [progress, then = std::move(then)](bool flag) {
        if (auto state = progress.lock()) {
            state->checkResult = flag;
            auto check = UpdateManager::sharedManager()->httpupdate.shared();
            state->checkError = check ? check->resultCode : 0;
        }
        if (then)
            then(flag);
    };
}

Result launch(WalkReader& r, Step& step)
{
    r.setApp(ApplicationMain::start(r.options().launchOptions));
    const auto& app = r.app();

    // A launch screen that started the start-up check waits for it already: the walk joins it
    // before any reply can arrive.
    auto manager = UpdateManager::sharedManager();
    if (manager->httpupdate)
        manager->addFinishWaiter(listenToCheck(r, {}));

    bool active = r.waitFor([] { return ui::Application::shared().applicationState() == ui::ApplicationState::Active; });
    if (active && app->adviewcontroller() && app->window() && app->window()->rootViewController() == app->adviewcontroller())
        r.marks.adShownAt = r.walkTime();
    if (active && app->guideviewcontroller() && app->window() && app->window()->rootViewController() == app->guideviewcontroller())
        r.marks.guideShownAt = r.walkTime();
    step.facts.texts["screen"] = rootName(r);
    step.shown = active ? rootName(r) : "the app did not become active";
    return active ? Result::Passed : Result::Failed;
}

Result startupCheck(WalkReader& r, Step& step)
{
    auto manager = UpdateManager::sharedManager();
    if (!manager->httpupdate) {
        // No launch screen ran the check: the walk runs it as they do, and a YES
        // synchronises the channels.
        std::weak_ptr<UpdateManager> weakManager = manager;
        manager->needUpdate(listenToCheck(r, [weakManager](bool flag) {
            if (auto owner = weakManager.lock(); owner && flag)
                owner->updateTopForumsData();
        }));
    }
    auto progress = progressOf(r);
    // Without an answer the app still goes on, as it does when the check fails.
    if (!r.waitFor([&progress] { return progress->checkResult.has_value(); })) {
        step.shown = base::Text::format("no answer within %.0f s", r.stepLimit());
        return Result::WentOn;
    }
    if (progress->checkError != 0) {
        step.facts.texts["failure"] = describeError(progress->checkError);
        step.shown = "failed: " + describeError(progress->checkError);
        return Result::WentOn;
    }
    step.facts.flags["synchronise"] = *progress->checkResult;
    step.shown = *progress->checkResult ? "the channels must be synchronised" : "the stored channels are current";
    return Result::Passed;
}

Result channels(WalkReader& r, Step& step)
{
    auto manager = UpdateManager::sharedManager();
    // Done when no synchronisation was started, or the latest one started has ended, with a
    // reply or a failure.
    const bool ended = r.waitFor([manager] { return manager->lastTopForumsOutcome().request == manager->topForumsRequestCount(); });
    const auto& outcome = manager->lastTopForumsOutcome();
    const bool synchronised = manager->topForumsRequestCount() > 0;
    const size_t count = Walk::storedChannels().size();

    std::string failure;
    if (!ended)
        failure = base::Text::format("no channel reply within %.0f s", r.stepLimit());
    else if (synchronised && outcome.error != 0)
        failure = "failed: " + describeError(outcome.error);
    else if (synchronised && !outcome.readable)
        failure = "unreadable reply";
    else if (synchronised && !outcome.stored)
        failure = "the channel reply was not stored";
    step.facts.counts["channels"] = int64_t(count);
    step.facts.flags["synchronised"] = synchronised;
    if (!failure.empty()) {
        step.facts.texts["failure"] = failure;
        // The app shows the channels it stored before, if any.
        step.shown = failure + (count > 0 ? base::Text::format("; %zu kept", count) : "; no channels");
        return count > 0 ? Result::WentOn : Result::Failed;
    }

    r.marks.channelsAt = r.walkTime();
    if (count == 0) {
        step.shown = "no channels stored";
        return Result::Failed;
    }
    if (!synchronised)
        step.shown = base::Text::format("%zu channels kept", count);
    else if (progressOf(r)->checkResult == false) {
        // The launch-ad path synchronises at every launch, whatever the check finds.
        step.facts.flags["by the launch"] = true;
        step.shown = base::Text::format("%zu channels stored by the launch", count);
    } else
        step.shown = base::Text::format("%zu channels stored", count);
    return Result::Passed;
}

Result intoTheApp(WalkReader& r, Step& step)
{
    const auto& app = r.app();
    if (!app->window()) {
        step.shown = "no window";
        return Result::Failed;
    }
    // A first launch shows the guide until the reader taps the start button of its last page
    // (swiped to first on a walk without the guide's steps); a later one hands over to the drawer
    // frame by itself after the launch-ad screen's time.
    if (auto guide = app->guideviewcontroller(); guide && app->window()->rootViewController() == guide) {
        if (guide->scrollview && !guide->guides.empty()) {
            auto& scroll = *guide->scrollview;
            r.scrollTo(scroll, { double(guide->guides.size() - 1) * scroll.frame().width(), 0 });
            r.waitFor([&guide] { return guide->button && guide->button->alpha() == 1; });
        }
        if (!guide->button || guide->button->alpha() != 1 || !guide->button->superview()) {
            step.shown = "the guide shows no start button";
            return Result::Failed;
        }
        // The guide waits on the reader from its showing to this tap, whatever the app does
        // meanwhile: the cold-start figure leaves that reading out, as it does the launch ad's time.
        if (r.marks.guideShownAt >= 0)
            r.marks.guideSeconds = r.walkTime() - r.marks.guideShownAt;
        r.tap(*guide->button);
    }
    bool entered = r.waitFor([&app] { return app->drawerController() && app->window()->rootViewController() == app->drawerController(); });
    // The launch-ad screen stands for its fixed time from its showing to the hand-over, whatever
    // the app does meanwhile (the start-up check and the channels are answered in that time): the
    // cold-start figure leaves that time out, as it leaves out the pictures' drawing.
    if (entered && r.marks.adShownAt >= 0)
        r.marks.launchAdSeconds = r.walkTime() - r.marks.adShownAt;
    step.facts.texts["screen"] = rootName(r);
    step.shown = entered ? rootName(r) : "still " + rootName(r);
    return entered ? Result::Passed : Result::Failed;
}

}

const WalkPart& launchPart()
{
    static const WalkPart part {
        .name = "launch",
        .description = "the launch, the start-up check, the channel synchronisation",
        .steps = {
            { "launch", launch },
            { "start-up check", startupCheck },
            { "channels", channels },
        },
    };
    return part;
}

const WalkPart& enterPart()
{
    static const WalkPart part {
        .name = "into the app",
        .description = "the guide left or the launch ad's time over, into the drawer frame",
        .steps = { { "into the app", intoTheApp } },
    };
    return part;
}

}
