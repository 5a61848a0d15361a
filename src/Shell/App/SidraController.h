#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/DrawerController.h"

#include <memory>

namespace ui {
class PanGestureRecognizer;
}

// The drawer frame: the side-drawer container with the left and right drawers around the tab
// container of the centre. It changes the platform container in these ways:
// - every toggle and every pan step first posts kEndSearchEditNotification, and every pan step
//   closes the keyboard in the centre;
// - only the left drawer opens by pan (a leftward pull moves nothing); each pan step is passed on
//   to the home screen (HomeScreen::panMore_direction);
// - the full close slides the centre off towards the open drawer's far edge and back, for leaving
//   a drawer after a screen was pushed on the home stack;
// - the frame stays in portrait.
class SidraController : public ui::DrawerController {
public:
    // Posted, without object, before every toggle and every pan step.
    static constexpr const char* kEndSearchEditNotification = "EndSearchEditNoti";
    // The pause between the centre leaving the screen and coming back in a full close.
    static constexpr double fullCloseReturnDelay = 0.1;

    SidraController(std::shared_ptr<ui::ViewController> center, std::shared_ptr<ui::ViewController> left,
        std::shared_ptr<ui::ViewController> right);

    // Posts kEndSearchEditNotification, then toggles as the container does: opens the side when
    // nothing is open, closes it when it is the open side, else moves nothing and reports NO.
    void toggleDrawerSide(ui::DrawerSide side, bool animated, Completion completion = {}) override;
    void toggleDrawerSide_animated_completion(ui::DrawerSide side, bool animated, Completion completion = {})
    {
        toggleDrawerSide(side, animated, std::move(completion));
    }

    // With nothing open: nothing, and the completion is not called. Otherwise the centre slides
    // off to the far edge of the open drawer, comes back over the whole width after
    // fullCloseReturnDelay, and the drawer is closed; then the completion, once.
    void closedDrawerWithFullCloseAnimation_completion(bool animated, Completion completion = {});

    // Ends editing in the centre controller's view, which closes any keyboard in the centre.
    void closeCentralViewKeyboard();

    // The pan handling of the container's own pan, also used by the home screen's pager for its
    // own pan: closes the keyboard, posts kEndSearchEditNotification and moves the left drawer
    // with the gesture. Any pan recogniser will do.
    void panGestureCallback(ui::PanGestureRecognizer& recognizer) override;
    // Passes the pan on to the first screen of the selected tab's navigation stack when it is
    // the home screen.
    void panMore_direction(ui::PanGestureRecognizer& recognizer, bool direction);

    // The container's own pan recogniser, stored when the view loads.
    const std::shared_ptr<ui::PanGestureRecognizer>& pan() const { return m_pan; }
    void setPan(std::shared_ptr<ui::PanGestureRecognizer> pan) { m_pan = std::move(pan); }

    // Portrait only.
    bool shouldAutorotate() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }

protected:
    void setupGestureRecognizers() override;

private:
    static void postEndSearchEdit();
    // The step of a pan that began or changed.
    void followPan(ui::PanGestureRecognizer& recognizer);

    std::shared_ptr<ui::PanGestureRecognizer> m_pan;
    ui::Rect m_startingPanRect;
};
