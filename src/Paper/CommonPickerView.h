#pragma once

#include "platform/base/Date.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class DatePicker;
class PickerView;
}

// The printed paper's picker panel, white, with "关闭" at its left and "确定" at its right: in
// edition mode a wheel of the editions ("第01版"), in date mode a date wheel. One instance works in
// the mode of the operation called first. The screens wire the two buttons.
class CommonPickerView : public ui::View {
public:
    explicit CommonPickerView(ui::Rect frame);

    // --- Edition mode ---
    // Builds the wheel on the first call; every call gives it the rows of `showArray` and selects
    // `showRow` (kept within them).
    void showContentAction();
    // The selected edition row; the wheel sets it as the reader picks.
    int showRow = 0;
    // The banci of every edition, in page order.
    std::vector<std::string> showArray;

    // --- Date mode ---
    // Builds the date wheel once, in the device's time zone, between `minTime` and `maximum`;
    // later calls do nothing.
    void showDatePickerAction(base::Date maximum);
    // Sets the wheel to `currentTime`; a text that is not a day leaves it where it was.
    void reloadDateAction();
    // The wheel's moment.
    base::Date getSetDateAction() const;
    // The earliest day offered, "yyyy-MM-dd".
    std::string minTime;
    // The day the wheel shows when it opens, "yyyy-MM-dd".
    std::string currentTime;

    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> commitButton;
    std::shared_ptr<ui::PickerView> pickerView;
    std::shared_ptr<ui::DatePicker> datePicker;

private:
    void makeButtons();
};
