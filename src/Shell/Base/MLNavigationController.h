#pragma once

#include "platform/base/RunLoop.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Image;
class ImageView;
class PanGestureRecognizer;
class Snapshot;
class View;
}

// The navigation controller of the centre, with drag-back: a rightward pan drags the top screen
// with the finger over a shrunken, darkened picture of the screen beneath, and letting go more
// than 50 pt right of where the pan began pops it. A push only notes the screen beneath;
// `screenShotsList` holds one entry per screen below the top one (element i is the screen at
// stack position i), except that pushing a screen that leaves no note (the profile completion:
// ParentController::notesScreenBeneathForDragBack) adds none. The picture of the last entry is
// drawn when a drag-back starts, at what the screen shows of it, and goes from the view when the
// drag-back is over, so no screen that is not being dragged keeps a picture; its pixels are kept
// to draw the next drag-back's picture in, while there is a screen beneath the top one and for
// kKeepPictureSeconds after the stack came back to its root. Pictures the screen beneath gave back on a memory
// warning are drawn by their stand-ins and decoded meanwhile; when they are back, the picture of a
// drag-back under way is drawn again.
//
// The pan exists only while the top screen allows it (the base screen adds and removes it on
// appearance); `canDragBack` switches the drag-back off altogether. While `navigationInEdite` is
// set, a pan that begins leftwards is handed to the edit-mode list on top through
// "EditeGesturePassNoti" instead. Main thread only.
class MLNavigationController : public ui::NavigationController, public ui::GestureRecognizerDelegate {
public:
    // --- Decisions, kept apart from the views ---
    // What letting go does, by how far right of its start the finger is (d).
    enum class Release {
        Close, // d > 50: the screen slides out and is popped
        Restore, // 0 < d <= 50: the screen slides back
        Stay, // d <= 0: nothing moves
    };
    static Release releaseFor(double d);

    // The look of the drag at x, computed in single precision: the screen's left edge (x kept
    // within 0..320), the picture's scale (0.95 at rest, 1 at 320) and the mask's alpha (0.4 at
    // rest, 0 at 320).
    struct DragLook {
        float x;
        float scale;
        float maskAlpha;
    };
    static DragLook dragLook(float x);

    static constexpr float kDragRange = 320; // fixed, whatever the screen's width
    static constexpr double kCloseDistance = 50;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kScaleTransitionDuration = 0.5;
    static constexpr double kReplaceTransitionDuration = 0.5;
    // How long the last picture's pixels are kept once no screen is beneath the top one.
    static constexpr double kKeepPictureSeconds = 30;

    static constexpr const char* kEditeGesturePassNotification = "EditeGesturePassNoti";
    static constexpr const char* kEditeOverNotification = "EditeOverNoti";
    static constexpr const char* kEndSearchEditNotification = "EndSearchEditNoti";
    static constexpr const char* kViewWillBeClosedNotification = "ViewWillBeClosedNoti";

    MLNavigationController();
    explicit MLNavigationController(std::shared_ptr<ui::ViewController> root);
    ~MLNavigationController() override;

