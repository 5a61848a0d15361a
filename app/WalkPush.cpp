// The walk's steps for an address the app is opened with and a push message that arrives while
// the app is in use: each is delivered as the platform delivers it, and the walk waits for the
// screen it opens.

#include "app/WalkParts.h"

#include "Account/LoginViewController.h"
#include "Account/RegistrationViewController.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "Special/SpecialViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace walkpart {

namespace {

// Null covers a missing tab controller as well as a selected tab that holds something other than a
// navigation controller, so callers need one test for both.
std::shared_ptr<ui::NavigationController> selectedStack(const AppDelegate& app)
{
    return app.tabController() ? std::dynamic_pointer_cast<ui::NavigationController>(app.tabController()->selectedViewController()) : nullptr;
}

// What the top of the selected tab shows, in the walk's words; its kind ("opened") and id go to
// `facts`.
std::string describeTop(const AppDelegate& app, WalkFacts& facts)
{
    auto stack = selectedStack(app);
    auto top = stack ? stack->topViewController() : nullptr;
    // Writes the kind, and the id when there is one, to the facts and hands the text back, so that
    // each case below is one return. For an article with id 123 the facts get opened = article and
    // id = 123, and the text is "the article 123". An empty id leaves the "id" entry untouched.
    const auto opened = [&facts](const char* kind, const std::string& id, std::string text) {
        facts.texts["opened"] = kind;
        if (!id.empty())
            facts.texts["id"] = id;
        return text;
    };
    // Comes before the casts because the root of a stack counts as the home whatever its class. A
    // missing or empty stack has no top and reads as the home too. The size is asked for only when
    // there is a top, so the stack is never null there.
    if (!top || stack->viewControllers().size() == 1)
        return opened("home", {}, "the home screen");
    // The first cast that succeeds names the screen, so a class derived from another one tested
    // here must be tried before its base.
    if (auto article = std::dynamic_pointer_cast<NewsDetailViewController>(top))
        return opened("article", article->inputs.strId, "the article " + article->inputs.strId);
    if (auto topic = std::dynamic_pointer_cast<SpecialViewController>(top)) {
        // A topic without its newsunit is still reported as a topic, with no id among the facts.
        const std::string id = topic->newsunit ? topic->newsunit->funcstr : std::string();
        return opened("topic", id, "the special topic " + id);
    }
    if (auto list = std::dynamic_pointer_cast<HomeTableViewController>(top)) {
        if (!list->topForumunit)
            return opened("channel", {}, "a channel");
        return opened("channel", list->topForumunit->cid, "the channel " + list->topForumunit->cid + " \"" + list->topForumunit->typeName + "\"");
    }
    if (auto page = std::dynamic_pointer_cast<CustomWebViewController>(top))
        return opened("web page", page->showUrl, "the web page " + page->showUrl);
    if (std::dynamic_pointer_cast<RegistrationViewController>(top))
        return opened("registration", {}, "the registration screen");
    if (std::dynamic_pointer_cast<LoginViewController>(top))
        return opened("login", {}, "the login screen");
    return opened("other", {}, "another screen");
}

}

Result openUrl(WalkReader& r, Step& step)
{
    // The wait below watches this stack only, while describeTop looks up the selected tab afresh.
    // A route that changes tabs is therefore described rightly, though its wait may last until the
    // timer.
    auto stack = selectedStack(*r.app());
    if (!stack) {
        step.shown = "no navigation stack";
        return Result::Failed;
    }
    const bool handled = r.app()->application_openURL_sourceApplication_annotation(
        ui::Application::shared(), r.options().openUrl, "com.example.browser", "");
    // The route runs after a short wait; the screen is pushed at once then.
    const auto before = stack->topViewController();
    // Shared with the timer's closure, since the timer may fire after this function returned if
    // the wait reaches the step limit first.
    auto over = std::make_shared<bool>(false);
    // Fires 0.2 s after the route's longest expected wait, so an address that opens nothing ends
    // the wait here instead of using up the whole step limit.
    base::RunLoop::main().after(AppDelegate::kOpenUrlDelayWhileLaunching + 0.2, [over] { *over = true; });
    r.waitFor([&] { return stack->topViewController() != before || *over; });
    r.settleAfterPush();
    // The result rests on the handler's answer alone; which screen came up is told in the text and
    // the facts.
    step.shown = (handled ? "" : "not handled, ") + describeTop(*r.app(), step.facts);
    return handled ? Result::Passed : Result::Failed;
}

