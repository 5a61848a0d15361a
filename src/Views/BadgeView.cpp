/*
 * Shows a text badge inside a view and animates its changes and its removal. setBadgeValue either
 * removes the badge or creates and updates its label; the colour and font setters reach a present
 * label through refreshBadge, the origin and padding setters through updateBadgeFrame. Removal
 * ends only when its animation does, so m_removing and the counter m_removal let a value arriving
 * meanwhile keep the badge.
 */
#include "Views/BadgeView.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/BasicAnimation.h"

#include <algorithm>

BadgeView::BadgeView(ui::Rect frame)
    : View(frame)
{
}

// Below a height of 20 the badge is a circle whatever its text: height 16 gives 16 by 16 with
// radius 8. From 20 up it widens with the text but never gets narrower than showHeight: with
// padding 6 and height 20, a text 24 wide gives 36, and one 7 wide gives 20 rather than 19.
BadgeView::Shape BadgeView::shapeFor(const std::string& text, double showHeight, double padding, ui::Point origin, double presentHeight)
{
    if (showHeight < 20)
        return { { origin.x, origin.y, showHeight, showHeight }, showHeight / 2, ui::Font::systemFont(11) };
    const double textWidth = ui::TextMeasurer::current().widthOfLine(text, ui::Font::systemFont(13));
    const double width = std::max(textWidth + 2 * padding, showHeight);
    return { { origin.x, origin.y, width, presentHeight }, 10, std::nullopt };
}

void BadgeView::setBadgeValue(std::optional<std::string> value)
{
    m_badgeValue = std::move(value);
    if (!m_badgeValue || m_badgeValue->empty() || (*m_badgeValue == "0" && m_shouldHideBadgeAtZero)) {
        removeBadge();
        return;
    }
    if (!m_badge) {
        m_badge = std::make_shared<ui::Label>(ui::Rect { m_badgeOriginX, m_badgeOriginY, m_showHeight, m_showHeight });
        m_badge->setTextColor(m_badgeTextColor);
        m_badge->setBackgroundColor(m_badgeBGColor);
        m_badge->setFont(m_badgeFont);
        m_badge->setTextAlignment(ui::TextAlignment::Center);
        addSubview(m_badge);
        updateBadgeValue(false);
    } else {
        updateBadgeValue(true);
    }
}

void BadgeView::updateBadgeValue(bool animated)
{
    if (m_removing) {
        // A value came while the badge shrank away: it stays, at its size.
        m_removing = false;
        // Makes the completion of the shrink under way find a different number and leave the badge
        // alone.
        ++m_removal;
        m_badge->setTransform(ui::AffineTransform::identity());
    }
    const std::string& value = *m_badgeValue;
    // Compared before setText below, so the badge bounces only when its text really changes.
    if (animated && m_shouldAnimateBadge && m_badge->text() != value) {
        m_badge->layer().addAnimation(ui::BasicAnimation { .keyPath = "transform.scale", .fromValue = 1.5, .toValue = 1.0,
                                          .duration = AnimationDuration, .timing = ui::TimingFunction::controlPoints(0.4, 1.3, 1.0, 1.0) },
            BounceKey);
    }
    m_badge->setText(value);
    // A new badge gets its frame with a duration of 0, so it does not visibly grow into place.
    ui::View::animate(animated ? AnimationDuration : 0, [this] { updateBadgeFrame(); });
}

void BadgeView::refreshBadge()
{
    if (!m_badge)
        return;
    m_badge->setTextColor(m_badgeTextColor);
    m_badge->setBackgroundColor(m_badgeBGColor);
    m_badge->setFont(m_badgeFont);
}

void BadgeView::updateBadgeFrame()
{
    if (!m_badge || m_removing)
        return;
    const Shape shape = shapeFor(m_badge->text(), m_showHeight, m_badgePadding, { m_badgeOriginX, m_badgeOriginY },
        m_badge->frame().size.height);
    m_badge->setFrame(shape.frame);
    m_badge->layer().setCornerRadius(shape.cornerRadius);
    if (shape.font)
        m_badge->setFont(*shape.font);
    m_badge->setClipsToBounds(true);
}

void BadgeView::removeBadge()
{
    if (!m_badge || m_removing)
        return;
    m_removing = true;
    // The flag alone could not tell two removals apart. If removal 1 is cancelled (2) and another
    // begins (3), the late completion of 1 finds the flag set again, but 3 is not 1, so it
    // returns.
    const unsigned removal = ++m_removal;
    std::weak_ptr<View> weakSelf = weak_from_this();
    ui::View::animate(
        AnimationDuration, [this] { m_badge->setTransform(ui::AffineTransform::makeScale(0, 0)); },
        [this, weakSelf, removal](bool) {
            // The weak pointer is tested first, as the members may be read only while the view is
            // alive. It is empty too when no shared_ptr owns the view, and the badge would then
            // not be taken out.
            if (!weakSelf.lock() || removal != m_removal || !m_removing)
                return;
            m_removing = false;
            m_badge->removeFromSuperview();
            m_badge.reset();
        });
}

void BadgeView::setBadgeBGColor(ui::Color color)
{
    m_badgeBGColor = color;
    refreshBadge();
}

void BadgeView::setBadgeTextColor(ui::Color color)
{
    m_badgeTextColor = color;
    refreshBadge();
}

void BadgeView::setBadgeFont(ui::Font font)
{
    m_badgeFont = std::move(font);
    refreshBadge();
}

void BadgeView::setBadgePadding(double padding)
{
    m_badgePadding = padding;
    updateBadgeFrame();
}

void BadgeView::setBadgeMinSize(double size)
{
    m_badgeMinSize = size;
    updateBadgeFrame();
}

void BadgeView::setBadgeOriginX(double x)
{
    m_badgeOriginX = x;
    updateBadgeFrame();
}

void BadgeView::setBadgeOriginY(double y)
{
    m_badgeOriginY = y;
    updateBadgeFrame();
}
