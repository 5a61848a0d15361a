#include "app/WalkReader.h"

#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleFont.h"
#include "News/Lists/HomeViewController.h"
#include "Views/PercentActivityView.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/AnimationObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

// Pictures are drawn at the phone's pixel density.
constexpr double kPictureScale = 2.0;
// Points a dragging finger keeps from the edges of what it drags, and the most slides one scroll
// takes before it gives up.
constexpr double kFingerMargin = 24;
constexpr int kMaxSlides = 40;

// One finger along `path`: down at the first point, moved through the others in `frames` frames
// per leg (1/60 s of real time apart, the main loop running between them), held still for a frame
// so that it lifts without speed, and lifted.
void drag(const std::shared_ptr<ui::Window>& window, const std::vector<ui::Point>& path, int frames)
{
    constexpr int id = 1;
    const auto nextFrame = [] { base::RunLoop::main().runUntil([] { return false; }, 1.0 / 60); };
    ui::TouchDispatcher finger(window);
    finger.touchesBegan({ { id, path.front() } });
    for (size_t leg = 1; leg < path.size(); ++leg) {
        const ui::Point from = path[leg - 1], to = path[leg];
        for (int i = 1; i <= frames; ++i) {
            nextFrame();
            finger.touchesMoved({ { id, { from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames } } });
        }
    }
    nextFrame();
    finger.touchesMoved({ { id, path.back() } });
    finger.touchesEnded({ { id, path.back() } });
}

// How far a finger moves along one axis to move the content by `want` (against it), at most the
// span it has, and where it starts: on the side the content comes in from.
double fingerMove(double want, double min, double max, double& start)
{
    const double move = std::clamp(-want, -(max - min), max - min);
    start = move < 0 ? max : move > 0 ? min : (min + max) / 2;
    return move;
}

}

// When the animations started so far end, on the main loop's clock: each one's start, delay and
// duration (one that repeats never ends, and is left out). What was installed before (a window's
// player) is told everything too.
class WalkReader::AnimationEnds final : public ui::AnimationObserver {
public:
    explicit AnimationEnds(std::shared_ptr<ui::AnimationObserver> next)
        : m_next(std::move(next))
    {
    }

    const std::shared_ptr<ui::AnimationObserver>& next() const { return m_next; }
    double lastEnd() const { return m_lastEnd; }

    void viewAnimationBegan(const ui::AnimationRecord& animation) override
    {
        if (!(animation.options & ui::AnimationRepeat))
            note(animation);
        if (m_next)
            m_next->viewAnimationBegan(animation);
    }
    void viewAnimationEnded() override
    {
        if (m_next)
            m_next->viewAnimationEnded();
    }
    void viewPropertyChanged(const ui::View* view, const char* property) override
    {
        if (m_next)
            m_next->viewPropertyChanged(view, property);
    }
    void layerAnimationAdded(const ui::AnimationRecord& animation) override
    {
        note(animation);
        if (m_next)
            m_next->layerAnimationAdded(animation);
    }

private:
    void note(const ui::AnimationRecord& animation)
    {
        m_lastEnd = std::max(m_lastEnd, animation.startTime + std::max(0.0, animation.delay) + std::max(0.0, animation.duration));
    }

    std::shared_ptr<ui::AnimationObserver> m_next;
    double m_lastEnd = -std::numeric_limits<double>::infinity();
};

WalkReader::WalkReader(const WalkOptions& options)
    : m_options(options)
    , m_traffic(std::make_shared<WalkTraffic>(net::HttpTransport::sharedTransport()))
    , m_animations(std::make_shared<AnimationEnds>(ui::AnimationObserver::installed()))
{
    base::ProcessContext::current().install<net::HttpTransport>(m_traffic);
    ui::AnimationObserver::install(m_animations);
}

WalkReader::~WalkReader()
{
    // The program's own transport and animation observer take their places again, unless others
    // were put there since.
    auto& context = base::ProcessContext::current();
    if (context.existingService<net::HttpTransport>() == m_traffic)
        context.install<net::HttpTransport>(m_traffic->inner());
    if (ui::AnimationObserver::installed() == m_animations)
        ui::AnimationObserver::install(m_animations->next());
}

