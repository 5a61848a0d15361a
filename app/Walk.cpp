#include "app/Walk.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Shell/ADViewController.h"
#include "Shell/ApplicationMain.h"
#include "Shell/GuideViewController.h"
#include "Shell/UpdateManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Renderer.h"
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

}

struct Walk::Progress {
    std::optional<bool> checkResult; // the start-up check's flag, once it answered
    int syncedRequests = 0; // the manager's synchronisation count when a channel reply was read
};

std::string Walk::Step::line() const
{
    std::string text = base::Text::format("%02d %-22s %-44s %7.3f s", number, name.c_str(), shown.c_str(), seconds);
    if (!ok)
        text += "  FAILED";
    if (!picture.empty())
        text += "  " + picture.string();
    return text;
}

std::vector<std::string> Walk::names()
{
    return { "launch", "main" };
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
    end();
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
    } else if (name == "main") {
        steps = launchSteps;
        steps.emplace_back("into the app", &Walk::intoTheApp);
    } else {
        return false;
    }
    for (const auto& [stepName, action] : steps) {
        if (!runStep(stepName, action))
            return false;
    }
    return true;
}

void Walk::end()
{
    if (m_ended)
        return;
    m_ended = true;
    base::NotificationCenter::defaultCenter().removeObserver(m_progress.get());
    if (!m_app)
        return;
    ApplicationMain::terminate();
    AppDelegate::setShared(nullptr);
    m_app.reset();
}

std::vector<std::string> Walk::storedChannels()
{
    std::vector<std::string> names;
    for (const auto& channel : DataBaseOperations::shareInst().getNewsCatogoryAction(kChannelPosition))
        names.push_back(channel->typeName);
    return names;
}

bool Walk::runStep(const char* name, Action action)
{
    auto& loop = base::RunLoop::main();
    Step step;
    step.number = ++m_stepCount;
    step.name = name;
    const double start = loop.now();
    step.ok = (this->*action)(step);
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
        if (ui::renderToPNG(*m_app->window, path, kPictureScale))
            step.picture = path;
        else
            std::fprintf(stderr, "ferroval: cannot write %s\n", path.c_str());
        m_pictureSeconds += loop.now() - drawingStart;
    }
    if (m_options.report)
        m_options.report(step);
    return step.ok;
}

bool Walk::waitFor(const std::function<bool()>& done) const
{
    return base::RunLoop::main().runUntil(done, m_options.stepLimit);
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

bool Walk::launch(Step& step)
{
    std::weak_ptr<Progress> progress = m_progress;
    base::NotificationCenter::defaultCenter().addObserver(m_progress, UpdateManager::kCategoryFinishedNotification, nullptr,
        [progress](const base::Notification&) {
            if (auto state = progress.lock())
                state->syncedRequests = UpdateManager::sharedManager()->topForumsRequestCount();
        });

    m_app = ApplicationMain::start(m_options.launchOptions);

    // A launch screen that started the start-up check set its block already: the walk listens
    // in before any reply can arrive.
    auto manager = UpdateManager::sharedManager();
    if (manager->httpupdate) {
        manager->finish = [progress, screens = manager->finish](bool flag) {
            if (auto state = progress.lock())
                state->checkResult = flag;
            if (screens)
                screens(flag);
        };
    }

    bool active = waitFor([] { return ui::Application::shared().applicationState() == ui::ApplicationState::Active; });
    step.shown = active ? rootName() : "the app did not become active";
    return active;
}

bool Walk::startupCheck(Step& step)
{
    auto manager = UpdateManager::sharedManager();
    if (!manager->httpupdate) {
        // The launch screens run no check yet: the walk runs it as they do, and a YES
        // synchronises the channels.
        std::weak_ptr<Progress> progress = m_progress;
        std::weak_ptr<UpdateManager> weakManager = manager;
        manager->needUpdate();
        manager->finish = [progress, weakManager](bool flag) {
            if (auto state = progress.lock())
                state->checkResult = flag;
            if (auto owner = weakManager.lock(); owner && flag)
                owner->updateTopForumsData();
        };
    }
    if (!waitFor([this] { return m_progress->checkResult.has_value(); })) {
        step.shown = base::Text::format("no answer within %.0f s", m_options.stepLimit);
        return false;
    }
    step.shown = *m_progress->checkResult ? "the channels must be synchronised" : "the stored channels are current";
    return true;
}

bool Walk::channels(Step& step)
{
    auto manager = UpdateManager::sharedManager();
    // Done when no synchronisation was started, or the latest one started has been read.
    bool read = waitFor([this, manager] { return m_progress->syncedRequests == manager->topForumsRequestCount(); });
    if (!read) {
        step.shown = base::Text::format("no channel reply within %.0f s", m_options.stepLimit);
        return false;
    }
    m_channelsAt = base::RunLoop::main().now() - m_pictureSeconds;
    const size_t count = storedChannels().size();
    if (count == 0) {
        step.shown = "no channels stored";
        return false;
    }
    const char* how = manager->topForumsRequestCount() == 0 ? "kept" : "stored";
    step.shown = base::Text::format("%zu channels %s", count, how);
    return true;
}

bool Walk::intoTheApp(Step& step)
{
    if (!m_app->window) {
        step.shown = "no window";
        return false;
    }
    // A first launch shows the guide until the reader taps its start button; a later one hands
    // over to the drawer frame by itself after the launch-ad screen's time.
    if (m_app->guideviewcontroller && m_app->window->rootViewController() == m_app->guideviewcontroller)
        m_app->guideviewcontroller->exit();
    bool entered = waitFor([this] { return m_app->drawerController && m_app->window->rootViewController() == m_app->drawerController; });
    step.shown = entered ? rootName() : "still " + rootName();
    return entered;
}