// Reads the payload without testing it, which holds because addDeliverySteps adds this step only
// when the options carry one. It passes with or without an alert, and the facts tell which it was.
Result pushAlert(WalkReader& r, Step& step)
{
    r.app()->application_didReceiveRemoteNotification(ui::Application::shared(), *r.options().pushPayload);
    // Read right after the delivery with no wait between, so only an alert put up within that
    // call, or one already showing, is seen.
    const auto& alerts = ui::Application::shared().visibleAlerts();
    if (alerts.empty()) {
        step.shown = "no alert: " + describeTop(*r.app(), step.facts);
        return Result::Passed;
    }
    step.facts.texts["alert"] = alerts.back()->title();
    step.shown = "the alert \"" + alerts.back()->title() + "\"";
    return Result::Passed;
}

// Delivers nothing itself: it answers the alert that pushAlert left on the screen, so it has to
// run after that step.
Result pushOpened(WalkReader& r, Step& step)
{
    const auto& alerts = ui::Application::shared().visibleAlerts();
    if (!alerts.empty()) {
        // The reader taps the alert's "查看" button.
        auto alert = alerts.back();
        // The button tapped below is the one at index 1, so there must be at least two.
        if (alert->numberOfButtons() < 2) {
            step.shown = "the alert has no button to open the message";
            return Result::Failed;
        }
        // The stack and its top are taken before the tap, because the tap may push at once and the
        // change would then go unnoticed.
        auto stack = selectedStack(*r.app());
        const auto before = stack ? stack->topViewController() : nullptr;
        // The tap aims at the middle of the button, so the layout must be up to date first.
        r.app()->window()->layoutIfNeeded();
        r.tap(*alert->buttons()[1]);
        if (alert->isVisible()) {
            step.shown = "the tap on \"" + alert->buttonTitleAtIndex(1) + "\" left the alert up";
            return Result::Failed;
        }
        // Without a stack there is nothing to watch and the wait ends at once. Running into the
        // step limit does not fail the step; the text then describes whatever is on top.
        r.waitFor([&] { return !stack || stack->topViewController() != before; });
        r.settleAfterPush();
        step.shown = describeTop(*r.app(), step.facts);
        return Result::Passed;
    }
    // A message the inbox already held (a run on the same home) is stored, not offered.
    step.shown = "no alert to answer: " + describeTop(*r.app(), step.facts);
    return Result::Passed;
}

void addDeliverySteps(const WalkOptions& options, std::vector<WalkPart::Step>& steps)
{
    // Found by name, so renaming that step would silently drop the deliveries. A walk without it
    // is left as it is.
    auto at = std::find_if(steps.begin(), steps.end(), [](const auto& step) { return step.name == "into the app"; });
    if (at == steps.end())
        return;
    std::vector<WalkPart::Step> added;
    if (!options.openUrl.empty())
        added.push_back({ "open url", openUrl });
    if (options.pushPayload) {
        added.push_back({ "push alert", pushAlert });
        added.push_back({ "push opened", pushOpened });
    }
    // One insertion keeps the order and uses the iterator before it becomes invalid. With both
    // options the walk runs "into the app", "open url", "push alert", "push opened".
    steps.insert(at + 1, added.begin(), added.end());
}

const WalkPart& pushPart()
{
    // Every walk that goes into the app delivers the options' address and push notification.
    static const WalkPart part { .name = "push", .description = "the launch walk and into the app, for --open-url and --push" };
    return part;
}
}
