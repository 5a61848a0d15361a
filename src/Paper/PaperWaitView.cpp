/*
 * Shows and hides a screen's single loading view, kept in its waitview field; each step first
 * checks the current state, so a repeated call changes nothing.
 */
#include "Paper/PaperWaitView.h"

#include "Shell/Base/ParentController.h"
#include "Views/WaitView.h"

namespace paperwait {

void show(ParentController& screen)
{
    auto& wait = screen.waitview;
    if (!wait) {
        wait = std::make_shared<WaitView>(ui::Rect { 0, (screen.view()->frame().height() - 94) / 2, 320, 94 });
        wait->setBackgroundColor(ui::Color::clearColor());
        wait->setUserInteractionEnabled(false);
    }
    if (!wait->superview())
        screen.view()->addSubview(wait);
    if (!wait->isRolling())
        wait->startRoll();
}

void hide(ParentController& screen)
{
    if (screen.waitview && screen.waitview->isRolling()) {
        // The view stays in waitview, so the next show uses it again.
        screen.waitview->stopRoll();
        screen.waitview->removeFromSuperview();
    }
}

}
