#include "app/Walk.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/RequestParams.h"
#include "Shell/ADViewController.h"
#include "Shell/ApplicationMain.h"
#include "Shell/GuideViewController.h"
#include "Shell/UpdateManager.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// Position of the news channels in the channel table.
constexpr int32_t kChannelPosition = 1;
// Pictures are drawn at the phone's pixel density.
constexpr double kPictureScale = 2.0;

// "cannot connect (-1004)"
std::string describeError(int code)
{
    const char* what = "failed";
    switch (code) {
    case net::UrlError::NotConnectedToInternet: what = "no network"; break;
    case net::UrlError::TimedOut: what = "timed out"; break;
    case net::UrlError::CannotFindHost: what = "host not found"; break;
    case net::UrlError::CannotConnectToHost: what = "cannot connect"; break;
    case net::UrlError::NetworkConnectionLost: what = "connection lost"; break;
    case net::UrlError::BadServerResponse: what = "HTTP error status"; break;
    case net::UrlError::Unknown: what = "unreadable reply"; break;
    }
    return base::Text::format("%s (%d)", what, code);
}

}

struct Walk::Progress {
    std::optional<bool> checkResult; // the start-up check's flag, once it answered
    int checkError = 0; // the URL-error code of a check that failed
};

std::string Walk::Step::line() const
{
    std::string text = base::Text::format("%02d %-22s %-44s %7.3f s", number, name.c_str(), shown.c_str(), seconds);
    if (result == Result::Failed)
        text += "  FAILED";
    else if (result == Result::WentOn)
        text += "  FAILED, went on";
    if (!picture.empty())
        text += "  " + picture.string();
    return text;
}

std::vector<std::string> Walk::names()
{
    return { "launch", "start", "main", "drawers", "gallery", "article", "channels", "media", "push", "list", "lists", "tools",
        "opening", "comments", "votes" };
}

Walk::Walk(Options options)
    : m_options(std::move(options))
    , m_progress(std::make_shared<Progress>())
{
    if (m_options.startedAt < 0)
        m_options.startedAt = base::RunLoop::main().now();
}

Walk::~Walk()
{
    // A caller that wants to know whether the settings were written calls end() itself.
    (void)end();
}

bool Walk::run(std::string_view name)
{
    const std::vector<std::pair<const char*, Action>> launchSteps {
        { "launch", &Walk::launch },
        { "start-up check", &Walk::startupCheck },
        { "channels", &Walk::channels },
    };
    std::vector<std::pair<const char*, Action>> steps;
    if (name == "launch") {
        steps = launchSteps;
    } else if (name == "start") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("home", &Walk::homeScreen);
    } else if (name == "main") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("home", &Walk::homeScreen);
        addRoadSteps(steps);
    } else if (name == "drawers") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("home", &Walk::homeScreen);
        steps.emplace_back("drawer frame", &Walk::drawerFrame);
        steps.emplace_back("left drawer by pan", &Walk::leftDrawerByPan);
        steps.emplace_back("left drawer closed", &Walk::leftDrawerClosed);
        steps.emplace_back("right drawer by toggle", &Walk::rightDrawerByToggle);
        steps.emplace_back("right drawer closed", &Walk::rightDrawerClosed);
        steps.emplace_back("left drawer menu", &Walk::leftDrawerMenu);
        steps.emplace_back("settings panel", &Walk::settingsPanel);
        steps.emplace_back("about page", &Walk::aboutPage);
        steps.emplace_back("right drawer menu", &Walk::rightDrawerMenu);
        steps.emplace_back("city picker", &Walk::cityPicker);
        steps.emplace_back("drag back", &Walk::dragBack);
    } else if (name == "gallery") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("gallery", &Walk::gallery);
        steps.emplace_back("gallery page", &Walk::galleryPage);
        steps.emplace_back("gallery zoom", &Walk::galleryZoom);
        steps.emplace_back("gallery save", &Walk::gallerySave);
        steps.emplace_back("group gallery", &Walk::groupGallery);
        steps.emplace_back("comment panel", &Walk::commentPanel);
        steps.emplace_back("gallery closed", &Walk::galleryClosed);
    } else if (name == "article") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("article", &Walk::article);
        steps.emplace_back("paper article", &Walk::paperArticle);
        steps.emplace_back("web page", &Walk::webPage);
        steps.emplace_back("web action sheet", &Walk::webActionSheet);
        steps.emplace_back("next article panel", &Walk::nextArticlePanel);
        steps.emplace_back("next article", &Walk::nextArticle);
        steps.emplace_back("article body", &Walk::articleBody);
        steps.emplace_back("article font 14", &Walk::articleFont14);
        steps.emplace_back("article font 20", &Walk::articleFont20);
        steps.emplace_back("article font 23", &Walk::articleFont23);
    } else if (name == "channels") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("home", &Walk::homeScreen);
        steps.emplace_back("next channel", &Walk::nextChannel);
        steps.emplace_back("channel editor", &Walk::channelEditor);
        steps.emplace_back("channel moved", &Walk::channelMoved);
        steps.emplace_back("home rebuilt", &Walk::homeRebuilt);
    } else if (name == "push") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
    } else if (name == "media") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("video player", &Walk::videoPlayer);
        steps.emplace_back("photo picker", &Walk::photoPicker);
    } else if (name == "lists") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        addListSteps(steps);
    } else if (name == "opening") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        addOpeningSteps(steps);
    } else if (name == "votes") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("hot comments", &Walk::hotComments);
        steps.emplace_back("article liked", &Walk::articleLiked);
        steps.emplace_back("hot comment liked", &Walk::hotCommentLiked);
        steps.emplace_back("poll voted", &Walk::pollVoted);
        steps.emplace_back("pk voted", &Walk::pkVoted);
    } else if (name == "list") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("news list", &Walk::newsList);
        steps.emplace_back("news list page 2", &Walk::newsListPage2);
    } else if (name == "tools") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("article tool bar", &Walk::articleToolBar);
        steps.emplace_back("favourite added", &Walk::favouriteAdded);
        steps.emplace_back("share sheet", &Walk::shareSheet);
        steps.emplace_back("video inline", &Walk::videoInline);
        steps.emplace_back("video full screen", &Walk::videoFullScreen);
        steps.emplace_back("picture in gallery", &Walk::pictureInGallery);
        steps.emplace_back("gallery zoomed back", &Walk::galleryZoomedBack);
    } else if (name == "comments") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
        steps.emplace_back("comment page", &Walk::commentPage);
        steps.emplace_back("comment input", &Walk::commentInput);
        steps.emplace_back("comment posted", &Walk::commentPosted);
        steps.emplace_back("comment liked", &Walk::commentLiked);
        steps.emplace_back("comment floors", &Walk::commentFloors);
    } else {
        return false;
    }
    addDeliverySteps(steps);
    bool allPassed = true;
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto [stepName, action] = steps[i];
        const Result result = runStep(stepName, action);
        allPassed = allPassed && result == Result::Passed;
        if (result == Result::Failed)
            break;
        if (name == "main" && action == &Walk::launch)
            addLaunchScreenSteps(steps);
    }
    return allPassed && m_picturesWritten;
}