std::shared_ptr<ui::ViewController> WalkReader::topOf(const ui::NavigationController& navigation)
{
    return navigation.topViewController();
}

std::shared_ptr<ui::NavigationController> WalkReader::homeNavigation() const
{
    auto tabs = m_app ? m_app->tabController() : nullptr;
    return tabs && !tabs->viewControllers().empty()
        ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front())
        : nullptr;
}

bool WalkReader::waitFor(const std::function<bool()>& done) const
{
    return base::RunLoop::main().runUntil(done, m_options.stepLimit);
}

bool WalkReader::waitFor(std::string_view what, const std::function<bool()>& done) const
{
    if (waitFor(done))
        return true;
    m_waitedInVain.emplace_back(what);
    return false;
}

bool WalkReader::waitForAnimationsEnded() const
{
    auto& loop = base::RunLoop::main();
    // A completion is due a moment after the end its animation noted (its clock was read later).
    constexpr double kCompletionMargin = 0.002;
    // The end the last marker stood for: its timer fired after every completion due by then.
    auto reached = std::make_shared<double>(loop.now());
    auto marking = std::make_shared<bool>(false);
    const auto animations = m_animations;
    // The first turn runs the work due, the completions of animations that ended already among it.
    return waitFor("the animations to end", [&] {
        if (*marking)
            return false;
        const double end = animations->lastEnd();
        if (end <= *reached)
            return true;
        *marking = true;
        loop.after(end + kCompletionMargin - loop.now(), [reached, marking, end] {
            *reached = end;
            *marking = false;
        });
        return false;
    });
}

bool WalkReader::settle() const
{
    base::RunLoop::main().runUntilIdle();
    return waitForAnimationsEnded();
}

void WalkReader::endStep(WalkStep& step) const
{
    if (m_waitedInVain.empty())
        return;
    std::string waited;
    for (const auto& what : m_waitedInVain)
        waited += (waited.empty() ? "" : "; ") + what;
    step.facts.texts["waited for"] = waited;
    if (step.result == WalkStep::Result::Failed)
        step.shown += base::Text::format("; waited %g s in vain for %s", m_options.stepLimit, waited.c_str());
}

WalkReader::Outcome WalkReader::actAndAwait(const std::function<void()>& act, const std::function<bool()>& succeeded) const
{
    const auto shownNotice = [] {
        auto window = ui::Application::shared().topWindow();
        auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
        return notice && notice->isShowing() ? notice : nullptr;
    };
    const auto before = shownNotice();
    act();
    std::shared_ptr<ui::Notice> shown;
    const auto failed = [&] {
        shown = shownNotice();
        return shown && shown != before;
    };
    Outcome outcome;
    if (!waitFor([&] { return succeeded() || failed(); }))
        return outcome;
    if (succeeded()) {
        outcome.kind = Outcome::Kind::Succeeded;
        return outcome;
    }
    outcome.kind = Outcome::Kind::FailureShown;
    outcome.notice = shown->text();
    return outcome;
}

void WalkReader::waitSeconds(double seconds) const
{
    // The run loop sleeps until its next event: a timer of its own wakes it at the end.
    auto over = std::make_shared<bool>(false);
    base::RunLoop::main().after(seconds, [over] { *over = true; });
    waitFor([over] { return *over; });
}

void WalkReader::settleAfterPush() const
{
    (void)settle();
}

void WalkReader::tap(ui::Point at) const
{
    if (!m_app || !m_app->window())
        return;
    ui::TouchDispatcher finger(m_app->window());
    finger.touchesBegan({ { 1, at } });
    finger.touchesEnded({ { 1, at } });
}

void WalkReader::tap(const ui::View& view) const
{
    tap(view.convertPointTo(view.bounds().center(), nullptr));
}

bool WalkReader::reaches(const ui::View& view) const
{
    return reaches(view, view.convertPointTo(view.bounds().center(), nullptr));
}

bool WalkReader::reaches(const ui::View& view, ui::Point at) const
{
    if (!m_app || !m_app->window())
        return false;
    auto hit = m_app->window()->hitTest(at);
    return hit && (hit.get() == &view || hit->isDescendantOf(&view));
}

