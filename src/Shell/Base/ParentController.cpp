/*
 * Gives a screen its status strip, title bar, gestures and busy overlay. Loading makes the strip,
 * and a subclass then asks for a bar, whose buttons come back to the screen through overridable
 * hooks. Each appearance sets the drawer's mask and the drag-back pan from `isFirstCentral`,
 * finding the drawer by way of `isInTabbarController`, so both flags must be right before the
 * base's viewWillAppear runs. The drawer and the navigation controller are looked up afresh at
 * each use, and a screen without them simply skips that step.
 */
#include "Shell/Base/ParentController.h"

#include "Shell/Base/MLNavigationController.h"
#include "Views/CommonActivityView.h"
#include "platform/base/Device.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace {

const ui::Color kBarColor = ui::Color::fromRGB255(250, 248, 251);
const ui::Color kBarLineColor = ui::Color::fromRGB255(221, 221, 221);
constexpr double kBarLineWidth = 0.5;
constexpr double kButtonSide = 44;

double screenWidth()
{
    return ui::Screen::main().bounds().width();
}

bool deviceHasStatusStrip()
{
    return ParentController::hasStatusStrip(base::Device::systemVersion());
}

// The bottom line of a bar `height` high.
std::shared_ptr<ui::View> barLine(double height)
{
    // The line lies inside the bar, along its lower edge: for a height of 44 it starts at 43.5 and
    // ends at 44.
    auto line = std::make_shared<ui::View>(ui::Rect(0, height - kBarLineWidth, screenWidth(), kBarLineWidth));
    line->setBackgroundColor(kBarLineColor);
    return line;
}

// A button that calls `hook` of the screen while the screen lives.
std::shared_ptr<ui::Button> barButton(ParentController& screen, ui::Rect frame, void (ParentController::*hook)())
{
    auto button = std::make_shared<ui::Button>(frame);
    // The screen owns its buttons, so a strong pointer in the action would keep both alive for
    // ever. The screen must already be held by a shared pointer here, or `weak` stays empty and
    // taps do nothing; a constructor is therefore too early to build a bar.
    std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
    button->addTarget(&screen, ui::ControlEvent::TouchUpInside, [weak, hook] {
        // The downcast is sound because `weak` was taken from a ParentController. Calling through
        // the member pointer still dispatches virtually, so a subclass's override of the hook
        // runs.
        if (auto self = std::static_pointer_cast<ParentController>(weak.lock()))
            ((*self).*hook)();
    });
    return button;
}

}

bool ParentController::hasStatusStrip(std::string_view systemVersion)
{
    // Comparing numbers rather than text matters from version 10 on: as text, "10" would sort
    // before "7".
    return base::Text::doubleValue(systemVersion) >= 7;
}

ParentController::Gestures ParentController::gesturesFor(bool isFirstCentral)
{
    if (isFirstCentral)
        return { ui::OpenDrawerGestureAll, false };
    return { ui::OpenDrawerGestureNone, true };
}

std::optional<ParentController::HomeBarStyle> ParentController::homeBarStyle(int type)
{
    switch (type) {
    case 0: return HomeBarStyle { 80, "common_list", "common_paper", true };
    case 1: return HomeBarStyle { kCommonBarHeight, "common_back", "common_list", false };
    case 2: return HomeBarStyle { kCommonBarHeight, "common_back", nullptr, true };
    default: return std::nullopt;
    }
}

void ParentController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Below version 7 `statusView` stays null, so code that shows the strip has to check it first.
    if (!deviceHasStatusStrip())
        return;
    statusView = std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), kStatusStripHeight));
    statusView->setBackgroundColor(ui::Color::blackColor());
    view()->addSubview(statusView);
    statusView->setHidden(true);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

std::shared_ptr<ui::DrawerController> ParentController::drawer() const
{
    if (!isInTabbarController)
        return drawerController();
    // A screen flagged as sitting in tabs may have no tab container at the moment; the answer is
    // then null, which the callers take as nothing to do.
    auto tabs = tabBarController();
    return tabs ? tabs->drawerController() : nullptr;
}

void ParentController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (navigation) {
        const auto& bar = navigation->navigationBar();
        bar->setTranslucent(false);
        if (auto back = bar->backItem())
            back->setHidesBackButton(true);
    }
    navigationItem()->setHidesBackButton(true);

    const Gestures gestures = gesturesFor(isFirstCentral);
    if (auto container = drawer())
        container->setOpenDrawerGestureModeMask(gestures.drawerMask);
    // Needed on every appearance, since viewWillDisappear takes the pan away even when the screen
    // is only covered by another one.
    deallNavPanGestureAction(gestures.dragBack);

    ui::Application::shared().setStatusBarStyle(
        deviceHasStatusStrip() ? ui::StatusBarStyle::LightContent : ui::StatusBarStyle::BlackOpaque);
    if (navigation)
        navigation->setNavigationBarHidden(true, false);
}

void ParentController::viewWillDisappear(bool animated)
{
    deallNavPanGestureAction(false);
    // Observations are made under the screen's own pointer: the controller's address, or the
    // whole object's when a subclass registered with a pointer to itself.
    auto& center = base::NotificationCenter::defaultCenter();
    // The two addresses can differ when a subclass has several bases, and an observation is found
    // only under the address it was made with. Since all of them go here, a screen that can come
    // back must register again when it next appears, not just once at loading.
    const void* controller = static_cast<const ui::ViewController*>(this);
    const void* object = dynamic_cast<const void*>(this);
    center.removeObserver(controller);
    if (object != controller)
        center.removeObserver(object);
    ui::ViewController::viewWillDisappear(animated);
}

unsigned ParentController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

bool ParentController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

