#pragma once

#include "Shell/Base/SystemSettingsDelegate.h"
#include "Shell/Base/TablePullFreshParentVC.h"

#include <cstdint>
#include <memory>

class LoginUnit;
class SystemSettingsView;

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

// The reader's own page, scene "personcentervc" of the storyboard "Main": a picture header with
// the avatar and the name (the nickname, else the number), a "个人设置" button that opens the
// personal settings, a home button, a settings button that drops the app's settings panel from
// the top of the window, and the tabs "收藏" and "跟帖", which do nothing. The list under the
// header stays empty.
class PersonCenterViewController : public TablePullFreshParentVC, public SystemSettingsDelegate {
public:
    static constexpr const char* kSceneId = "personcentervc";
    static constexpr double kHeaderHeight = 213;

    // Selects the tab of `showType`; the pull-down header shows only under "跟帖".
    void reloadShowTypeAction();
    void homeButtonClicked();
    void personSettingsAction();
    // Drops the settings panel in, made on first use and reloaded afterwards.
    void settingsButtonClicked();
    // Slides the panel out.
    void transparentblackBkViewDidTap();
    void closeViewAction() override { transparentblackBkViewDidTap(); }
    void aboutUsAction() override { }

    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return 0; }

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::View> topHeadView;
    std::shared_ptr<ui::ImageView> headImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Button> collectButton;
    std::shared_ptr<ui::Button> postbarButton;
    std::shared_ptr<ui::Button> homeButton;
    std::shared_ptr<ui::Button> settingsButton;
    std::shared_ptr<ui::Button> personSettingsButton;
    std::shared_ptr<LoginUnit> loginunit; // read each time the screen shows
    int32_t showType = 0; // 0 "收藏", otherwise "跟帖"
    std::shared_ptr<SystemSettingsView> settingsView; // made on first use and kept
    std::shared_ptr<ui::View> blackBackView;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<PersonCenterViewController> self();
    void buildHeader();
};
