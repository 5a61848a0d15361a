/*
 * Shows the reader's avatar and name in a header above a table, with two tabs and buttons that
 * lead home, to the personal settings and to a panel of system settings. The header is built once
 * in viewDidLoad, while viewWillAppear fills in the user each time, so the screen follows changes
 * made elsewhere. `showType` decides which tab is marked and whether the pull-to-refresh header
 * shows. The settings panel and its dark backing are kept as members, shared by the method that
 * presents them and the one that dismisses them. The status bar's style changes with the panel.
 */
#include "Account/PersonCenterViewController.h"

#include "Account/PersonalSettingsViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Shell/Base/AccountService.h"
#include "Shell/SystemSettingsView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "platform/base/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kPanelDuration = 0.3;
const ui::Color kLine = ui::Color::fromRGB255(185, 185, 185);

// Decides by the system version whether the status bar can switch between light and dark text, and
// also which height the settings panel gets.
bool newStatusBar()
{
    return ParentController::hasStatusStrip(base::Device::systemVersion());
}

// Light text over the red header; dark text while the white panel is down.
void setStatusBarLight(bool light)
{
    // Without the newer status bar both values of `light` end in the same opaque black style, so
    // callers needn't check the system first.
    ui::Application::shared().setStatusBarStyle(!newStatusBar() ? ui::StatusBarStyle::BlackOpaque
            : light                                              ? ui::StatusBarStyle::LightContent
                                                                 : ui::StatusBarStyle::Default);
}

// Builds a tab whose colour and image for the selected state are set up front, so that switching
// later takes no more than setSelected.
std::shared_ptr<ui::Button> tab(ui::Rect frame, const char* title, const char* normal, const char* selected)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setFont(ui::Font::systemFont(16));
    button->setTitleColor(ui::Color::blackColor());
    button->setTitleColor(ui::Color::fromRGB255(212, 44, 44), ui::ControlStateSelected);
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(selected), ui::ControlStateSelected);
    // The two insets work together: the image gives up 10 on its right and the title 10 on its
    // left, which keeps a gap between them.
    button->setImageEdgeInsets({ 0, 0, 0, 10 });
    button->setTitleEdgeInsets({ 0, 10, 0, 0 });
    return button;
}

}

// Needs a screen that is already owned by a shared_ptr; without an owner shared_from_this throws,
// so this must not be called during construction.
std::shared_ptr<PersonCenterViewController> PersonCenterViewController::self()
{
    return std::dynamic_pointer_cast<PersonCenterViewController>(shared_from_this());
}

void PersonCenterViewController::viewDidLoad()
{
    TablePullFreshParentVC::viewDidLoad();
    if (statusView) {
        statusView->setBackgroundColor(ui::Color::whiteColor());
        statusView->setHidden(true);
    }
    view()->setBackgroundColor(ui::Color::whiteColor());
    showType = 0;
    // The header has to be built before reloadShowTypeAction runs, since that method uses both tab
    // buttons without checking them for null.
    buildHeader();
    const auto bounds = view()->bounds();
    // The table takes the height left under the header, so the two never overlap.
    tableView->setFrame({ 0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight });
    reloadShowTypeAction();
}

