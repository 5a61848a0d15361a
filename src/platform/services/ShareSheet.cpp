/*
 * Builds the share sheet as a view over the whole top window and turns taps into callbacks. The
 * platforms and the request's items are first merged into one list of entries, and the constructor
 * lays out an icon, a label and a button for each. An index into that list ties a button to its
 * entry, and the entry's item index leads back to the action in the request's items. Every way out
 * removes the sheet first and calls back afterwards, at most one callback per tap.
 */
#include "platform/services/ShareSheet.h"

#include "platform/base/Text.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/services/ShareResult.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace services {

namespace {

constexpr double kIconSize = 52;
constexpr double kPanelTop = 15;
constexpr int kColumns = 4;

}

ShareSheet::Entry ShareSheet::platformEntry(int platform)
{
    switch (platform) {
    case ShareTypeSinaWeibo:
        return { "新浪微博", "share_icon_1.png", platform };
    case ShareTypeQQ:
        return { "QQ", "share_icon_2.png", platform };
    case ShareTypeQQSpace:
        return { "QQ空间", "share_icon_2.png", platform };
    case ShareTypeWeixiSession:
        return { "微信好友", "share_icon_3.png", platform };
    case ShareTypeWeixiTimeline:
        return { "微信朋友圈", "share_icon_4.png", platform };
    case ShareTypeTencentWeibo:
        return { "腾讯微博", "share_icon_5.png", platform };
    case ShareTypeSMS:
        return { "短信", "share_icon_6.png", platform };
    case ShareTypeMail:
        return { "邮件", "share_icon_7.png", platform };
    default:
        // An unknown code has no icon name, and the constructor then leaves the image unset.
        return { base::Text::format("%d", platform), "", platform };
    }
}

std::vector<ShareSheet::Entry> ShareSheet::entries(const std::vector<int>& platforms, const std::vector<ShareClient::SheetItem>& items)
{
    std::vector<Entry> shown;
    for (int platform : platforms)
        shown.push_back(platformEntry(platform));
    std::vector<Entry> after;
    // Positions count against the list as grown so far, so request order matters: platforms 1 and
    // 24 with items A at 0 and B at 1 give A, B, 1, 24. A position past the current end goes to
    // the tail, even if a later item would lengthen the list enough.
    for (size_t i = 0; i < items.size(); ++i) {
        Entry entry { items[i].title, items[i].icon, 0, int(i) };
        if (items[i].position < 0 || size_t(items[i].position) > shown.size())
            after.push_back(std::move(entry));
        else
            shown.insert(shown.begin() + items[i].position, std::move(entry));
    }
    shown.insert(shown.end(), after.begin(), after.end());
    return shown;
}

std::shared_ptr<ShareSheet> ShareSheet::show(const ShareClient::Request& request, const std::vector<int>& platforms,
    std::function<void(int)> onPlatform, std::function<void()> onCancel)
{
    auto window = ui::Application::shared().topWindow();
    if (!window)
        return nullptr;
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<ShareSheet> sheet(new ShareSheet(window->bounds(), entries(platforms, request.sheetItems), request.sheetItems));
    sheet->m_onPlatform = std::move(onPlatform);
    sheet->m_onCancel = std::move(onCancel);
    window->addSubview(sheet);
    return sheet;
}

ShareSheet::ShareSheet(ui::Rect frame, std::vector<Entry> entries, std::vector<ShareClient::SheetItem> items)
    : View(frame)
    , m_entries(std::move(entries))
    , m_items(std::move(items))
{
    const double width = frame.width();
    // Added before the panel so that the panel lies over it.
    auto dimmed = std::make_shared<ui::Button>(bounds());
    dimmed->setBackgroundColor(ui::Color::blackColor().withAlpha(0.4));
    dimmed->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { cancelled(); });
    addSubview(dimmed);

    // Rounds up to full rows: five entries make (5 + 3) / 4 = 2. An empty sheet still gets the
    // height of one row.
    const size_t rows = std::max<size_t>(1, (m_entries.size() + kColumns - 1) / kColumns);
    const double panelHeight = kPanelTop + double(rows) * kCellHeight + kCancelHeight;
    auto panel = std::make_shared<ui::View>(ui::Rect { 0, frame.height() - panelHeight, width, panelHeight });
    panel->setBackgroundColor(ui::Color::fromRGB255(248, 248, 248));
    addSubview(panel);

    // Centres the four columns: a width of 375 leaves (375 - 320) / 2 = 27.5 on each side.
    const double margin = (width - kColumns * kCellWidth) / 2;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Entry 5 falls in column 1 of row 1, at x = margin + 80 and y = 15 + 95 = 110.
        const double x = margin + double(i % kColumns) * kCellWidth;
        const double y = kPanelTop + double(i / kColumns) * kCellHeight;
        auto icon = std::make_shared<ui::ImageView>(ui::Rect { x + (kCellWidth - kIconSize) / 2, y, kIconSize, kIconSize });
        if (!m_entries[i].icon.empty())
            icon->setImage(ui::Image::named(m_entries[i].icon));
        panel->addSubview(icon);
        auto label = std::make_shared<ui::Label>(ui::Rect { x, y + kIconSize + 8, kCellWidth, 16 });
        label->setFont(ui::Font::systemFont(12));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::fromRGB255(60, 60, 60));
        label->setText(m_entries[i].title);
        panel->addSubview(label);
        // Added last so that it covers the icon and the label; its height of 78 reaches just past
        // the label, which ends at 52 + 8 + 16 = 76.
        auto button = std::make_shared<ui::Button>(ui::Rect { x, y, kCellWidth, kIconSize + 26 });
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [this, i] { picked(i); });
        panel->addSubview(button);
        m_buttons.push_back(button);
    }

    m_cancel = std::make_shared<ui::Button>(ui::Rect { 0, panelHeight - kCancelHeight, width, kCancelHeight });
    m_cancel->setBackgroundColor(ui::Color::whiteColor());
    m_cancel->setTitle("取消");
    m_cancel->setFont(ui::Font::systemFont(17));
    m_cancel->setTitleColor(ui::Color::fromRGB255(0, 122, 255));
    m_cancel->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { cancelled(); });
    panel->addSubview(m_cancel);
}

void ShareSheet::close()
{
    removeFromSuperview();
}

void ShareSheet::picked(size_t index)
{
    // The sheet goes first; what it tells may show another screen over the window.
    auto self = std::static_pointer_cast<ShareSheet>(shared_from_this());
    // Leaving the window may release the last outside owner; `self` keeps the entries and
    // callbacks alive until this method returns.
    close();
    const Entry& entry = m_entries[index];
    if (entry.item >= 0) {
        // An item without an action just closes the sheet, and neither sheet callback is told.
        if (const auto& tapped = m_items[size_t(entry.item)].tapped)
            tapped();
    } else if (m_onPlatform) {
        m_onPlatform(entry.platform);
    }
}

bool ShareSheet::accessibilityPerformEscape()
{
    // Once the sheet has left its window, escape is declined, so `onCancel` is not told again.
    if (!superview())
        return false;
    cancelled();
    return true;
}

void ShareSheet::cancelled()
{
    // Holds the sheet through close, because m_onCancel is read afterwards.
    auto self = std::static_pointer_cast<ShareSheet>(shared_from_this());
    close();
    if (m_onCancel)
        m_onCancel();
}

}
