#pragma once

#include "platform/base/Date.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CommonPickerView;

namespace ui {
class View;
}

// The pickers a printed-paper screen owns: a dimming view, an edition picker per day (made on
// first use and kept) and one date picker. Opening lays the dimming view and a picker over the
// host view and slides the picker up from its bottom edge; "关闭" or a tap on the dimming closes,
// sliding the pickers on screen down and removing them once the slide ends; "确定" goes to the
// screen, which closes the panel and acts.
class PaperPickerPanel : public std::enable_shared_from_this<PaperPickerPanel> {
public:
    static std::shared_ptr<PaperPickerPanel> create(std::function<void()> onCommit);

    // Opens the edition picker of `day`, its rows taken afresh from the pages' `bancis` and its
    // selection at `row` (kept within them), so that a day loaded again offers its new editions.
    void openEdition(ui::View& host, const std::string& day, std::vector<std::string> bancis, int row);
    // Opens the date picker at `day`, made on first use with the stored earliest day and `maximum`.
    void openDate(ui::View& host, const std::string& day, const std::string& storedMin, base::Date maximum);
    void close();

    // The edition picker of `day`, or null.
    std::shared_ptr<CommonPickerView> editionPicker(const std::string& day) const;
    // The date picker exists and lies on the host (it stays there while it slides out).
    bool dateShown() const;

    std::shared_ptr<ui::View> backgroundView;
    std::map<std::string, std::shared_ptr<CommonPickerView>> bannerDic;
    std::shared_ptr<CommonPickerView> datePicker;

private:
    explicit PaperPickerPanel(std::function<void()> onCommit);
    void wire(CommonPickerView& picker);
    void present(ui::View& host, const std::shared_ptr<CommonPickerView>& picker);

    std::function<void()> m_onCommit;
    std::weak_ptr<ui::View> m_host;
};