void WalkReader::slide(ui::Point from, ui::Point to, int frames) const
{
    if (m_app && m_app->window())
        drag(m_app->window(), { from, to }, frames);
}

// The part of a scroll view a finger can reach through the window (inset from its edges): from
// the top and the bottom, the points the window's hit test gives to something other than the
// scroll view or its content (a bar over it, a busy mark) are left out. Empty when too little is
// left to drag in.
ui::Rect WalkReader::reachable(ui::ScrollView& scroll) const
{
    const auto& window = m_app->window();
    const ui::Rect area = scroll.convertRectTo(scroll.bounds(), nullptr).intersection(window->bounds()).inset(kFingerMargin, kFingerMargin);
    if (area.isEmpty())
        return {};
    const auto reaches = [&](double y) {
        auto hit = window->hitTest({ area.midX(), y });
        return hit && (hit.get() == &scroll || hit->isDescendantOf(&scroll));
    };
    double top = area.minY(), bottom = area.maxY();
    constexpr double stride = 4;
    while (bottom > top && !reaches(bottom))
        bottom -= stride;
    while (top < bottom && !reaches(top))
        top += stride;
    if (bottom - top < 2 * kFingerMargin)
        return {};
    return { area.minX(), top, area.width(), bottom - top };
}

bool WalkReader::scrollTo(ui::ScrollView& scroll, ui::Point offset) const
{
    if (!m_app || !m_app->window())
        return false;
    const ui::Point low = scroll.minimumContentOffset(), high = scroll.maximumContentOffset();
    const ui::Point target { std::clamp(offset.x, low.x, std::max(low.x, high.x)), std::clamp(offset.y, low.y, std::max(low.y, high.y)) };
    for (int i = 0; i < kMaxSlides; ++i) {
        waitFor([&scroll] { return !scroll.isDragging() && !scroll.isDecelerating(); });
        const ui::Point now = scroll.contentOffset();
        const double dx = target.x - now.x, dy = target.y - now.y;
        if (std::abs(dx) < 0.5 && std::abs(dy) < 0.5)
            return true;
        // What covers the scroll view for a moment goes first.
        ui::Rect area;
        if (!waitFor([&] { return !(area = reachable(scroll)).isEmpty(); }))
            return false;
        ui::Point from;
        const double mx = fingerMove(dx, area.minX(), area.maxX(), from.x);
        const double my = fingerMove(dy, area.minY(), area.maxY(), from.y);
        const ui::Point to { from.x + mx, from.y + my };
        const double length = std::hypot(mx, my);
        // The content follows the finger from where it went down, once it moved far enough to be a
        // pan: a shorter move goes past and comes back.
        constexpr double past = 2.5 * ui::PanGestureRecognizer::hysteresis;
        if (length < past)
            drag(m_app->window(), { from, { to.x + mx / length * past, to.y + my / length * past }, to }, 8);
        else
            drag(m_app->window(), { from, to }, 8);
    }
    return false;
}

bool WalkReader::showRow(ui::TableView& table, const ui::IndexPath& row) const
{
    if (!m_app || !m_app->window() || row.section < 0 || row.row < 0 || row.section >= table.numberOfSections()
        || row.row >= table.numberOfRowsInSection(row.section))
        return false;
    // The row in the middle of the part a finger reaches, or as near as the content allows.
    const ui::Rect rect = table.rectForRowAtIndexPath(row);
    const ui::Rect area = reachable(table);
    const double tableTop = table.convertRectTo(table.bounds(), nullptr).minY();
    const double middle = area.isEmpty() ? table.bounds().height() / 2 : area.midY() - tableTop;
    if (!scrollTo(table, { table.contentOffset().x, rect.midY() - middle }))
        return false;
    table.layoutIfNeeded();
    return true;
}

bool WalkReader::tapRow(ui::TableView& table, const ui::IndexPath& row) const
{
    if (!showRow(table, row))
        return false;
    const ui::Rect area = reachable(table).inset(-kFingerMargin, 0);
    const ui::Rect shown = table.convertRectTo(table.rectForRowAtIndexPath(row), nullptr).intersection(area);
    if (shown.isEmpty())
        return false;
    tap(shown.center());
    return true;
}

