/*
 * Shows one channel's list under the common title bar by embedding a list controller in the home
 * screen's single-list mode. Loading the view builds the list, and the first appearance then
 * starts the search if the channel is the search list. The list calls back through its link to
 * this screen to show or finish the progress strip and to slide the title bar away and back around
 * a search. The bar, the list view and the table inside it are moved together in each slide.
 */
#include "News/Lists/ItemlistViewController.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/NewsListRules.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/SidraController.h"
#include "Views/PercentActivityView.h"
#include "platform/base/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

double barsTop() { return ParentController::barTop(ParentController::hasStatusStrip(base::Device::systemVersion())); }

}

void ItemlistViewController::viewDidLoad()
{
    // The home's set-up comes first, because the lines below adjust the title views and raise the
    // strip if these exist by then.
    HomeViewController::viewDidLoad();
    showCommonNaiviTitleAction();
    if (titleLabel)
        titleLabel->setText(categoryEntity ? categoryEntity->typeName : std::string());
    if (topTitleView)
        topTitleView->setHidden(true);

    const auto screen = ui::Screen::main().bounds();
    contentNewsView = std::make_shared<HomeTableViewController>();
    contentNewsView->topForumunit = categoryEntity;
    // The link back is weak: this screen owns the list, and a strong pointer would keep both alive
    // after a pop.
    contentNewsView->par = weak_from_this();
    contentNewsView->innerContent = true;
    contentNewsView->isOneItem = true;
    contentNewsView->firstLoad = true;
    contentNewsView->viewHeight = float(screen.height() - 64);
    const double top = naviTitleView->frame().maxY();
    // The inputs above are filled in before this first call for the view, because a view
    // controller loads its view on demand.
    auto listView = contentNewsView->view();
    listView->setFrame({ listView->frame().origin.x, top, listView->frame().width(), screen.height() - 64 });
    // The list keeps the screen's frame below the title bar whatever size this view is given.
    listView->setAutoresizingMask(ui::AutoresizingNone);
    // Bounds rather than frame: the table lies inside the list view, so the frame's top offset
    // would push it down a second time.
    contentNewsView->tableView->setFrame(listView->bounds());
    addChildViewController(contentNewsView);
    view()->addSubview(listView);
    // Raised after the list is added, or the list would lie over the bar; the strip goes above
    // both.
    view()->bringSubviewToFront(naviTitleView.get());
    if (percentActiveView)
        view()->bringSubviewToFront(percentActiveView.get());
    firstLoad = true;
}

void ItemlistViewController::viewWillAppear(bool animated)
{
    // The home's handling: the status strip, a reload after profile completion or another area,
    // and the close after a refused profile.
    HomeViewController::viewWillAppear(animated);
    // The flag is set on load and cleared at the end of this method, so coming back from a pushed
    // article does not start the search again.
    if (firstLoad && categoryEntity && NewsListRules::isSearchList(categoryEntity->cid))
        contentNewsView->beginSearchAction(false);
    firstLoad = false;
}

void ItemlistViewController::showPercentViewAction()
{
    PercentActivityView::show(percentActiveView, { 0, naviTitleView->frame().maxY(), ui::Screen::main().bounds().width(), kPercentHeight }, view());
}

void ItemlistViewController::refreshFinishedAction()
{
    PercentActivityView::finish(percentActiveView);
}

void ItemlistViewController::showSearchAction_withAnimate(bool show, bool animate)
{
    const auto screen = ui::Screen::main().bounds();
    const double y0 = barsTop();
    auto bar = naviTitleView;
    auto list = contentNewsView;
    // The list is null until the view has loaded, so an earlier call changes nothing.
    if (!bar || !list)
        return;
    if (show) {
        // An empty mask leaves the drawer no opening gesture while the search is shown.
        if (auto app = AppDelegate::shared(); app && app->drawerController())
            app->drawerController()->setOpenDrawerGestureModeMask(0);
        deallNavPanGestureAction(false);
        ui::View::animate(SearchSlide::kDuration, [bar, list, y0, screen] {
            bar->setFrame(SearchSlide::titleBarShown(bar->frame(), y0));
            list->view()->setFrame(SearchSlide::listShown(y0, screen.size));
            list->tableView->setFrame(list->view()->bounds());
        });
        return;
    }
    const double bottom = SearchSlide::visibleBottom(view()->frame().height(), screen.height());
    auto changes = [bar, list, y0, screen, bottom] {
        bar->setFrame(SearchSlide::titleBarHidden(y0, screen.width()));
        list->view()->setFrame(SearchSlide::listHidden(y0, screen.width(), bottom));
        list->tableView->setFrame(list->view()->bounds());
    };
    // Held weakly, so the reset is skipped if the list is gone by the time the slide ends.
    std::weak_ptr<HomeTableViewController> weakList = list;
    auto after = [weakList](bool) {
        if (auto shown = weakList.lock())
            shown->resetContentAction();
    };
    if (animate) {
        ui::View::animate(SearchSlide::kDuration, changes, after);
    } else {
        // The same two steps run at once, keeping the order of the animated way: frames first,
        // then the reset.
        changes();
        after(true);
    }
}

void ItemlistViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
