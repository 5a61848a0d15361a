#include "platform/ui/PickerView.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A finger that moves less than this is a tap on the row under it.
constexpr double kTapSlop = 10;

}

PickerView::PickerView(Rect frame)
    : View(frame)
{
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
}

void PickerView::setTitles(std::vector<std::string> titles)
{
    m_titles = std::move(titles);
    selectRow(m_selectedRow < 0 ? 0 : m_selectedRow);
    setNeedsDisplay();
}

void PickerView::setRowHeight(double height)
{
    m_rowHeight = std::max(1.0, height);
    setNeedsDisplay();
}

void PickerView::selectRow(int row)
{
    m_selectedRow = m_titles.empty() ? -1 : std::clamp(row, 0, numberOfRows() - 1);
    setNeedsDisplay();
}

Rect PickerView::rectForRow(int row) const
{
    const Rect b = bounds();
    const double top = b.midY() - m_rowHeight / 2 + (row - m_selectedRow) * m_rowHeight;
    return { b.minX(), top, b.width(), m_rowHeight };
}

std::optional<int> PickerView::rowAtPoint(Point point) const
{
    if (m_titles.empty() || !bounds().containsPoint(point))
        return std::nullopt;
    const int row = m_selectedRow + int(std::floor((point.y - (bounds().midY() - m_rowHeight / 2)) / m_rowHeight));
    if (row < 0 || row >= numberOfRows())
        return std::nullopt;
    return row;
}

bool PickerView::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (touches.empty() || m_titles.empty())
        return false;
    m_touchStart = touches.front()->locationInView(this);
    return true;
}

void PickerView::touchesEnded(const std::vector<const Touch*>& touches)
{
    if (touches.empty() || m_titles.empty())
        return;
    const Point end = touches.front()->locationInView(this);
    const double moved = end.y - m_touchStart.y;
    std::optional<int> row;
    if (std::abs(moved) < kTapSlop && std::abs(end.x - m_touchStart.x) < kTapSlop)
        row = rowAtPoint(end);
    else // the wheel follows the finger: a drag down brings earlier rows to the middle
        row = std::clamp(m_selectedRow - int(std::lround(moved / m_rowHeight)), 0, numberOfRows() - 1);
    if (!row || *row == m_selectedRow)
        return;
    selectRow(*row);
    if (onSelect)
        onSelect(*row);
}

void PickerView::drawRect(Rect)
{
    auto* painter = Painter::current();
    if (!painter)
        return;
    const Rect b = bounds();
    const Rect band = rectForRow(m_selectedRow);
    const Color line = Color::fromRGB255(200, 199, 204);
    painter->drawLine({ b.minX(), band.minY() }, { b.maxX(), band.minY() }, line, 0.5);
    painter->drawLine({ b.minX(), band.maxY() }, { b.maxX(), band.maxY() }, line, 0.5);
    TextOptions options;
    options.alignment = TextAlignment::Center;
    options.numberOfLines = 1;
    options.centreVertically = true;
    for (int row = 0; row < numberOfRows(); ++row) {
        const Rect rect = rectForRow(row);
        // Only whole rows: none is cut by the edges.
        if (!b.containsRect(rect))
            continue;
        const bool selected = row == m_selectedRow;
        painter->drawText(m_titles[size_t(row)], Font::systemFont(selected ? 21 : 18), Color::blackColor(), rect, options);
    }
}

}