    // --- The stack, keeping the pictures parallel to it ---
    // Notes the visible screen first, unless the stack is empty or the new screen leaves no note.
    void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override;
    // Drops the last entry, unless the top screen left no note.
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override;
    // Drop the entries of the screens above the target.
    std::vector<std::shared_ptr<ui::ViewController>> popToViewController(
        const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    std::vector<std::shared_ptr<ui::ViewController>> popToRootViewControllerAnimated(bool animated) override;
    // Pops to the screen, first dropping the entries from position `index` on; an index that is
    // negative or not below the number of entries drops none. Callers pass the target's
    // position.
    std::vector<std::shared_ptr<ui::ViewController>> popToViewController_animated_index(
        const std::shared_ptr<ui::ViewController>& controller, bool animated, int index);
    // Drops every entry and pops to the root.
    std::vector<std::shared_ptr<ui::ViewController>> popToRootViewControllerAnimatedAction(bool animated);
    // Replaces the top screen, both steps without animation, under a 0.5 s move-in of the whole
    // view from the bottom (YES) or the top (NO). The entries stay: the screens beneath are the
    // same.
    void removePusherWhenPushViewController_direction(std::shared_ptr<ui::ViewController> controller, bool direction);
    // Replaces the top screen: a pop without animation, then a push with the flag.
    void removePusherWhenPushViewController_Animated(std::shared_ptr<ui::ViewController> controller, bool animated);

    // The picture a drag-back shows now: the last entry's screen as it shows in this controller
    // (its view, and the navigation bar when that is shown), at the screen's scale and of the part
    // of the controller's view that the window shows. Null when there is no entry or its screen
    // is gone. Drawn in the pixels of the picture answered last when no one else holds that any
    // more, else in new ones: a picture held never changes.
    std::shared_ptr<ui::Image> pictureOfScreenBeneath();
    // The picture a push slides away, drawn in the kept pixels when no one shows them: a push
    // then takes no screenful of fresh pages beside them.
    std::shared_ptr<ui::Image> pictureOfView() override;
    // The seconds the last drag-back start spent drawing its picture (0 when it drew none): the
    // program's figures give it as the cost of starting a drag-back.
    double lastPictureSeconds() const { return m_lastPictureSeconds; }

    // --- The drag-back pan ---
    // Adds the pan to the view once.
    void addNavPanGesture();
    void removeNavPanGesture();
    // Every event of the pan (the drag-back itself).
    void paningGestureReceive(ui::PanGestureRecognizer& pan);
    // A screen whose own scroll view has the pan hands it over: the drag-back goes on from
    // `startPoint` (where the screen saw the pan begin, in window coordinates).
    void getDetailScrollGestureAction_startPoint(ui::PanGestureRecognizer& pan, ui::Point startPoint);
    // Puts the drag at x: the view's left edge, the picture's scale and the mask (dragLook).
    void moveViewWithX(float x);
    // Puts the picture of the screen beneath, under its mask, behind the view; it is drawn here,
    // unless the picture already behind the view shows that screen.
    void prepareToAnimated();
    void removeBkView();
    // Tells the top screen that a drag-back pan ended, when it is a base screen.
    void mlnavigationPanEnded(ui::PanGestureRecognizer& pan);
    // Hands a pan to the top screen when it is a base screen.
    void tryPanToRightDrawer(ui::PanGestureRecognizer& pan);

    // --- Other services ---
    // A full-screen black view just behind the controller's view (YES) or none (NO).
    void setBlackGroundViewAction(bool shown);
    // A drag-back without a finger: the screen slides out in 0.5 s and is popped.
    void popScaleTransitionAnimated();

    // --- The pan's delegate ---
    // A touch on the video seek bar never starts a drag-back.
    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return true; }
    bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&, ui::GestureRecognizer&) override
    {
        return navigationInConverSation;
    }

    // --- Fields ---
    bool canDragBack = true;
    bool navigationInEdite = false; // the top screen is an edit-mode list that takes leftward pans
    bool isLeftDrag = false; // the current pan was handed to the edit-mode list
    bool navigationInConverSation = false; // never set
    bool isMoving = false; // a drag-back is under way
    std::shared_ptr<ui::PanGestureRecognizer> recognizer; // the drag-back pan, while allowed
    std::shared_ptr<ui::View> backgroundView; // behind the view during a drag: picture and mask
    // The screens the drag-back shows beneath the top one, without their pictures.
    std::vector<std::weak_ptr<ui::ViewController>> screenShotsList;

    // The picture under the moving screen and the black view over it, while a drag lasts.
    const std::shared_ptr<ui::ImageView>& lastScreenShotView() const { return m_lastScreenShotView; }
    const std::shared_ptr<ui::View>& blackMask() const { return m_blackMask; }
    const std::shared_ptr<ui::View>& blackgroundView() const { return m_blackgroundView; }

    // The screen a drag-back draws next loads its text's fonts again once the warning's release
    // of them comes (ui::Application::loadAfterFontsGo), a third of a frame a turn.
    void didReceiveMemoryWarning() override;

protected:
    void viewDidAppear(bool animated) override;

private:
    // Slides the view to `x` in `duration`, then runs `then` while the controller lives.
    void slideTo(float x, double duration, void (MLNavigationController::*then)());
    // The end of a closing slide: the top screen popped and the view back in place.
    void finishClosing();
    // The end of a restoring slide.
    void finishRestoring();
    // Step 5 of the pan for its end states; false when the pan goes on to move the view.
    bool handlePanEnd(ui::PanGestureRecognizer& pan, ui::Point location);
    void setViewX(double x);
    // A picture given back by the screen beneath is back: the drag-back's picture is drawn again.
    void pictureCameBack();
    // Lets the last picture's pixels go in kKeepPictureSeconds, unless a screen is beneath the
    // top one by then.
    void keepPictureAWhile();
    // Paints the screen as a drag-back shows it, `area` being the part of this view on screen.
    void paintScreen(ui::Painter& painter, ui::View& screenView, ui::Rect area);
    // Draws `paint` into the kept picture's pixels when no one else holds them and they are of
    // the size; false when a new picture is needed.
    bool drawInKeptPicture(ui::Size size, const std::function<void(ui::Painter&)>& paint);
    // Whether the kept pixels may be drawn in again: they are kept and no one else shows them.
    bool keptPictureIsFree() const { return m_picture && m_picture.use_count() == 1; }

    std::shared_ptr<ui::View> m_blackgroundView;
    ui::Point m_startTouch;
    std::shared_ptr<ui::ImageView> m_lastScreenShotView;
    std::shared_ptr<ui::View> m_blackMask;
    double m_lastPictureSeconds = 0;
    // The picture drawn last, whose pixels the next one is drawn in when no one else holds it.
    std::shared_ptr<ui::Snapshot> m_picture;
    base::Timer m_pictureKept;
    bool m_redrawPosted = false;
};
