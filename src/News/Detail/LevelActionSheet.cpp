/*
 * Lays out the sheet once and turns a tap on an item into an index for the delegate. The share
 * items take indexes 0 to 6 and the page items carry on from 7, all through itemButton and
 * actionButtonClicked. Showing adds the sheet to a window and slides the panel in; every tap on an
 * item, on cancel or on the dimmed area slides it out again, and the sheet leaves the window when
 * that slide ends.
 */
#include "News/Detail/LevelActionSheet.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <array>
#include <string>

namespace {

constexpr std::array kShareLabels { "新浪微博", "QQ", "微信好友", "微信朋友圈", "腾讯微博", "短信", "邮件" };
constexpr std::array kPageIcons { "webpage_collect", "webpage_copy", "webpage_refresh", "webpage_safari" };
constexpr std::array kPageLabels { "收藏", "复制链接", "刷新", "用Safari打开" };
// Equals the number of share labels, since page items are numbered straight after them. Another
// share platform would shift this and the indexes the delegate expects.
constexpr int kFavouriteIndex = 7;

std::shared_ptr<ui::Label> itemLabel(ui::Rect frame, const char* text)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::blackColor());
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    return label;
}

}

LevelActionSheet::LevelActionSheet(ui::Rect frame)
    : View(frame)
{
    const double width = frame.width();
    const double height = frame.height();
    // Added before the panel, so it lies beneath it and receives the taps outside it as a cancel.
    // It starts fully transparent and is dimmed by showAction.
    backButton = std::make_shared<ui::Button>(bounds());
    backButton->setBackgroundColor(ui::Color::blackColor());
    backButton->setAlpha(0);
    backButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { cancelButtonClicked(); });
    addSubview(backButton);

    // Starts just below the visible area, which is where cancelButtonClicked returns it.
    toolsView = std::make_shared<ui::View>(ui::Rect { 0, height, width, kPanelHeight });
    toolsView->setBackgroundColor(ui::Color::fromRGB255(248, 248, 248));
    addSubview(toolsView);

    shareRow = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, width, 115 });
    // Seven items need 22 + 75 * 7 = 547 points, so the row scrolls on a narrower screen. A
    // content height of 0 leaves nothing to scroll vertically.
    shareRow->setContentSize({ 22 + 75.0 * kShareLabels.size(), 0 });
    shareRow->setShowsHorizontalScrollIndicator(false);
    toolsView->addSubview(shareRow);
    for (int i = 0; i < static_cast<int>(kShareLabels.size()); ++i) {
        const double x = 22 + 75.0 * i;
        auto icon = std::make_shared<ui::ImageView>(ui::Rect { x, 20, 52, 52 });
        // Picture names count from 1 while indexes count from 0: index 0 uses share_icon_1.png.
        icon->setImage(ui::Image::named("share_icon_" + std::to_string(i + 1) + ".png"));
        shareRow->addSubview(icon);
        shareRow->addSubview(itemLabel({ x - 10, 83, 72, 15 }, kShareLabels[static_cast<size_t>(i)]));
        // The button goes on top of the picture and label, reaching from y 20 to y 90, so it
        // covers the icon and the upper part of the text.
        shareRow->addSubview(itemButton({ x, 20, 52, 70 }, i));
    }

    auto separator = std::make_shared<ui::View>(ui::Rect { 0, 115, width, 0.5 });
    separator->setBackgroundColor(ui::Color::fromRGB255(170, 170, 170));
    toolsView->addSubview(separator);

    for (int i = 0; i < static_cast<int>(kPageIcons.size()); ++i) {
        const double x = 25 + 75.0 * i;
        auto icon = std::make_shared<ui::ImageView>(ui::Rect { x, 136, 50, 50 });
        icon->setImage(ui::Image::named(kPageIcons[static_cast<size_t>(i)]));
        toolsView->addSubview(icon);
        auto label = itemLabel({ x - 15, 199, 80, 15 }, kPageLabels[static_cast<size_t>(i)]);
        label->setTag(kLabelTagBase + i);
        toolsView->addSubview(label);
        // The favourite item is the only one whose look changes later, so its icon and label are
        // kept for setCollectAction.
        if (i == 0) {
            m_favouriteIcon = icon;
            m_favouriteLabel = label;
        }
        toolsView->addSubview(itemButton({ x, 136, 50, 70 }, kFavouriteIndex + i));
    }

    // 225 + 55 = 280, the panel's full height; a change to one of these has to be matched in
    // kPanelHeight.
    auto cancel = std::make_shared<ui::Button>(ui::Rect { 0, 225, width, 55 });
    cancel->setBackgroundColor(ui::Color::whiteColor());
    cancel->setTitle("取消");
    cancel->setFont(ui::Font::systemFont(17));
    cancel->setTitleColor(ui::Color::fromRGB255(0, 122, 255));
    cancel->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { cancelButtonClicked(); });
    toolsView->addSubview(cancel);
}

// The index is captured by the action, so a tap does not depend on the tag; the tag is the base
// plus the index, 100107 for the favourite.
std::shared_ptr<ui::Button> LevelActionSheet::itemButton(ui::Rect frame, int index)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTag(kItemTagBase + index);
    button->addTarget(this, ui::ControlEvent::TouchUpInside, [this, index] { actionButtonClicked(index); });
    return button;
}

// Does nothing when the application has no window. The sheet must be owned by a shared_ptr, since
// it adds itself.
void LevelActionSheet::showAction()
{
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty())
        return;
    const auto& window = windows.size() < 2 ? windows.front() : windows.back();
    window->addSubview(shared_from_this());
    backButton->setAlpha(0);
    ui::View::animate(kSlideDuration, [this] {
        ui::Rect frame = toolsView->frame();
        // On a sheet 568 high the panel's top moves from 568 to 288.
        frame.origin.y = bounds().height() - kPanelHeight;
        toolsView->setFrame(frame);
        backButton->setAlpha(kDimmedAlpha);
    });
}

void LevelActionSheet::cancelButtonClicked()
{
    // The completion holds the sheet weakly, so it is skipped if the sheet is gone before the
    // slide ends.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kSlideDuration, [this] {
        ui::Rect frame = toolsView->frame();
        frame.origin.y = bounds().height();
        toolsView->setFrame(frame);
        backButton->setAlpha(0);
    }, [weak](bool) {
        if (auto self = weak.lock())
            self->removeFromSuperview();
    });
}

// Changes the look and the flag only; the delegate is not told. Openers call it to match the
// stored state.
void LevelActionSheet::setCollectAction(bool collect)
{
    m_isCollect = collect;
    m_favouriteIcon->setImage(ui::Image::named(collect ? "webpage_delete" : "webpage_collect"));
    m_favouriteLabel->setText(collect ? "取消" : "收藏");
}

void LevelActionSheet::actionButtonClicked(int index)
{
    cancelButtonClicked();
    // Flipped before the delegate is told, so a delegate that reads isCollect() gets the new
    // state. The flip does not wait for the favourite to be stored.
    if (index == kFavouriteIndex)
        setCollectAction(!m_isCollect);
    if (auto listener = delegate.lock())
        listener->actionsheetClickedAtIndex(index);
}
