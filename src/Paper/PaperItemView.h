#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/View.h"

#include <string_view>
#include <vector>

// One tappable article area of a printed page: a polygon over the page picture. The view's frame
// is the polygon's bounding box; only the polygon answers touches (under the non-zero winding
// rule), so a touch beside it in the box reaches what lies below. It is invisible until it is
// given a colour, which fills the polygon and its one-point outline.
class PaperItemView : public ui::View {
public:
    // The points of an outline "x,y;x,y;...", given in pixels of the page picture at twice its
    // points: each coordinate read as a decimal and halved (in single precision). A pair without
    // two numbers is skipped.
    static std::vector<ui::Point> pointsFromOutline(std::string_view outline);
    // The smallest rectangle holding the points; empty without points.
    static ui::Rect boundingBox(const std::vector<ui::Point>& points);
    // Whether the point lies inside the closed polygon under the non-zero winding rule.
    static bool containsNonZero(const std::vector<ui::Point>& polygon, ui::Point point);

    // An area over the points, given in its page's coordinates.
    explicit PaperItemView(const std::vector<ui::Point>& points);

    // The polygon in the view's own coordinates.
    const std::vector<ui::Point>& polygon() const { return m_polygon; }
    // The polygon's fill and outline; clear by default.
    ui::Color areaColor() const { return m_areaColor; }
    void setAreaColor(ui::Color color);

    bool pointInside(ui::Point point) const override;
    void drawRect(ui::Rect) override;

private:
    std::vector<ui::Point> m_polygon;
    ui::Color m_areaColor = ui::Color::clearColor();
};
