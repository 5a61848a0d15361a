#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WheelNotches.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A wheel of one component: a column of titled rows, one of them selected. The selected row sits
// in the middle band between two hairlines, its neighbours above and below it in smaller text
// (grey is kept for what cannot be chosen, as on the date wheel).
//
// A finger turns the wheel as it moves, the rows following it as far as the first and the last
// row; when it lifts the wheel comes to rest on the row nearest the middle band. A tap on a row
// selects it, and the mouse wheel turns it a row per notch. The reader's choice is reported
// through `onSelect` when the wheel rests on a new row (a wheel's row at once); selecting in code
// reports nothing.
class PickerView : public View {
public:
    explicit PickerView(Rect frame = {});

    const std::vector<std::string>& titles() const { return m_titles; }
    // The rows; the selection stays within them (-1 without rows).
    void setTitles(std::vector<std::string> titles);
    int numberOfRows() const { return int(m_titles.size()); }
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);

    // -1 without rows.
    int selectedRow() const { return m_selectedRow; }
    // Clamped to the rows; not reported.
    void selectRow(int row);

    // The row the reader picked.
    std::function<void(int row)> onSelect;

    // How far a finger has turned the wheel from the selected row, in points (down positive);
    // 0 at rest.
    double dragOffset() const { return m_dragOffset; }
    // Where row `row` is drawn: the selected row in the middle band, moved by the drag offset.
    Rect rectForRow(int row) const;
    // The row drawn under a point of the wheel, if any.
    std::optional<int> rowAtPoint(Point point) const;

    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void touchesCancelled(const std::vector<const Touch*>& touches) override;
    // A row per notch, down to the next row, each reported at once; false when it can go no
    // further that way. While a finger turns the wheel it takes the mouse wheel and ignores it.
    bool scrollWheel(Point delta) override;
    void drawRect(Rect rect) override;

private:
    // Turns the wheel with a finger at `location`, once it has moved past the tap slop.
    void follow(Point location);
    void rest();

    std::vector<std::string> m_titles;
    double m_rowHeight { 35 };
    int m_selectedRow { -1 };
    Point m_touchStart;
    bool m_dragging { false };
    double m_dragOffset { 0 };
    WheelNotches m_wheel;
};

}
