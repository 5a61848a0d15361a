#pragma once

#include "platform/services/ShareClient.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

namespace services {

// The phone's share sheet, drawn over the top window: a panel along the bottom with the platforms
// of a sheet request, each an icon and its name, four to a row, the request's own items among them
// at their places, and "取消" below; the rest of the window dimmed. A tap on a platform closes the
// sheet and tells `onPlatform` its code; a tap on an item closes it and runs the item's action;
// "取消" or a tap on the dimmed part closes it and tells `onCancel`.
class ShareSheet : public ui::View {
public:
    static constexpr double kCellWidth = 80;
    static constexpr double kCellHeight = 95;
    static constexpr double kCancelHeight = 50;

    // One place of the sheet: a platform (its code) or the request's item `item`.
    struct Entry {
        std::string title;
        std::string icon;
        int platform = 0; // 0 for an item
        int item = -1; // the item's index in the request, -1 for a platform
        bool operator==(const Entry&) const = default;
    };
    // The platforms in order with each item inserted at its position (after them for -1 or a
    // position past the end).
    static std::vector<Entry> entries(const std::vector<int>& platforms, const std::vector<ShareClient::SheetItem>& items);
    // The name and icon of a platform code; an unknown code is named by its number.
    static Entry platformEntry(int platform);

    // Shows the sheet for the request on the top window; null when there is no window.
    static std::shared_ptr<ShareSheet> show(const ShareClient::Request& request, const std::vector<int>& platforms,
        std::function<void(int platform)> onPlatform, std::function<void()> onCancel);

    const std::vector<Entry>& shownEntries() const { return m_entries; }
    // The buttons of the entries, in the same order.
    const std::vector<std::shared_ptr<ui::Button>>& entryButtons() const { return m_buttons; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return m_cancel; }
    // Closes the sheet without telling anyone.
    void close();
    // Escape cancels, as the cancel button does.
    bool accessibilityPerformEscape() override;

private:
    ShareSheet(ui::Rect frame, std::vector<Entry> entries, std::vector<ShareClient::SheetItem> items);
    void picked(size_t index);
    void cancelled();

    std::vector<Entry> m_entries;
    std::vector<ShareClient::SheetItem> m_items;
    std::vector<std::shared_ptr<ui::Button>> m_buttons;
    std::shared_ptr<ui::Button> m_cancel;
    std::function<void(int)> m_onPlatform;
    std::function<void()> m_onCancel;
};

}
