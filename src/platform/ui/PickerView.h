#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A wheel of one component: a column of titled rows, one of them selected. The selected row sits
// in the middle band between two hairlines, its neighbours above and below it in smaller text
// (grey is kept for what cannot be chosen, as on the date wheel). A tap on
// a row, or a drag by whole rows, selects it and reports it through `onSelect`; selecting in
// code reports nothing.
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

    // Where row `row` is drawn, the selected row in the middle band.
    Rect rectForRow(int row) const;
    // The row drawn under a point of the wheel, if any.
    std::optional<int> rowAtPoint(Point point) const;

    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void drawRect(Rect rect) override;

private:
    std::vector<std::string> m_titles;
    double m_rowHeight { 35 };
    int m_selectedRow { -1 };
    Point m_touchStart;
};

}
