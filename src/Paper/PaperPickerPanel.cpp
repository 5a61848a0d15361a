/*
 * Shows edition and date pickers over a host view and dims what lies behind. openEdition and
 * openDate prepare a picker and pass it to present, which records the host and slides the picker
 * in; close finds the pickers still lying on that host and slides them out. Pickers and dimming
 * view are kept after removal and used again. The panel must be owned by a shared_ptr, since its
 * button handlers hold it weakly.
 */
#include "Paper/PaperPickerPanel.h"

#include "Paper/CommonPickerView.h"
#include "Paper/PaperPickerRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// Where the pickers rest: the host's bottom edge, or the screen's when the host reaches below it.
ui::Size visibleSize(const ui::View& host)
{
    const ui::Rect bounds = host.bounds();
    return { bounds.width(), std::min(bounds.height(), ui::Screen::main().bounds().height()) };
}

ui::Rect frameIn(const ui::View& host, double height, bool open)
{
    const ui::Size size = visibleSize(host);
    return PaperPickerRules::pickerFrame(size.width, size.height, height, open);
}

}

std::shared_ptr<PaperPickerPanel> PaperPickerPanel::create(std::function<void()> onCommit)
{
    // The constructor is private, which rules out make_shared; the shared_ptr made here is also
    // what lets weak_from_this work.
    return std::shared_ptr<PaperPickerPanel>(new PaperPickerPanel(std::move(onCommit)));
}

PaperPickerPanel::PaperPickerPanel(std::function<void()> onCommit)
    : m_onCommit(std::move(onCommit))
{
}

void PaperPickerPanel::wire(CommonPickerView& picker)
{
    // The panel owns the pickers and so their buttons; a strong capture would form a cycle and
    // keep the panel alive.
    std::weak_ptr<PaperPickerPanel> weak = weak_from_this();
    picker.closeButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto panel = weak.lock())
            panel->close();
    });
    picker.commitButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto panel = weak.lock(); panel && panel->m_onCommit)
            panel->m_onCommit();
    });
}

void PaperPickerPanel::openEdition(ui::View& host, const std::string& day, std::vector<std::string> bancis, int row)
{
    // For a new day operator[] inserts an empty entry, filled at once below: close dereferences
    // each entry without a check.
    auto& picker = bannerDic[day];
    const bool made = !picker;
    if (made)
        picker = std::make_shared<CommonPickerView>(frameIn(host, PaperPickerRules::kEditionHeight, false));
    picker->showArray = std::move(bancis);
    picker->showRow = row;
    picker->showContentAction();
    // Wired only when made, or a picker opened again would gather another pair of handlers.
    if (made)
        wire(*picker);
    present(host, picker);
}

void PaperPickerPanel::openDate(ui::View& host, const std::string& day, const std::string& storedMin, base::Date maximum)
{
    if (!datePicker) {
        datePicker = std::make_shared<CommonPickerView>(frameIn(host, PaperPickerRules::kDateHeight, false));
        // The bounds are fixed when the picker is made; later calls change only the day shown.
        datePicker->minTime = storedMin.empty() ? PaperPickerRules::kEarliestDay : storedMin;
        datePicker->showDatePickerAction(maximum);
        wire(*datePicker);
    }
    datePicker->currentTime = day;
    datePicker->reloadDateAction();
    present(host, datePicker);
}

void PaperPickerPanel::present(ui::View& host, const std::shared_ptr<CommonPickerView>& picker)
{
    m_host = host.weak_from_this();
    if (!backgroundView) {
        backgroundView = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, visibleSize(host) });
        backgroundView->setBackgroundColor(ui::Color::blackColor());
        backgroundView->setAlpha(0);
        auto tap = std::make_shared<ui::Button>(backgroundView->bounds());
        std::weak_ptr<PaperPickerPanel> weak = weak_from_this();
        tap->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto panel = weak.lock())
                panel->close();
        });
        backgroundView->addSubview(tap);
    }
    const double height = picker->frame().height();
    // Starts from the closed position, whatever frame an earlier showing left: on a 568-point view
    // a 225-point picker goes from y 568 to 343.
    picker->setFrame(frameIn(host, height, false));
    host.addSubview(backgroundView);
    host.addSubview(picker);
    ui::View::animate(PaperPickerRules::kSlide, [&] {
        picker->setFrame(frameIn(host, height, true));
        backgroundView->setAlpha(PaperPickerRules::kDimming);
    });
}

void PaperPickerPanel::close()
{
    auto host = m_host.lock();
    if (!host)
        return;
    std::vector<std::shared_ptr<CommonPickerView>> shown;
    for (const auto& [day, picker] : bannerDic) {
        if (picker->superview() == host)
            shown.push_back(picker);
    }
    if (datePicker && datePicker->superview() == host)
        shown.push_back(datePicker);
    auto dimming = backgroundView;
    // The frame changes borrow locals by reference, so they have to run before animate returns;
    // the completion can outlive this call and holds copies.
    ui::View::animate(
        PaperPickerRules::kSlide,
        [&] {
            for (const auto& picker : shown)
                picker->setFrame(frameIn(*host, picker->frame().height(), false));
            if (dimming)
                dimming->setAlpha(0);
        },
        [shown, dimming](bool) {
            // A picker opened again while this one slid out stays.
            for (const auto& picker : shown) {
                // At or below the bottom edge means still closed; a reopened picker has its open
                // frame and is left alone.
                if (auto on = picker->superview(); on && picker->frame().minY() >= visibleSize(*on).height)
                    picker->removeFromSuperview();
            }
            if (dimming && dimming->alpha() == 0)
                dimming->removeFromSuperview();
        });
}

std::shared_ptr<CommonPickerView> PaperPickerPanel::editionPicker(const std::string& day) const
{
    auto found = bannerDic.find(day);
    return found == bannerDic.end() ? nullptr : found->second;
}

bool PaperPickerPanel::dateShown() const
{
    auto host = m_host.lock();
    return datePicker && host && datePicker->superview() == host;
}
