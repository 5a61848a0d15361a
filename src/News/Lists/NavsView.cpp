/*
 * Shows a row of tappable pictures and passes the tapped block to a weakly held delegate.
 * initWithNavs fixes the geometry, reloadData then builds one picture and one button per block,
 * and the buttons feed touches to the tap scheduler, which calls action with the block's index.
 * The geometry is not recomputed by reloadData, so replacing the blocks with a different number of
 * them keeps the old block width.
 */
#include "News/Lists/NavsView.h"

#include "Model/Entity/BlockUnit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

// Cancels the reports still waiting, since their closures hold a raw pointer to this scheduler.
// The weak pointer each one also holds expires with the object and covers a report that runs
// regardless.
NavsTapScheduler::~NavsTapScheduler()
{
    *m_alive = false;
    for (auto& [index, pending] : m_pending) {
        for (auto& report : pending.reports)
            report.cancel();
    }
}

void NavsTapScheduler::released(int index)
{
    auto& pending = m_pending[index];
    // The flag is used up by one release, so the next single tap is reported normally.
    if (pending.swallowRelease) {
        pending.swallowRelease = false;
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    pending.reports.push_back(base::RunLoop::main().after(kDelay, [this, alive, index] {
        if (alive.expired())
            return;
        auto& reports = m_pending[index].reports;
        // Drops finished handles so the list does not grow with each tap. The report comes last
        // because it runs outside code, and nothing of the scheduler is touched after it.
        std::erase_if(reports, [](const base::TaskHandle& handle) { return !handle.isActive(); });
        m_report(index);
    }));
}

void NavsTapScheduler::repeatedTouchDown(int index)
{
    auto& pending = m_pending[index];
    for (auto& report : pending.reports)
        report.cancel();
    pending.reports.clear();
    pending.swallowRelease = true;
    m_report(index);
}

ui::Rect NavsView::Geometry::block(size_t index) const
{
    float i = static_cast<float>(index);
    // For two blocks on a width of 320, blockWidth is (320 - 42) / 2 = 139, so the blocks start at
    // x = 14 and 167 and the second ends at 306, leaving 14 on the right.
    return { 14.0f * (i + 1) + i * blockWidth, 10, blockWidth, blockHeight };
}

NavsView::Geometry NavsView::geometry(const std::vector<std::shared_ptr<BlockUnit>>& navs, double width)
{
    Geometry geometry;
    if (navs.empty())
        return geometry;
    float n = static_cast<float>(navs.size());
    float wa = static_cast<float>(width);
    geometry.blockWidth = (wa - 14.0f * (n + 1)) / n;
    geometry.blockHeight = navs.front()->ratio * geometry.blockWidth;
    geometry.frame = { 0, 0, wa, geometry.blockHeight + 20.0f };
    return geometry;
}

float NavsView::navsheight(const std::vector<std::shared_ptr<BlockUnit>>& navs, double width)
{
    // An empty list gives only the two 10 pt margins and avoids dividing by zero.
    if (navs.empty())
        return 20;
    float n = static_cast<float>(navs.size());
    return ((static_cast<float>(width) - 15.0f * n) / n) * navs.front()->ratio + 20.0f;
}

float NavsView::navsheight(const std::vector<std::shared_ptr<BlockUnit>>& navs)
{
    return navsheight(navs, ui::Screen::main().applicationFrame().width());
}

NavsView::NavsView()
    : m_taps([this](int index) { action(index); })
{
}

std::shared_ptr<NavsView> NavsView::initWithNavs(std::vector<std::shared_ptr<BlockUnit>> navs)
{
    auto view = std::make_shared<NavsView>();
    // Measured before the blocks are moved into the view, which leaves the parameter unusable.
    view->m_geometry = geometry(navs, ui::Screen::main().applicationFrame().width());
    view->navs = std::move(navs);
    view->setFrame(view->m_geometry.frame);
    view->setBackgroundColor(ui::Color::clearColor());
    return view;
}

void NavsView::reloadData()
{
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    for (size_t i = 0; i < navs.size(); ++i) {
        auto frame = m_geometry.block(i);
        auto picture = std::make_shared<ui::ImageView>(frame);
        picture->setContentMode(ui::ContentMode::ScaleToFill);
        ui::WebImage::setImageWithURL(picture, navs[i]->thumbImgaeUrl);
        addSubview(picture);
        // The button has the picture's frame and is added after it, so it lies on top and receives
        // the touches.
        auto button = std::make_shared<ui::Button>(frame);
        const int index = static_cast<int>(i);
        button->setTag(100 + index);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [this, index] { m_taps.released(index); });
        button->addTarget(this, ui::ControlEvent::TouchDownRepeat, [this, index] { m_taps.repeatedTouchDown(index); });
        addSubview(button);
    }
}

void NavsView::action(int index)
{
    // The delegate may be gone by the time a delayed report arrives, so it is locked for the
    // length of the call.
    auto target = delegate.lock();
    if (target && index >= 0 && static_cast<size_t>(index) < navs.size())
        target->navsDidClicked(navs[static_cast<size_t>(index)]);
}