bool Walk::end()
{
    if (m_ended)
        return m_settingsWritten;
    m_ended = true;
    liftHeldFinger();
    if (!m_app)
        return m_settingsWritten;
    ApplicationMain::terminate();
    // The termination writes the settings as the platform does, without a word on failure;
    // writing them once more tells whether they reach the disk.
    m_settingsWritten = base::UserDefaults::standard().synchronize();
    AppDelegate::setShared(nullptr);
    m_app.reset();
    return m_settingsWritten;
}

std::vector<std::string> Walk::storedChannels()
{
    std::vector<std::string> names;
    for (const auto& channel : DataBaseOperations::shareInst().getNewsCatogoryAction(kChannelPosition))
        names.push_back(channel->typeName);
    return names;
}

Walk::Result Walk::runStep(const char* name, Action action)
{
    liftHeldFinger();
    tapAwayPinGuide();
    if (action != &Walk::homeScreen)
        closeHomeNotice();
    auto& loop = base::RunLoop::main();
    Step step;
    step.number = ++m_stepCount;
    step.name = name;
    const double start = loop.now();
    step.result = (this->*action)(step);
    step.seconds = loop.now() - start;
    if (!m_options.screens.empty() && m_app && m_app->window) {
        const double drawingStart = loop.now();
        std::error_code error;
        std::filesystem::create_directories(m_options.screens, error);
        std::string file = base::Text::format("%02d-%s.png", step.number, name);
        for (char& c : file) {
            if (c == ' ')
                c = '-';
        }
        auto path = m_options.screens / file;
        if (ui::renderToPNG(*m_app->window, path, kPictureScale)) {
            step.picture = path;
        } else {
            m_picturesWritten = false;
            std::fprintf(stderr, "ferroval: cannot write %s\n", path.c_str());
        }
        m_pictureSeconds += loop.now() - drawingStart;
    }
    if (m_options.report)
        m_options.report(step);
    return step.result;
}

bool Walk::waitFor(const std::function<bool()>& done) const
{
    return base::RunLoop::main().runUntil(done, m_options.stepLimit);
}

std::shared_ptr<ui::NavigationController> Walk::homeNavigation() const
{
    auto tabs = m_app ? m_app->tabController : nullptr;
    return tabs && !tabs->viewControllers().empty()
        ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front())
        : nullptr;
}

std::map<std::string, std::string> Walk::requestFields()
{
    SystemUtils::Params params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params.insert_or_assign(key, std::move(value));
    return params;
}

