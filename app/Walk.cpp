#include "app/Walk.h"
#include "app/WalkParts.h"
#include "app/WholeScreen.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Shell/App/ApplicationMain.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Window.h"

#include <utility>

namespace {

// Position of the news channels in the channel table.
constexpr int32_t kChannelPosition = 1;
// Real seconds within which the slides a step started have run (a panel's takes 0.5 s).
constexpr double kSlidesEnd = 2.0;

}

std::string WalkStep::line() const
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

uint64_t WalkStep::pictureDigestOf(const std::vector<uint8_t>& pixels)
{
    uint64_t digest = 14695981039346656037ull;
    for (uint8_t byte : pixels) {
        digest ^= byte;
        digest *= 1099511628211ull;
    }
    return digest;
}

Walk::Walk(Options options)
    : m_options(std::move(options))
{
    if (m_options.startedAt < 0)
        m_options.startedAt = base::RunLoop::main().now();
    m_reader = std::make_unique<WalkReader>(m_options);
}

Walk::~Walk()
{
    // A caller that wants to know whether the settings were written calls end() itself.
    (void)end();
}

double Walk::coldStartToChannels() const
{
    const double at = m_reader->marks.channelsAt;
    return at < 0 ? -1 : at - m_options.startedAt;
}

double Walk::coldStartToFirstList() const
{
    const double at = m_reader->marks.firstListAt;
    return at < 0 ? -1 : at - m_options.startedAt;
}

bool Walk::run(std::string_view name)
{
    const WalkRoute* route = walkpart::findWalk(name);
    return route && run(*route);
}

bool Walk::run(const WalkRoute& route)
{
    std::vector<WalkPart::Step> steps;
    for (const WalkPart* part : route.parts)
        steps.insert(steps.end(), part->steps.begin(), part->steps.end());
    walkpart::addDeliverySteps(m_options, steps);
    bool allPassed = true;
    for (size_t i = 0; i < steps.size(); ++i) {
        // A copy: the list may grow while the step runs.
        const WalkPart::Step step = steps[i];
        const WalkStep::Result result = runStep(step);
        allPassed = allPassed && result == WalkStep::Result::Passed;
        if (result == WalkStep::Result::Failed)
            break;
        if (step.name == "launch") {
            for (const WalkPart* part : route.parts) {
                if (part->afterLaunch)
                    part->afterLaunch(*m_reader, steps);
            }
        }
    }
    return allPassed && m_picturesWritten;
}

bool Walk::end()
{
    if (m_ended)
        return m_settingsWritten;
    m_ended = true;
    m_reader->liftHeldFinger();
    if (!m_reader->app())
        return m_settingsWritten;
    ApplicationMain::terminate();
    // The termination writes the settings as the platform does, without a word on failure;
    // writing them once more tells whether they reach the disk.
    m_settingsWritten = base::UserDefaults::standard().synchronize();
    AppDelegate::setShared(nullptr);
    m_reader->setApp(nullptr);
    return m_settingsWritten;
}

std::vector<std::string> Walk::storedChannels()
{
    std::vector<std::string> names;
    for (const auto& channel : DataBaseOperations::shareInst().getNewsCatogoryAction(kChannelPosition))
        names.push_back(channel->typeName);
    return names;
}

void Walk::checkWhole(WalkStep& step) const
{
    // A finger held down shows a gesture under way (a screen dragged half back): it is not at rest.
    const auto& app = m_reader->app();
    if (step.result == WalkStep::Result::Failed || m_reader->holdsFinger() || !app || !app->window())
        return;
    // A panel sliding away as the step ends is hidden when its slide has run: the faults must
    // outlast the slides of the step before they count. The window is laid out first, as it is
    // before it is drawn.
    const auto& window = app->window();
    auto laidOutFaults = [&window] {
        window->layoutIfNeeded();
        return wholescreen::faults(*window);
    };
    auto found = laidOutFaults();
    if (!found.empty())
        (void)base::RunLoop::main().runUntil([&] { return (found = laidOutFaults()).empty(); }, kSlidesEnd);
    if (found.empty())
        return;
    step.result = WalkStep::Result::Failed;
    step.shown += "; not whole on the screen: " + found.front();
    if (found.size() > 1)
        step.shown += base::Text::format(" (and %zu more)", found.size() - 1);
    std::string all;
    for (const auto& fault : found)
        all += (all.empty() ? "" : "; ") + fault;
    step.facts.texts["not whole"] = all;
}

WalkStep::Result Walk::runStep(const WalkPart::Step& action)
{
    m_reader->startStep();
    m_reader->liftHeldFinger();
    m_reader->letNoticesGo();
    m_reader->tapAwayPinGuide();
    // The home step closes the home's start-up notice itself, and says so.
    if (action.name != "home")
        m_reader->closeHomeNotice();
    auto& loop = base::RunLoop::main();
    WalkStep step;
    step.number = ++m_stepCount;
    step.name = action.name;
    const double start = loop.now();
    step.result = action.act(*m_reader, step);
    step.seconds = loop.now() - start;
    m_reader->endStep(step);
    checkWhole(step);
    if (!m_reader->takePicture(step))
        m_picturesWritten = false;
    if (m_options.report)
        m_options.report(step);
    return step.result;
}