void ParentController::showCommonNaiviTitleAction()
{
    const double width = screenWidth();
    // With the strip the bar covers 20 to 64 from the top, without it 0 to 44.
    naviTitleView = std::make_shared<ui::View>(ui::Rect(0, barTop(deviceHasStatusStrip()), width, kCommonBarHeight));
    naviTitleView->setBackgroundColor(kBarColor);
    naviTitleView->addSubview(barLine(kCommonBarHeight));

    // Equal margins of 60 on both sides keep the title centred on the screen: at a width of 320 it
    // runs from 60 to 260.
    titleLabel = std::make_shared<ui::Label>(ui::Rect(60, 0, width - 120, kCommonBarHeight));
    titleLabel->setBackgroundColor(ui::Color::clearColor());
    titleLabel->setFont(ui::Font::systemFont(21));
    titleLabel->setTextColor(ui::Color::fromRGB255(212, 44, 44));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    naviTitleView->addSubview(titleLabel);

    leftItemButton = barButton(*this, { 0, 0, kButtonSide, kButtonSide }, &ParentController::backButtonClicked);
    leftItemButton->setImage(ui::Image::named("common_back"));
    naviTitleView->addSubview(leftItemButton);

    rightLabel = std::make_shared<ui::Label>(ui::Rect(width - 90, 0, 80, kCommonBarHeight));
    rightLabel->setBackgroundColor(ui::Color::clearColor());
    rightLabel->setFont(ui::Font::boldSystemFont(16));
    rightLabel->setTextAlignment(ui::TextAlignment::Right);
    rightLabel->setTextColor(ui::Color::fromRGB255(82, 82, 82));
    naviTitleView->addSubview(rightLabel);

    // Added after `rightLabel`, the button lies over it where the two overlap: at a width of 320
    // the label spans 230 to 310 and the button 276 to 320. A subclass normally wants just one of
    // them visible.
    rightItemButton = barButton(*this, { width - kButtonSide, 0, kButtonSide, kButtonSide }, &ParentController::rightbuttonClicked);
    rightItemButton->setHidden(true);
    naviTitleView->addSubview(rightItemButton);

    view()->addSubview(naviTitleView);
}

void ParentController::showTitleNaviAction(int type)
{
    const double width = screenWidth();
    // Made without a frame because the height depends on the type; the subviews can go in first,
    // as their frames are relative to the bar.
    topTitleView = std::make_shared<ui::View>();
    topTitleView->setBackgroundColor(kBarColor);
    topLogoView = std::make_shared<ui::ImageView>(ui::Rect((width - 110) / 2, 0, 110, kButtonSide));
    topLogoView->setImage(ui::Image::named("app_logo_home"));
    topTitleView->addSubview(topLogoView);
    view()->addSubview(topTitleView);

    leftbutton = barButton(*this, { 0, 0, kButtonSide, kButtonSide }, &ParentController::navLeftAction);
    topTitleView->addSubview(leftbutton);
    rightButton = barButton(*this, { width - kButtonSide, 0, kButtonSide, kButtonSide }, &ParentController::navRightAction);
    topTitleView->addSubview(rightButton);

    const auto style = homeBarStyle(type);
    if (style) {
        topTitleView->setFrame({ 0, barTop(deviceHasStatusStrip()), width, style->height });
        leftbutton->setImage(ui::Image::named(style->leftImage));
        // A style without a right image hides the button altogether, so that no invisible button
        // takes taps in that corner.
        if (style->rightImage)
            rightButton->setImage(ui::Image::named(style->rightImage));
        else
            rightButton->setHidden(true);
        topLogoView->setHidden(!style->logoShown);
    }
    // This has to follow the setting of the frame, from which the line takes its place: type 0
    // makes the bar 80 high and puts the line at 79.5.
    topTitleView->addSubview(barLine(topTitleView->frame().height()));
}

void ParentController::showBackViewAction()
{
    auto button = barButton(*this, { 0, 0, 30, 30 }, &ParentController::backButtonClicked);
    button->setImage(ui::Image::named("common_back"));
    // The negative space pulls the button 10 pt towards the left edge, against the margin the bar
    // leaves there.
    navigationItem()->setLeftBarButtonItems({ ui::BarButtonItem::fixedSpace(-10), ui::BarButtonItem::withCustomView(button) });
}

void ParentController::slideToLeftDrawer()
{
    if (auto container = drawer())
        container->toggleDrawerSide(ui::DrawerSide::Left, true);
}

void ParentController::slideToRightDrawer()
{
    if (auto container = drawer())
        container->toggleDrawerSide(ui::DrawerSide::Right, true);
}

void ParentController::goback()
{
    // The call is virtual, so under an MLNavigationController its own pop runs and the note of the
    // screen beneath is dropped along with the screen.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ParentController::deallNavPanGestureAction(bool enabled)
{
    // The cast gives null both without a navigation controller and with one of another class,
    // which has no drag-back pan to switch.
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController());
    if (!navigation)
        return;
    if (enabled)
        navigation->addNavPanGesture();
    else
        navigation->removeNavPanGesture();
}

void ParentController::showActivityView(bool show)
{
    showActivityView(show, ui::Screen::main().bounds());
}

void ParentController::showActivityView(bool show, ui::Rect frame)
{
    if (show) {
        // Shows are not counted: a second one while the overlay is up changes nothing, its `frame`
        // included, and a single hide ends them both.
        if (!activeView) {
            activeView = CommonActivityView::initWithFrame_message(frame, "请稍候...");
            activeView->showForView(view());
        }
    } else if (activeView) {
        activeView->dismiss();
        // Letting go of the overlay is what allows the next show to make a new one, and turns a
        // repeated hide into a no-op.
        activeView.reset();
    }
}
