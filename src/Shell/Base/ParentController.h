#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string_view>

class CommonActivityView;
class ToolBar;
class WaitView;

namespace ui {
class Button;
class DrawerController;
class ImageView;
class Label;
class PanGestureRecognizer;
class View;
}

// The base of every screen. It hides the system navigation bar and draws one of two title bars
// of its own on request, keeps a black strip behind the status bar, and on every appearance sets
// the drawer's opening gestures and the drag-back pan for the screen: the home screen
// (`isFirstCentral`) opens the drawers by pan and cannot drag back, every other screen drags back
// and cannot open the drawers. On every disappearance it removes the pan and every notification
// observation the screen holds. It stays in portrait.
//
// A subclass calls the base's viewDidLoad and viewWillAppear first, builds one title bar in
// viewDidLoad, shows `statusView` in viewWillAppear and overrides the hooks of the buttons it
// shows. It registers its observations with its own shared pointer (shared_from_this()), so that
// the base can find them.
class ParentController : public ui::ViewController {
public:
    // --- Decisions, kept apart from the views ---
    // The status strip exists, and the bars start below it, on system version 7 or later (the
    // version text read as a number).
    static bool hasStatusStrip(std::string_view systemVersion);
    // Where the title bars start: below the strip when there is one.
    static double barTop(bool statusStrip) { return statusStrip ? kStatusStripHeight : 0; }

    struct Gestures {
        unsigned drawerMask; // the drawer container's opening-gesture mask
        bool dragBack; // the navigation controller's drag-back pan
        bool operator==(const Gestures&) const = default;
    };
    // The home screen opens the drawers by every gesture and has no drag-back; any other screen
    // the reverse.
    static Gestures gesturesFor(bool isFirstCentral);

    // The home-style bar of `showTitleNaviAction` by type; none for a type other than 0, 1, 2.
    struct HomeBarStyle {
        double height;
        const char* leftImage;
        const char* rightImage; // null: the right button is hidden
        bool logoShown;
    };
    static std::optional<HomeBarStyle> homeBarStyle(int type);

    static constexpr double kStatusStripHeight = 20;
    static constexpr double kCommonBarHeight = 44;

    // --- Life cycle ---
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

    // --- Title bars, built by subclasses in viewDidLoad ---
    // The common bar of detail and form screens: title, back arrow, hidden right button and a
    // right-hand text.
    void showCommonNaiviTitleAction();
    // The home-style bar: logo and two buttons, by type (homeBarStyle).
    void showTitleNaviAction(int type);
    // A back button as the navigation item's left bar item.
    void showBackViewAction();

    // --- Hooks of the bar buttons, empty here ---
    virtual void backButtonClicked() { }
    virtual void rightbuttonClicked() { }
    virtual void navLeftAction() { }
    virtual void navRightAction() { }
    // The screen is about to close (the drag-back's "ViewWillBeClosedNoti" reaches the inbox here).
    virtual void viewWillClose() { }
    virtual void searchButtonClicked() { }

    // --- What the drag-back navigation controller asks of the screen ---
    // Whether the controller notes the screen beneath when this screen is pushed, and drops the
    // note when it is popped; the profile completion is never dragged back onto that screen.
    virtual bool notesScreenBeneathForDragBack() const { return true; }
    // A drag-back pan ended or was cancelled while this screen was on top.
    virtual void mlnavigationPanEnded(ui::PanGestureRecognizer& /*recognizer*/) { }
    // A pan the controller hands on towards the right drawer while this screen is on top.
    virtual void passPanRecognier(ui::PanGestureRecognizer& /*recognizer*/) { }

    // --- Services for subclasses ---
    void slideToLeftDrawer();
    void slideToRightDrawer();
    // Pops the screen, animated.
    void goback();
    // Gives the navigation controller its drag-back pan (YES) or takes it away (NO), when it
    // has one.
    void deallNavPanGestureAction(bool enabled);
    // Shows `activeView` ("请稍候...", over the screen) or dismisses it.
    void showActivityView(bool show);
    // The same, the busy overlay in `frame` when it is made.
    void showActivityView(bool show, ui::Rect frame);

    // --- Fields ---
    bool isTwoContentScroll = false; // the article screen's two pages
    bool isRequestLoading = false; // a request the user started runs; guards a second submit
    std::shared_ptr<ui::View> statusView; // the black strip; made hidden in viewDidLoad
    std::shared_ptr<ui::ImageView> topLogoView;
    std::shared_ptr<ui::View> topTitleView; // the home-style bar
    std::shared_ptr<ui::Button> leftbutton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<CommonActivityView> activeView; // the screen's own busy overlay
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> leftItemButton;
    std::shared_ptr<ui::Button> rightItemButton; // hidden until a subclass shows it
    std::shared_ptr<ui::Label> rightLabel;
    std::shared_ptr<ui::View> naviTitleView; // the common bar
    bool isFirstCentral = false; // the home screen
    bool isInTabbarController = false; // the drawer container is reached through the tab container
    std::shared_ptr<WaitView> waitview; // the screen's own loading view
    std::shared_ptr<ToolBar> qoToolbar; // the bottom tool bar of the article screens

protected:
    void viewDidLoad() override;

private:
    // The drawer container, through the tab container when the screen sits in one.
    std::shared_ptr<ui::DrawerController> drawer() const;
};
