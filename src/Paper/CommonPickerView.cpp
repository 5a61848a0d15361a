/*
 * Builds one wheel, of editions or of days, together with a pair of buttons that get no action
 * here. Each mode creates its controls when its show method first runs, so until then the panel is
 * only a white background. The edition wheel reports picks through a callback into showRow, while
 * the date wheel is read on demand by getSetDateAction.
 */
#include "Paper/CommonPickerView.h"

#include "Paper/PaperPickerRules.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

#include <algorithm>

CommonPickerView::CommonPickerView(ui::Rect frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::whiteColor());
}

void CommonPickerView::makeButtons()
{
    const double width = bounds().width();
    auto button = [](ui::Rect frame, const char* title) {
        auto made = std::make_shared<ui::Button>(frame);
        made->setTitle(title);
        made->setFont(ui::Font::systemFont(15));
        made->setTitleColor(ui::Color::fromRGB255(0, 118, 252));
        return made;
    };
    closeButton = button({ 5, 5, 40, 40 }, "关闭");
    // Mirrors the left button's margin: on a panel 320 wide it runs from 275 to 315.
    commitButton = button({ width - 45, 5, 40, 40 }, "确定");
    addSubview(closeButton);
    addSubview(commitButton);
}

void CommonPickerView::showContentAction()
{
    if (!pickerView) {
        makeButtons();
        pickerView = std::make_shared<ui::PickerView>(ui::Rect { 0, 35, bounds().width(), 180 });
        pickerView->setRowHeight(PaperPickerRules::kEditionRowHeight);
        // The panel owns the wheel and the wheel holds this callback, so a strong pointer here
        // would keep both alive for good.
        std::weak_ptr<ui::View> weak = weak_from_this();
        pickerView->onSelect = [weak](int row) {
            if (auto self = std::static_pointer_cast<CommonPickerView>(weak.lock()))
                self->showRow = row;
        };
        addSubview(pickerView);
    }
    std::vector<std::string> titles;
    for (const auto& banci : showArray)
        titles.push_back(PaperPickerRules::editionTitle(banci));
    pickerView->setTitles(std::move(titles));
    // The row may come from a longer list, so it is fitted to the new one before the wheel selects
    // it.
    showRow = PaperPickerRules::editionRow(showRow, int(showArray.size()));
    pickerView->selectRow(showRow);
}

void CommonPickerView::showDatePickerAction(base::Date maximum)
{
    if (datePicker)
        return;
    // 320 wide on every screen, under the buttons.
    datePicker = std::make_shared<ui::DatePicker>(ui::Rect { 0, 30, 320, 220 });
    datePicker->setMinimumDate(PaperPickerRules::minimumMoment(minTime));
    datePicker->setMaximumDate(maximum);
    addSubview(datePicker);
    // The buttons reach down to 45 and the wheel starts at 30, so they are added after it to stay
    // on top.
    makeButtons();
}

void CommonPickerView::reloadDateAction()
{
    // Needs showDatePickerAction to have run; before that the call has no effect.
    if (!datePicker)
        return;
    if (auto moment = PaperPickerRules::momentOfDay(currentTime))
        datePicker->setDate(*moment);
}

base::Date CommonPickerView::getSetDateAction() const
{
    return datePicker ? datePicker->date() : base::Date {};
}
