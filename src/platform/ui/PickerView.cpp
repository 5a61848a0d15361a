/*
 * Keeps the wheel as a selected row plus a drag offset, from which rectForRow derives where rows
 * are drawn and hit. A drag changes only the offset; touchesEnded turns it into a row, brings the
 * wheel to rest, then selects and reports. The mouse wheel skips the offset and steps the
 * selection directly. The selected row is -1 exactly when there are no titles, so methods check
 * for titles before using it.
 */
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
    // A wheel that had no rows starts at row 0; otherwise the index is kept as far as the new rows
    // allow.
    selectRow(m_selectedRow < 0 ? 0 : m_selectedRow);
    setNeedsDisplay();
}

void PickerView::setRowHeight(double height)
{
    // Other methods divide by the height, so it must stay above zero.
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
    // In bounds 200 high with rows of 35 and row 2 selected, row 2 starts at 100 - 17.5 = 82.5 and
    // row 3 at 117.5 while at rest.
    const double top = b.midY() - m_rowHeight / 2 + (row - m_selectedRow) * m_rowHeight + m_dragOffset;
    return { b.minX(), top, b.width(), m_rowHeight };
}

std::optional<int> PickerView::rowAtPoint(Point point) const
{
    if (m_titles.empty() || !bounds().containsPoint(point))
        return std::nullopt;
    // floor rounds upwards on the wheel too: with the selected row's top at 82.5, a point at 60
    // gives -0.64 and so -1, the row above. Truncation would give the selected row.
    const int row = m_selectedRow + int(std::floor((point.y - rectForRow(m_selectedRow).minY()) / m_rowHeight));
    if (row < 0 || row >= numberOfRows())
        return std::nullopt;
    return row;
}

bool PickerView::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (touches.empty() || m_titles.empty())
        return false;
    m_touchStart = touches.front()->locationInView(this);
    m_dragging = false;
    m_dragOffset = 0;
    return true;
}

// Once dragging, the slop is no longer tested, so a finger that returns to its start does not
// become a tap. Sideways movement can also start the drag, though only vertical movement turns the
// wheel. With five rows of 35 and row 1 selected, the offset can run from -105 to 35.
void PickerView::follow(Point location)
{
    const double moved = location.y - m_touchStart.y;
    if (!m_dragging && std::abs(moved) < kTapSlop && std::abs(location.x - m_touchStart.x) < kTapSlop)
        return;
    m_dragging = true;
    // As far as the first row (down) and the last (up) can come to the middle band.
    m_dragOffset = std::clamp(moved, -(numberOfRows() - 1 - m_selectedRow) * m_rowHeight, m_selectedRow * m_rowHeight);
    setNeedsDisplay();
}

void PickerView::rest()
{
    m_dragging = false;
    m_dragOffset = 0;
    setNeedsDisplay();
}

void PickerView::touchesMoved(const std::vector<const Touch*>& touches)
{
    if (!touches.empty() && !m_titles.empty())
        follow(touches.front()->locationInView(this));
}

void PickerView::touchesEnded(const std::vector<const Touch*>& touches)
{
    if (touches.empty() || m_titles.empty())
        return;
    const Point end = touches.front()->locationInView(this);
    // The lift may be at a point no move reported, so it counts as a last move before the choice
    // between drag and tap.
    follow(end);
    std::optional<int> row;
    if (m_dragging) // the row nearest the middle band; a drag down brings earlier rows there
        row = std::clamp(m_selectedRow - int(std::lround(m_dragOffset / m_rowHeight)), 0, numberOfRows() - 1);
    else
        row = rowAtPoint(end);
    // Comes after the row is worked out, which needs the offset, and before the report, so that
    // onSelect finds the wheel at rest.
    rest();
    if (!row || *row == m_selectedRow)
        return;
    selectRow(*row);
    if (onSelect)
        onSelect(*row);
}

void PickerView::touchesCancelled(const std::vector<const Touch*>&)
{
    rest();
}

bool PickerView::scrollWheel(Point delta)
{
    if (m_titles.empty() || delta.y == 0)
        return false;
    const int direction = delta.y > 0 ? 1 : -1;
    auto canMove = [&] { return m_selectedRow + direction >= 0 && m_selectedRow + direction < numberOfRows(); };
    if (!canMove()) {
        m_wheel.reset();
        return false;
    }
    if (m_dragging)
        return true;
    auto self = weak_from_this().lock(); // the report may drop the wheel
    for (int notches = std::abs(m_wheel.add(delta.y)); notches > 0; --notches) {
        // Checked again for each notch: one event may bring more notches than rows remain, and
        // onSelect may have changed the rows or the selection.
        if (!canMove()) {
            m_wheel.reset();
            break;
        }
        selectRow(m_selectedRow + direction);
        if (onSelect)
            onSelect(m_selectedRow);
    }
    return true;
}

void PickerView::drawRect(Rect)
{
    auto* painter = Painter::current();
    if (!painter)
        return;
    const Rect b = bounds();
    const Rect band { b.minX(), b.midY() - m_rowHeight / 2, b.width(), m_rowHeight };
    const Color line = Color::fromRGB255(200, 199, 204);
    painter->drawLine({ b.minX(), band.minY() }, { b.maxX(), band.minY() }, line, 0.5);
    painter->drawLine({ b.minX(), band.maxY() }, { b.maxX(), band.maxY() }, line, 0.5);
    TextOptions options;
    options.alignment = TextAlignment::Center;
    options.numberOfLines = 1;
    options.centreVertically = true;
    // The row nearest the middle band is drawn large.
    const int middle = m_selectedRow - int(std::lround(m_dragOffset / m_rowHeight));
    for (int row = 0; row < numberOfRows(); ++row) {
        const Rect rect = rectForRow(row);
        // At rest only whole rows, none cut by the edges; while turning, rows slide across them.
        if (m_dragging ? !b.intersects(rect) : !b.containsRect(rect))
            continue;
        // Follows the drag and not the selection: with row 2 selected and an offset of 20,
        // lround(20 / 35) is 1, so row 1 is drawn large.
        const bool selected = row == middle;
        painter->drawText(m_titles[size_t(row)], Font::systemFont(selected ? 21 : 18), Color::blackColor(), rect, options);
    }
}

}
