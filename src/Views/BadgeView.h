#pragma once

#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

// A number badge: a small coloured label shown for a value, bouncing when the value changes and
// removed (shrinking away in 0.2 s) for none, the empty text or "0".
class BadgeView : public ui::View {
public:
    static constexpr const char* BounceKey = "bounceAnimation";
    static constexpr double AnimationDuration = 0.2;

    BadgeView() : BadgeView(ui::Rect {}) { }
    explicit BadgeView(ui::Rect frame);

    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    // Shows, updates or removes the badge.
    void setBadgeValue(std::optional<std::string> value);

    ui::Color badgeBGColor() const { return m_badgeBGColor; }
    void setBadgeBGColor(ui::Color color);
    ui::Color badgeTextColor() const { return m_badgeTextColor; }
    void setBadgeTextColor(ui::Color color);
    const ui::Font& badgeFont() const { return m_badgeFont; }
    void setBadgeFont(ui::Font font);
    double badgePadding() const { return m_badgePadding; }
    void setBadgePadding(double padding);
    // Kept for owners; no layout reads it.
    double badgeMinSize() const { return m_badgeMinSize; }
    void setBadgeMinSize(double size);
    double badgeOriginX() const { return m_badgeOriginX; }
    void setBadgeOriginX(double x);
    double badgeOriginY() const { return m_badgeOriginY; }
    void setBadgeOriginY(double y);
    bool shouldHideBadgeAtZero() const { return m_shouldHideBadgeAtZero; }
    void setShouldHideBadgeAtZero(bool hide) { m_shouldHideBadgeAtZero = hide; }
    bool shouldAnimateBadge() const { return m_shouldAnimateBadge; }
    void setShouldAnimateBadge(bool animate) { m_shouldAnimateBadge = animate; }
    // Below 20 the badge is a circle of this diameter; from 20 a pill this high.
    double showHeight() const { return m_showHeight; }
    void setShowHeight(double height) { m_showHeight = height; }

    // The badge, present only while a value is shown.
    const std::shared_ptr<ui::Label>& badge() const { return m_badge; }

    // Where the badge goes and how it is rounded, for a text: a circle of `showHeight` with an
    // 11-pt number below 20, else a pill as high as the badge is now and as wide as the text in
    // the 13-pt system font plus twice the padding (never narrower than `showHeight`).
    struct Shape {
        ui::Rect frame;
        double cornerRadius { 0 };
        std::optional<ui::Font> font; // the circle's own font, else the badge font stays
    };
    static Shape shapeFor(const std::string& text, double showHeight, double padding, ui::Point origin, double presentHeight);

private:
    void updateBadgeValue(bool animated);
    void refreshBadge();
    void updateBadgeFrame();
    void removeBadge();

    std::optional<std::string> m_badgeValue;
    ui::Color m_badgeBGColor { ui::Color::fromRGB255(250, 74, 74) };
    ui::Color m_badgeTextColor { ui::Color::whiteColor() };
    ui::Font m_badgeFont { ui::Font::systemFont(13) };
    double m_badgePadding { 6 };
    double m_badgeMinSize { 6 };
    double m_badgeOriginX { 7 };
    double m_badgeOriginY { 5 };
    bool m_shouldHideBadgeAtZero { true };
    bool m_shouldAnimateBadge { true };
    double m_showHeight { 20 };
    std::shared_ptr<ui::Label> m_badge;
    // Counts removals, so that a value set while the badge shrinks away keeps it.
    unsigned m_removal { 0 };
    bool m_removing { false };
};
