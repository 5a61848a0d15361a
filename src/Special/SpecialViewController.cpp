#include "Special/SpecialViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void SpecialViewController::viewDidLoad()
{
    HomeTableViewController::viewDidLoad();
    showCommonNaiviTitleAction();
    if (titleLabel)
        titleLabel->setText(newsunit ? newsunit->title : std::string());
    const double top = naviTitleView ? naviTitleView->frame().maxY() : 64;
    const auto screen = ui::Screen::main().bounds();
    tableView->setFrame({ 0, top, screen.width(), screen.height() - top });
}

void SpecialViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
