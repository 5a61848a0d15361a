#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace ui {

class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;
class Touch;

// The values are the platform's: 0 none, 1 left, 2 right.
enum class DrawerSide { None = 0, Left = 1, Right = 2 };

// Gestures that may open a drawer (bits of openDrawerGestureModeMask).
enum OpenDrawerGesture : unsigned {
    OpenDrawerGestureNone = 0,
    OpenDrawerGesturePanningNavigationBar = 0x02,
    OpenDrawerGesturePanningCenterView = 0x04,
    OpenDrawerGestureBezelPanningCenterView = 0x08, // from the screen edge
    OpenDrawerGestureCustom = 0x10, // asked of the should-recognise-touch block
    OpenDrawerGestureAll = 0x1e,
};

// Gestures that may close an open drawer (bits of closeDrawerGestureModeMask).
enum CloseDrawerGesture : unsigned {
    CloseDrawerGestureNone = 0,
    CloseDrawerGesturePanningNavigationBar = 0x02,
    CloseDrawerGesturePanningCenterView = 0x04,
    CloseDrawerGestureBezelPanningCenterView = 0x08,
    CloseDrawerGestureTapNavigationBar = 0x10,
    CloseDrawerGestureTapCenterView = 0x20,
    CloseDrawerGesturePanningDrawerView = 0x40, // on the open drawer, outside the centre
    CloseDrawerGestureCustom = 0x80,
    CloseDrawerGestureAll = 0xfe,
};

// The side-drawer container: a centre controller that slides aside to uncover a drawer controller
// on its left or right.
//
// The drawers lie under the centre container view; opening a side moves the centre container by
// that drawer's maximum width (right for the left drawer, left for the right one). Moves take
// `animationDurationForAnimationDistance` seconds: the distance at `animationVelocity` points per
// second, at least `minimumAnimationDuration`. They end on the main run loop, where the drawer
// hears its did… appearance call, the open side changes and the completion runs with
// finished = true; a move that another one interrupts ends at once with finished = false. Without
// animation everything, the completion included, happens inside the call.
//
// While a drawer is open the centre takes no touches except on its navigation bar: touches on
// it reach the container's recognisers, which close the drawer as the close mask allows. The
// container's pan follows the finger and snaps open or closed when let go; subclasses may
// replace its handling (panGestureCallback) and build on the steps below.
class DrawerController : public ViewController {
public:
    using Completion = std::function<void(bool finished)>;
    // Told how far the drawer on `side` is uncovered (0 to 1) whenever that changes.
    using VisualStateBlock = std::function<void(DrawerController&, DrawerSide side, double percentVisible)>;
    using GestureCompletionBlock = std::function<void(DrawerController&, GestureRecognizer&)>;
    // Decides the gestures of the Custom mask bits.
    using ShouldRecognizeTouchBlock = std::function<bool(DrawerController&, GestureRecognizer&, const Touch&)>;

    DrawerController();
    DrawerController(std::shared_ptr<ViewController> center, std::shared_ptr<ViewController> left,
        std::shared_ptr<ViewController> right);
    ~DrawerController() override;

    const std::shared_ptr<ViewController>& centerViewController() const { return m_center; }
    void setCenterViewController(std::shared_ptr<ViewController> controller);
    const std::shared_ptr<ViewController>& leftDrawerViewController() const { return m_left; }
    void setLeftDrawerViewController(std::shared_ptr<ViewController> controller);
    const std::shared_ptr<ViewController>& rightDrawerViewController() const { return m_right; }
    void setRightDrawerViewController(std::shared_ptr<ViewController> controller);
    std::shared_ptr<ViewController> sideDrawerViewController(DrawerSide side) const;

    DrawerSide openSide() const { return m_openSide; }

    double maximumLeftDrawerWidth() const { return m_maximumLeftWidth; }
    void setMaximumLeftDrawerWidth(double width);
    double maximumRightDrawerWidth() const { return m_maximumRightWidth; }
    void setMaximumRightDrawerWidth(double width);
    // Whether a pan may pull a drawer a little beyond its width.
    bool shouldStretchDrawer() const { return m_shouldStretchDrawer; }
    void setShouldStretchDrawer(bool stretch) { m_shouldStretchDrawer = stretch; }
    unsigned openDrawerGestureModeMask() const { return m_openMask; }
    void setOpenDrawerGestureModeMask(unsigned mask) { m_openMask = mask; }
    unsigned closeDrawerGestureModeMask() const { return m_closeMask; }
    void setCloseDrawerGestureModeMask(unsigned mask) { m_closeMask = mask; }

