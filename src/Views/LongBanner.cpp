/*
 * Shows a small banner over a view by scaling and fading it in, and takes it away by the reverse.
 * The constructor leaves it at scale 0.6 and alpha 0, the state show animates from and hide
 * returns to, so a banner that is only added stays invisible. Both the timer and direct callers
 * end through hide.
 */
#include "Views/LongBanner.h"

LongBanner::LongBanner(ui::Rect frame)
    : View(frame)
    , m_titleLabel(std::make_shared<ui::Label>(ui::Rect { 0, 0, frame.size.width, frame.size.height }))
{
    setBackgroundColor(ui::Color::fromRGB255(197, 34, 34));
    layer().setCornerRadius(2);
    m_titleLabel->setBackgroundColor(ui::Color::clearColor());
    m_titleLabel->setTextColor(ui::Color::whiteColor());
    m_titleLabel->setFont(ui::Font::systemFont(12));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_titleLabel);
    setTransform(ui::AffineTransform::makeScale(0.6, 0.6));
    setAlpha(0);
}

std::shared_ptr<LongBanner> LongBanner::initInView(const ui::View& view)
{
    // In a view 320 wide the banner is 280 wide, leaving 20 on each side.
    return std::make_shared<LongBanner>(ui::Rect { 20, 10, view.bounds().size.width - 40, 20 });
}

std::shared_ptr<LongBanner> LongBanner::showInView(ui::View& view)
{
    auto banner = initInView(view);
    view.addSubview(banner);
    banner->show();
    return banner;
}

void LongBanner::show()
{
    ui::View::animate(AnimationDuration, [this] {
        setTransform(ui::AffineTransform::makeScale(1.1, 1.1));
        setAlpha(1);
    });
}

void LongBanner::hideAfter(double seconds)
{
    std::weak_ptr<View> weak = weak_from_this();
    // The timer is a member, so a strong pointer in its block would make the banner own itself
    // until it fired.
    m_timer.start(base::RunLoop::main(), seconds, false, [weak] {
        if (auto self = std::static_pointer_cast<LongBanner>(weak.lock()))
            self->hide();
    });
}

void LongBanner::hide()
{
    if (m_hideCompanyBlock)
        m_hideCompanyBlock();
    std::weak_ptr<View> weak = weak_from_this();
    ui::View::animate(
        AnimationDuration,
        [this] {
            setTransform(ui::AffineTransform::makeScale(0.6, 0.6));
            setAlpha(0);
        },
        [weak](bool) {
            // Removal waits for the animation to complete, or the fade would be cut off.
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}