std::shared_ptr<ui::Button> WalkReader::buttonInRow(ui::TableView& table, const ui::IndexPath& row, int tag) const
{
    if (!showRow(table, row))
        return nullptr;
    auto cell = table.cellForRowAtIndexPath(row);
    return cell ? std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(tag)) : nullptr;
}

bool WalkReader::type(const std::string& text) const
{
    auto editing = ui::Application::shared().firstResponder();
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(editing))
        return field->insertText(text);
    if (auto view = std::dynamic_pointer_cast<ui::TextView>(editing))
        return view->insertText(text);
    return false;
}

bool WalkReader::pressReturn() const
{
    auto editing = ui::Application::shared().firstResponder();
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(editing)) {
        // The key is pressed whether or not the field's delegate lets it end the editing (a search
        // field runs its search and keeps it).
        field->pressReturn();
        return true;
    }
    if (auto view = std::dynamic_pointer_cast<ui::TextView>(editing))
        return view->insertText("\n");
    return false;
}

void WalkReader::liftHeldFinger()
{
    if (auto lift = std::move(m_lift)) {
        m_lift = {};
        lift();
    }
}

void WalkReader::tapAwayPinGuide()
{
    if (!m_app || !m_app->window())
        return;
    auto guide = m_app->window()->viewWithTag(ArticleFont::kGuideTag);
    if (!guide)
        return;
    tap(m_app->window()->bounds().center());
    waitFor([guide] { return !guide->superview(); });
}

void WalkReader::closeHomeNotice()
{
    auto navigation = homeNavigation();
    auto home = navigation && !navigation->viewControllers().empty()
        ? std::dynamic_pointer_cast<HomeViewController>(navigation->viewControllers().front())
        : nullptr;
    if (!home || !(home->noticePending || home->noticeView))
        return;
    if (waitFor([&home] { return !home->noticePending; }) && home->noticeView) {
        tap(*home->noticeView->closeButton);
        waitFor("the home's notice to close", [&home] { return !home->noticeView; });
        (void)settle();
    }
}

namespace {

bool showsNotice(const ui::View& view)
{
    if (auto* notice = dynamic_cast<const ui::Notice*>(&view); notice && notice->isShowing())
        return true;
    for (const auto& subview : view.subviews()) {
        if (showsNotice(*subview))
            return true;
    }
    return false;
}

}

void WalkReader::letNoticesGo()
{
    if (m_options.screens.empty())
        return;
    const auto anyNotice = [] {
        for (const auto& window : ui::Application::shared().windows()) {
            if (showsNotice(*window))
                return true;
        }
        return false;
    };
    auto& loop = base::RunLoop::main();
    const double start = loop.now();
    (void)waitFor([&] { return !anyNotice(); });
    m_pictureSeconds += loop.now() - start;
}

bool WalkReader::takePicture(WalkStep& step)
{
    if (m_options.screens.empty() || !m_app || !m_app->window())
        return true;
    auto& loop = base::RunLoop::main();
    const double drawingStart = loop.now();
    std::error_code error;
    std::filesystem::create_directories(m_options.screens, error);
    std::string file = base::Text::format("%02d-%s.png", step.number, step.name.c_str());
    for (char& c : file) {
        if (c == ' ')
            c = '-';
    }
    auto path = m_options.screens / file;
    // The picture is written whole or not at all, and its pixels' digest kept. Pictures given back
    // at a memory warning that come back into sight in it are in it, as the window's next frame
    // would show them.
    auto image = ui::WebImage::drawWithPicturesBack([&] { return ui::Renderer::snapshot(*m_app->window(), kPictureScale); },
        m_options.stepLimit);
    const std::string png = image->pngData();
    const bool written = !png.empty() && base::AtomicFile::write(path, png);
    if (written) {
        step.picture = path;
        step.pictureDigest = WalkStep::pictureDigestOf(image->pixels());
    } else {
        std::fprintf(stderr, "ferroval: cannot write %s\n", path.c_str());
    }
    m_pictureSeconds += loop.now() - drawingStart;
    return written;
}

double WalkReader::walkTime() const
{
    return base::RunLoop::main().now() - m_pictureSeconds;
}

std::map<std::string, std::string> WalkReader::requestFields()
{
    SystemUtils::Params params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params.insert_or_assign(key, std::move(value));
    return params;
}
