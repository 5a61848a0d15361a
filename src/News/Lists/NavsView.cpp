#include "News/Lists/NavsView.h"

#include "Model/Entity/BlockUnit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

NavsTapScheduler::~NavsTapScheduler()
{
    *m_alive = false;
    for (auto& [tag, pending] : m_pending) {
        for (auto& report : pending.reports)
            report.cancel();
    }
}

void NavsTapScheduler::released(int tag)
{
    auto& pending = m_pending[tag];
    if (pending.swallowRelease) {
        pending.swallowRelease = false;
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    pending.reports.push_back(base::RunLoop::main().after(kDelay, [this, alive, tag] {
        if (alive.expired())
            return;
        auto& reports = m_pending[tag].reports;
        std::erase_if(reports, [](const base::TaskHandle& handle) { return !handle.isActive(); });
        m_report(tag);
    }));
}

void NavsTapScheduler::repeatedTouchDown(int tag)
{
    auto& pending = m_pending[tag];
    for (auto& report : pending.reports)
        report.cancel();
    pending.reports.clear();
    pending.swallowRelease = true;
    m_report(tag);
}

ui::Rect NavsView::Geometry::block(size_t index) const
{
    float i = static_cast<float>(index);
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
    : m_taps([this](int tag) { action(tag); })
{
}

std::shared_ptr<NavsView> NavsView::initWithNavs(std::vector<std::shared_ptr<BlockUnit>> navs)
{
    auto view = std::make_shared<NavsView>();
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
        auto button = std::make_shared<ui::Button>(frame);
        int tag = 100 + static_cast<int>(i);
        button->setTag(tag);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [this, tag] { m_taps.released(tag); });
        button->addTarget(this, ui::ControlEvent::TouchDownRepeat, [this, tag] { m_taps.repeatedTouchDown(tag); });
        addSubview(button);
    }
}

void NavsView::action(int tag)
{
    size_t index = static_cast<size_t>(tag - 100);
    auto target = delegate.lock();
    if (target && tag >= 100 && index < navs.size())
        target->navsDidClicked(navs[index]);
}
