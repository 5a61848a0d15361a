#include "app/WalkReader.h"

#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleFont.h"
#include "News/Lists/HomeViewController.h"
#include "Views/PercentActivityView.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <system_error>

namespace {

// Pictures are drawn at the phone's pixel density.
constexpr double kPictureScale = 2.0;

}

WalkReader::WalkReader(const WalkOptions& options)
    : m_options(options)
{
}

WalkReader::~WalkReader() = default;

std::shared_ptr<ui::NavigationController> WalkReader::homeNavigation() const
{
    auto tabs = m_app ? m_app->tabController : nullptr;
    return tabs && !tabs->viewControllers().empty()
        ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front())
        : nullptr;
}

bool WalkReader::waitFor(const std::function<bool()>& done) const
{
    return base::RunLoop::main().runUntil(done, m_options.stepLimit);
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
    waitSeconds(ui::PushTransition::duration + 0.05);
}

void WalkReader::tap(ui::Point at) const
{
    if (!m_app || !m_app->window)
        return;
    ui::TouchDispatcher finger(m_app->window);
    finger.touchesBegan({ { 1, at } });
    finger.touchesEnded({ { 1, at } });
}

void WalkReader::tap(const ui::View& view) const
{
    tap(view.convertPointTo(view.bounds().center(), nullptr));
}

void WalkReader::slide(ui::Point from, ui::Point to, int frames) const
{
    if (!m_app || !m_app->window)
        return;
    constexpr int id = 1;
    const auto nextFrame = [] { base::RunLoop::main().runUntil([] { return false; }, 1.0 / 60); };
    ui::TouchDispatcher finger(m_app->window);
    finger.touchesBegan({ { id, from } });
    for (int i = 1; i <= frames; ++i) {
        nextFrame();
        finger.touchesMoved({ { id, { from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames } } });
    }
    nextFrame();
    finger.touchesMoved({ { id, to } });
    finger.touchesEnded({ { id, to } });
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
    if (!m_app || !m_app->window)
        return;
    auto guide = m_app->window->viewWithTag(ArticleFont::kGuideTag);
    if (!guide)
        return;
    tap(m_app->window->bounds().center());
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
        home->noticeView->closeButton->sendActions(ui::ControlEvent::TouchUpInside);
        waitSeconds(HomeViewController::kNoticeDuration + 0.1);
    }
}

bool WalkReader::takePicture(WalkStep& step)
{
    if (m_options.screens.empty() || !m_app || !m_app->window)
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
    // The picture is drawn once, written whole or not at all, and its pixels' digest kept.
    auto image = ui::Renderer::snapshot(*m_app->window, kPictureScale);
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
