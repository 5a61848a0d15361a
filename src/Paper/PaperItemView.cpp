/*
 * Turns an outline text into points and makes of them a view that answers touches by the polygon's
 * shape. Each number must parse completely or its pair is dropped. The constructor takes its frame
 * from the points' bounding box and stores the points relative to that box's corner. Hit testing
 * and painting both read this stored polygon, so they stay in step.
 */
#include "Paper/PaperItemView.h"

#include "platform/gfx/Painter.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole text as one decimal number, or nothing.
std::optional<float> decimal(std::string_view text)
{
    text = trimmed(text);
    // from_chars accepts a minus sign but no plus, so "+12.5" must lose its sign to be read.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to use up the whole text: "12px" stops at the p and gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return float(value);
}

}

std::vector<ui::Point> PaperItemView::pointsFromOutline(std::string_view outline)
{
    std::vector<ui::Point> points;
    while (true) {
        const size_t end = outline.find(';');
        const std::string_view pair = outline.substr(0, end);
        const size_t comma = pair.find(',');
        if (comma != std::string_view::npos) {
            const auto x = decimal(pair.substr(0, comma));
            const auto y = decimal(pair.substr(comma + 1));
            // "10,21;7;30,x" gives one point, (5, 10.5): the second pair has no comma, the third
            // no second number.
            if (x && y)
                points.push_back({ double(*x * 0.5f), double(*y * 0.5f) });
        }
        if (end == std::string_view::npos)
            break;
        outline.remove_prefix(end + 1);
    }
    return points;
}

ui::Rect PaperItemView::boundingBox(const std::vector<ui::Point>& points)
{
    if (points.empty())
        return {};
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

bool PaperItemView::containsNonZero(const std::vector<ui::Point>& polygon, ui::Point point)
{
    // The winding number: edges that cross the point's rightward ray upwards count +1,
    // downwards −1.
    int winding = 0;
    const size_t count = polygon.size();
    // An empty polygon skips the loop and counts as outside.
    for (size_t i = 0; i < count; ++i) {
        const ui::Point a = polygon[i];
        const ui::Point b = polygon[(i + 1) % count];
        // Where the point lies against the edge a → b: > 0 left of it, < 0 right of it.
        const double side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
        // An edge counts its end with the smaller y but not the other, so a corner level with the
        // point is not counted twice. In the square (0,0), (10,0), (10,10), (0,10), the point
        // (5,5) has side 50 on the edge x = 10: winding 1, inside.
        if (a.y <= point.y) {
            if (b.y > point.y && side > 0)
                ++winding;
        } else if (b.y <= point.y && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

PaperItemView::PaperItemView(const std::vector<ui::Point>& points)
    : ui::View(boundingBox(points))
{
    const ui::Point origin = frame().origin;
    m_polygon.reserve(points.size());
    // Points (5,10) and (25,30) have their corner at (5,10) and are stored as (0,0) and (20,20).
    for (const auto& point : points)
        m_polygon.push_back(point - origin);
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(true);
    setClipsToBounds(true);
}

void PaperItemView::setAreaColor(ui::Color color)
{
    m_areaColor = color;
    setNeedsDisplay();
}

bool PaperItemView::pointInside(ui::Point point) const
{
    return containsNonZero(m_polygon, point);
}

void PaperItemView::drawRect(ui::Rect)
{
    auto* painter = ui::Painter::current();
    if (!painter || m_areaColor.isClear() || m_polygon.size() < 2)
        return;
    painter->fillPolygon(m_polygon, m_areaColor);
    painter->strokePolygon(m_polygon, m_areaColor, 1);
}
