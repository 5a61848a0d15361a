#include "Paper/PaperHomeViewController.h"

#include "platform/gfx/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

void PaperHomeViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();
    titleLabel->setText(kTitle);
}

void PaperHomeViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
