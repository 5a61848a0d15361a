#pragma once

#include "Shell/Base/SystemSettingsDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class Slider;
}

// The settings panel that slides down from the top of the window: a header "设置", one row with
// the body-font slider, and a close bar. Releasing the slider stores its position as
// "SettingsFont" and the article font size it stands for as "KDETAILFONT". The content is 216 pt
// high whatever the frame; the host presents it, hides it and is its delegate. Main thread only.
class SystemSettingsView : public ui::View,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr const char* kSettingsFontKey = "SettingsFont";
    static constexpr const char* kDetailFontKey = "KDETAILFONT";
    static constexpr double kContentHeight = 216;
    static constexpr int kCacheAlertTag = 1000;

    // The article font size (points) for a slider position: a boundary belongs to the smaller size.
    static int detailFontForSliderValue(double value);

    // Builds the panel; the host sets the delegate afterwards.
    static std::shared_ptr<SystemSettingsView> initWithFrame(ui::Rect frame);
    explicit SystemSettingsView(ui::Rect frame);

    // Slides the host's panel down from above the window over a black backdrop that fades to 0.4;
    // both are made on the first opening and kept in the host's fields for the next ones (the panel
    // then reloads). In night mode both go under the window's shade. A tap on the backdrop calls
    // backdropTapped; shown runs once the panel is down.
    static void present(std::shared_ptr<SystemSettingsView>& panel, std::shared_ptr<ui::View>& backdrop, double height,
        double duration, const std::shared_ptr<SystemSettingsDelegate>& delegate, std::function<void()> backdropTapped,
        std::function<void()> shown = {});
    // Slides the panel back up, fades the backdrop and takes both off the window; hidden runs then.
    static void dismiss(const std::shared_ptr<SystemSettingsView>& panel, const std::shared_ptr<ui::View>& backdrop,
        double duration, std::function<void()> hidden = {});

    // Rebuilds the row, so that the slider shows the stored "SettingsFont".
    void reloadDataAction();
    // Tells the delegate, when there is one, to close the panel.
    void closeButtonClicked();
    // The slider moved: its value is recorded.
    void scrub();
    // The slider was let go: its value and font size are stored and written out.
    void endScrubbing();
    // Toggles "PUSHMESSAGE"; no control of the panel sends it.
    void pushButtonClicked();
    // Empties the image cache and the cached articles and comments and drops the cached list
    // pages; no control of the panel sends it.
    void makeCacheClearAction();
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<ui::Button> closeButton;
    double sliderValue = 0;
    std::weak_ptr<SystemSettingsDelegate> delegate;
    // The slider of the row as last built.
    std::shared_ptr<ui::Slider> slider() const { return m_slider; }

private:
    void build();

    std::shared_ptr<ui::Slider> m_slider;
};