void PersonCenterViewController::buildHeader()
{
    const double width = ui::Screen::main().bounds().width();
    const auto me = self();
    // Ties a button to a method of this screen. The action holds the screen weakly because the
    // screen owns the button: a strong pointer would form a cycle and neither would be freed. `me`
    // is captured by reference only in this helper, which isn't used beyond buildHeader.
    const auto onTap = [&me](const std::shared_ptr<ui::Button>& button, void (PersonCenterViewController::*action)()) {
        button->addTarget(me.get(), ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me), action] {
            if (auto screen = weak.lock())
                ((*screen).*action)();
        });
    };
    topHeadView = std::make_shared<ui::View>(ui::Rect(0, 0, width, kHeaderHeight));
    topHeadView->setBackgroundColor(ui::Color::whiteColor());
    // Added before the other parts and therefore behind them; its height of 166 is where the tabs
    // begin.
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, 166));
    background->setImage(ui::Image::named("personal_bg"));
    topHeadView->addSubview(background);

    homeButton = std::make_shared<ui::Button>(ui::Rect(10, 28, 26, 26));
    homeButton->setImage(ui::Image::named("person_home"));
    onTap(homeButton, &PersonCenterViewController::homeButtonClicked);
    settingsButton = std::make_shared<ui::Button>(ui::Rect(width - 36, 28, 26, 26));
    settingsButton->setImage(ui::Image::named("person_settings"));
    onTap(settingsButton, &PersonCenterViewController::settingsButtonClicked);

    headImageView = std::make_shared<ui::ImageView>(ui::Rect((width - 62) / 2, 44, 62, 62));
    // Half of the side of 62, which together with the clipping turns the square avatar into a
    // circle.
    headImageView->layer().setCornerRadius(31);
    headImageView->setClipsToBounds(true);
    nameLabel = std::make_shared<ui::Label>(ui::Rect(8, 113, width - 16, 18));
    nameLabel->setBackgroundColor(ui::Color::clearColor());
    nameLabel->setFont(ui::Font::systemFont(15));
    nameLabel->setTextColor(ui::Color::whiteColor());
    nameLabel->setTextAlignment(ui::TextAlignment::Center);

    personSettingsButton = std::make_shared<ui::Button>(ui::Rect((width - 50) / 2, 138, 50, 15));
    personSettingsButton->layer().setCornerRadius(8);
    personSettingsButton->setClipsToBounds(true);
    personSettingsButton->layer().setBorderWidth(0.5);
    personSettingsButton->layer().setBorderColor(ui::Color::whiteColor());
    personSettingsButton->setFont(ui::Font::systemFont(9));
    personSettingsButton->setTitle("个人设置");
    personSettingsButton->setTitleColor(ui::Color::whiteColor());
    onTap(personSettingsButton, &PersonCenterViewController::personSettingsAction);

    collectButton = tab({ 0, 166, width / 2, 47 }, "收藏", "person_collect_normal", "person_collect_select");
    postbarButton = tab({ width / 2, 166, width / 2, 47 }, "跟帖", "person_postbar_normal", "person_postbar_select");
    auto divider = std::make_shared<ui::View>(ui::Rect(width / 2, 166, 0.5, 47));
    divider->setBackgroundColor(kLine);
    auto bottom = std::make_shared<ui::View>(ui::Rect(0, 212.5, width, 0.5));
    bottom->setBackgroundColor(kLine);

    for (const auto& part : std::vector<std::shared_ptr<ui::View>> { homeButton, settingsButton, headImageView, nameLabel,
             personSettingsButton, collectButton, postbarButton, divider, bottom })
        topHeadView->addSubview(part);
    view()->addSubview(topHeadView);
}

void PersonCenterViewController::viewWillAppear(bool animated)
{
    TablePullFreshParentVC::viewWillAppear(animated);
    setStatusBarLight(true);
    // Read again on each appearance, so a nickname or avatar changed on a pushed screen shows on
    // the way back, and a logout empties the name.
    loginunit = AccountService::shared().loggedInUser();
    ui::WebImage::setImageWithURL(headImageView, loginunit ? loginunit->avatar : std::string(), ui::Image::named("person_head_big"));
    if (!loginunit)
        nameLabel->setText("");
    else
        nameLabel->setText(loginunit->nickname.empty() ? loginunit->phone : loginunit->nickname);
}

// Brings the tabs and the refresh header in line with `showType`, and has to be called after each
// change of it. Any value but 0 marks the second tab. On the first tab the refresh header is
// hidden; it may also not exist, hence the check.
void PersonCenterViewController::reloadShowTypeAction()
{
    collectButton->setSelected(showType == 0);
    postbarButton->setSelected(showType != 0);
    if (refreshHeaderView)
        refreshHeaderView->setHidden(showType == 0);
}

void PersonCenterViewController::homeButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

void PersonCenterViewController::personSettingsAction()
{
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<PersonalSettingsViewController>(), true);
}

void PersonCenterViewController::settingsButtonClicked()
{
    // The panel is 20 higher on systems with the newer status bar.
    const double height = newStatusBar() ? 366 : 346;
    // The panel reports to this screen as its delegate, while the tap on the dark backing goes
    // through a weak pointer, so a tap that arrives after the screen is gone does nothing. The
    // last callback switches the status bar to dark text, readable on the white panel.
    SystemSettingsView::present(settingsView, blackBackView, height, kPanelDuration,
        std::static_pointer_cast<SystemSettingsDelegate>(self()),
        [weak = std::weak_ptr(self())] {
            if (auto centre = weak.lock())
                centre->transparentblackBkViewDidTap();
        },
        [] { setStatusBarLight(false); });
}

void PersonCenterViewController::transparentblackBkViewDidTap()
{
    // Does nothing if the panel was never made or is in no view, so a stray tap neither starts a
    // dismissal nor touches the status bar.
    if (!settingsView || !settingsView->superview())
        return;
    // Uses the same duration as the presentation, and its callback brings back the light text for
    // the red header.
    SystemSettingsView::dismiss(settingsView, blackBackView, kPanelDuration, [] { setStatusBarLight(true); });
}
