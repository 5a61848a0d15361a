#include "Account/ModifyPersonInfoViewController.h"

#include "platform/ui/Label.h"

void ModifyPersonInfoViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    showCommonNaiviTitleAction();
}

void ModifyPersonInfoViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    titleLabel->setText(showType == 1 ? "找回密码" : "修改资料");
}