    // Opening a side without a drawer, or DrawerSide::None, moves nothing and reports NO. Opening
    // one side while the other is open closes the other at once.
    virtual void openDrawerSide(DrawerSide side, bool animated, Completion completion = {});
    // With nothing open the centre is only put back in place.
    virtual void closeDrawerAnimated(bool animated, Completion completion = {});
    // Opens the side when nothing is open, closes it when it is the open side, and otherwise
    // moves nothing and reports NO.
    virtual void toggleDrawerSide(DrawerSide side, bool animated, Completion completion = {});

    // Both load the view. The centre controller's view fills the centre container.
    const std::shared_ptr<View>& centerContainerView();
    const std::shared_ptr<View>& childControllerContainerView();

    double animationVelocity() const { return m_animationVelocity; }
    void setAnimationVelocity(double pointsPerSecond);
    double animationDurationForAnimationDistance(double distance) const;

    void setDrawerVisualStateBlock(VisualStateBlock block) { m_visualState = std::move(block); }
    void updateDrawerVisualStateForDrawerSide(DrawerSide side, double percentVisible);
    // Puts the drawer's view back to its plain look (alpha 1, no transform).
    void resetDrawerVisualStateForDrawerSide(DrawerSide side);

    // Runs after a pan has been let go and the drawer has snapped open or closed.
    void setGestureCompletionBlock(GestureCompletionBlock block) { m_gestureCompletion = std::move(block); }
    void setGestureShouldRecognizeTouchBlock(ShouldRecognizeTouchBlock block) { m_shouldRecognizeTouch = std::move(block); }
    // Made with the view.
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }

    // The steps of the pan, for subclasses that handle it themselves.
    // Snaps open or closed after a pan that ended at the given speed (points per second).
    void finishAnimationForPanGestureWithXVelocity(double xVelocity, Completion completion);
    // The centre's x for a pan that would put it at `originX`: kept within the drawers that exist
    // and their widths (a little beyond when stretching) and rounded to whole points.
    double roundedOriginXForDrawerConstraints(double originX) const;
    // Shows the side's drawer view under the centre (hiding the other side's) and begins its
    // appearance; the caller ends it.
    void prepareToPresentDrawer(DrawerSide side, bool animated);
    // Makes the side, which a pan has begun to uncover, the open one: the drawer open until now
    // disappears and the side's drawer appears, both at once.
    void uncoverDrawerSide(DrawerSide side);
    // After a pan was let go or cancelled: snaps open or closed at the pan's speed, then tells
    // the gesture-completion block, with that recogniser.
    void finishPan(PanGestureRecognizer& recognizer);

    static constexpr double defaultAnimationVelocity = 840;
    static constexpr double minimumAnimationDuration = 0.15;
    static constexpr double defaultMaximumDrawerWidth = 280;
    static constexpr double bezelRange = 20;
    // A pan let go faster than this follows its direction whatever the position.
    static constexpr double panVelocityXAnimationThreshold = 200;

protected:
    void loadView() override;
    // The centre, and the open side's drawer.
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

    void setOpenSide(DrawerSide side);
    // Makes the pan and the tap recognisers and adds them to the view, when the view loads.
    virtual void setupGestureRecognizers();
    virtual void panGestureCallback(PanGestureRecognizer& recognizer);
    virtual void tapGestureCallback(TapGestureRecognizer& recognizer);

private:
    class Gestures;
    void setSideController(DrawerSide side, std::shared_ptr<ViewController> controller);
    std::shared_ptr<ViewController>& slot(DrawerSide side);
    void layoutDrawerView(DrawerSide side);
    bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch);
    bool isTouchInCenterNavigationBar(const Touch& touch) const;
    void moveCenter(double x, double duration, bool animated, const std::function<void()>& alongside,
        std::function<void(bool)> end);

    std::shared_ptr<ViewController> m_center;
    std::shared_ptr<ViewController> m_left;
    std::shared_ptr<ViewController> m_right;
    std::shared_ptr<View> m_childContainer;
    std::shared_ptr<View> m_centerContainer;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    std::shared_ptr<Gestures> m_gestures;
    VisualStateBlock m_visualState;
    GestureCompletionBlock m_gestureCompletion;
    ShouldRecognizeTouchBlock m_shouldRecognizeTouch;
    Rect m_startingPanRect;
    double m_maximumLeftWidth { defaultMaximumDrawerWidth };
    double m_maximumRightWidth { defaultMaximumDrawerWidth };
    double m_animationVelocity { defaultAnimationVelocity };
    unsigned m_openMask { OpenDrawerGestureNone };
    unsigned m_closeMask { CloseDrawerGestureNone };
    DrawerSide m_openSide { DrawerSide::None };
    bool m_shouldStretchDrawer { true };
};

}
