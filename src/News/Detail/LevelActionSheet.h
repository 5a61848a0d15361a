#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}

// Told which item of the web page's action sheet was tapped.
class LevelActionSheetDelegate {
public:
    virtual ~LevelActionSheetDelegate() = default;
    // 0-6 the share platforms, 7 favourite, 8 copy link, 9 refresh, 10 open in the browser.
    virtual void actionsheetClickedAtIndex(int index) = 0;
};

// The web page's action sheet: a 280-pt panel that slides up over a dimmed screen, with the
// share platforms in a scrolling first row, the page's actions in a second and a cancel button.
// It only closes itself and flips the look of its favourite item; the delegate does the rest.
class LevelActionSheet : public ui::View {
public:
    static constexpr int kItemTagBase = 100100;
    static constexpr int kLabelTagBase = 102000;
    static constexpr double kPanelHeight = 280;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kDimmedAlpha = 0.4;

    // The frame is the full screen: the dimming button takes its bounds.
    explicit LevelActionSheet(ui::Rect frame);

    // Adds the sheet to the application's last window and slides the panel up.
    void showAction();
    // Slides the panel down; the sheet leaves its window when the slide ends.
    void cancelButtonClicked();
    // YES: the favourite item reads "取消" with the remove icon; NO: "收藏".
    void setCollectAction(bool collect);
    bool isCollect() const { return m_isCollect; }
    // Every item's action, sent with the item's own index: closes the sheet, flips the favourite
    // look for the favourite item, then tells the delegate the index.
    void actionButtonClicked(int index);

    std::weak_ptr<LevelActionSheetDelegate> delegate;
    std::shared_ptr<ui::Button> backButton; // the dimming
    std::shared_ptr<ui::View> toolsView; // the panel
    std::shared_ptr<ui::ScrollView> shareRow;

private:
    std::shared_ptr<ui::Button> itemButton(ui::Rect frame, int index);

    bool m_isCollect = false;
    std::shared_ptr<ui::ImageView> m_favouriteIcon;
    std::shared_ptr<ui::Label> m_favouriteLabel;
};
