#pragma once

#include "Views/Drawer.h"

#include <vector>

// A shape with its two top (or two bottom) corners rounded, filled and edged.
class ArcLine : public Drawer {
public:
    // One element of a closed outline. An arc goes from the point before it, round `corner`,
    // to `to`, with the radius r.
    struct PathElement {
        enum class Kind { Move, Line, Arc, Close };
        Kind kind { Kind::Move };
        ui::Point to;
        ui::Point corner;
        double radius { 0 };
        bool operator==(const PathElement&) const = default;
    };
    using Path = std::vector<PathElement>;

    ArcLine() : ArcLine(ui::Rect {}) { }
    explicit ArcLine(ui::Rect frame) : Drawer(frame) { }

    bool isCornerUpper() const { return m_isCornerUpper; }
    void setIsCornerUpper(bool upper) { m_isCornerUpper = upper; }
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    ui::Color borderColor() const { return m_borderColor; }
    void setBorderColor(ui::Color color) { m_borderColor = color; }
    ui::Color fillColor() const { return m_fillColor; }
    void setFillColor(ui::Color color) { m_fillColor = color; }

    // The closed outline of the rectangle with the two top corners (isCornerUpper) or the two
    // bottom corners rounded by r, the others square.
    Path pathwithFrame_withRadius(ui::Rect rect, double r) const;

    // The outline of the bounds, filled with fillColor and edged with borderColor.
    void draw(ui::Painter& painter) override;

private:
    bool m_isCornerUpper { false };
    double m_radius { 7 };
    ui::Color m_borderColor;
    ui::Color m_fillColor;
};