std::string Walk::rootName() const
{
    auto root = m_app && m_app->window ? m_app->window->rootViewController() : nullptr;
    if (!root)
        return "nothing";
    if (root == m_app->drawerController)
        return "the drawer frame";
    if (std::dynamic_pointer_cast<ADViewController>(root))
        return "the launch-ad screen";
    if (std::dynamic_pointer_cast<GuideViewController>(root))
        return "the first-run guide";
    return "another screen";
}

Walk::Result Walk::launch(Step& step)
{
    m_app = ApplicationMain::start(m_options.launchOptions);

    // A launch screen that started the start-up check waits for it already: the walk joins it
    // before any reply can arrive.
    auto manager = UpdateManager::sharedManager();
    if (manager->httpupdate)
        manager->addFinishWaiter(listenToCheck({}));

    bool active = waitFor([] { return ui::Application::shared().applicationState() == ui::ApplicationState::Active; });
    if (active && m_app->adviewcontroller && m_app->window && m_app->window->rootViewController() == m_app->adviewcontroller)
        m_adShownAt = base::RunLoop::main().now() - m_pictureSeconds;
    step.shown = active ? rootName() : "the app did not become active";
    return active ? Result::Passed : Result::Failed;
}

std::function<void(bool)> Walk::listenToCheck(std::function<void(bool)> then) const
{
    std::weak_ptr<Progress> progress = m_progress;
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

Walk::Result Walk::startupCheck(Step& step)
{
    auto manager = UpdateManager::sharedManager();
    if (!manager->httpupdate) {
        // No launch screen ran the check: the walk runs it as they do, and a YES
        // synchronises the channels.
        std::weak_ptr<UpdateManager> weakManager = manager;
        manager->needUpdate(listenToCheck([weakManager](bool flag) {
            if (auto owner = weakManager.lock(); owner && flag)
                owner->updateTopForumsData();
        }));
    }
    // Without an answer the app still goes on, as it does when the check fails.
    if (!waitFor([this] { return m_progress->checkResult.has_value(); })) {
        step.shown = base::Text::format("no answer within %.0f s", m_options.stepLimit);
        return Result::WentOn;
    }
    if (m_progress->checkError != 0) {
        step.shown = "failed: " + describeError(m_progress->checkError);
        return Result::WentOn;
    }
    step.shown = *m_progress->checkResult ? "the channels must be synchronised" : "the stored channels are current";
    return Result::Passed;
}

Walk::Result Walk::channels(Step& step)
{
    auto manager = UpdateManager::sharedManager();
    // Done when no synchronisation was started, or the latest one started has ended, with a
    // reply or a failure.
    const bool ended = waitFor([manager] { return manager->lastTopForumsOutcome().request == manager->topForumsRequestCount(); });
    const auto& outcome = manager->lastTopForumsOutcome();
    const bool synchronised = manager->topForumsRequestCount() > 0;
    const size_t count = storedChannels().size();

    std::string failure;
    if (!ended)
        failure = base::Text::format("no channel reply within %.0f s", m_options.stepLimit);
    else if (synchronised && outcome.error != 0)
        failure = "failed: " + describeError(outcome.error);
    else if (synchronised && !outcome.readable)
        failure = "unreadable reply";
    else if (synchronised && !outcome.stored)
        failure = "the channel reply was not stored";
    if (!failure.empty()) {
        // The app shows the channels it stored before, if any.
        step.shown = failure + (count > 0 ? base::Text::format("; %zu kept", count) : "; no channels");
        return count > 0 ? Result::WentOn : Result::Failed;
    }

    m_channelsAt = base::RunLoop::main().now() - m_pictureSeconds;
    if (count == 0) {
        step.shown = "no channels stored";
        return Result::Failed;
    }
    if (!synchronised)
        step.shown = base::Text::format("%zu channels kept", count);
    else if (m_progress->checkResult == false)
        // The launch-ad path synchronises at every launch, whatever the check finds.
        step.shown = base::Text::format("%zu channels stored by the launch", count);
    else
        step.shown = base::Text::format("%zu channels stored", count);
    return Result::Passed;
}

Walk::Result Walk::intoTheApp(Step& step)
{
    if (!m_app->window) {
        step.shown = "no window";
        return Result::Failed;
    }
    // A first launch shows the guide until the reader taps its start button; a later one hands
    // over to the drawer frame by itself after the launch-ad screen's time.
    if (m_app->guideviewcontroller && m_app->window->rootViewController() == m_app->guideviewcontroller)
        m_app->guideviewcontroller->exit();
    bool entered = waitFor([this] { return m_app->drawerController && m_app->window->rootViewController() == m_app->drawerController; });
    // The launch-ad screen stands for its fixed time from its showing to the hand-over, whatever
    // the app does meanwhile (the start-up check and the channels are answered in that time): the
    // cold-start figure leaves that time out, as it leaves out the pictures' drawing.
    if (entered && m_adShownAt >= 0)
        m_launchAdSeconds = base::RunLoop::main().now() - m_pictureSeconds - m_adShownAt;
    step.shown = entered ? rootName() : "still " + rootName();
    return entered ? Result::Passed : Result::Failed;
}
