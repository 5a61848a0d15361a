// The news list's search: the bar at the head of the table, the history panel, searching in
// place or in a pushed result list, and the slide of the title bar around the search mode.

#include "News/Lists/HomeTableViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/NewsListRules.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/SidraController.h"
#include "Views/WaitSingleError.h"
#include "platform/base/Device.h"
#include "platform/base/Text.h"
#include "platform/gfx/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// Goes with each query that doSearchAction writes to the search history, so that the entry is
// filed under this place.
constexpr const char* kSearchPlace = "news";
// Put back when a search ends, after the 0 that shuts the drawer's gestures off. kDrawerOpenMask
// in HomeViewController.cpp holds the same 30 for lists shown in the pager; change both together.
constexpr unsigned kAllDrawerGestures = 30;

void setDrawerGestures(unsigned mask)
{
    if (auto app = AppDelegate::shared(); app && app->drawerController())
        app->drawerController()->setOpenDrawerGestureModeMask(mask);
}

// True for empty text too, since nothing is found there either. " \n" gives npos and is blank; "
// a" gives index 1 and is not.
bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}

// Makes the bar and the history panel together. Later methods test searchBar alone and then use
// searchContentView, so one must not be built without the other.
void HomeTableViewController::buildSearchBar()
{
    const auto screen = ui::Screen::main().bounds();
    searchBar = std::make_shared<ui::SearchBar>(ui::Rect { 0, 0, screen.width(), ui::SearchBar::barHeight });
    searchBar->setPlaceholder("新闻搜索");
    searchBar->setDelegate(std::dynamic_pointer_cast<ui::SearchBarDelegate>(shared_from_this()));
    searchBar->traits().autocapitalization = ui::TextAutocapitalization::None;
    searchBar->traits().autocorrection = false;
    auto& field = searchBar->searchField()->layer();
    field.setCornerRadius(4);
    field.setBorderWidth(0.5);
    field.setBorderColor(ui::Color::fromRGB255(230, 230, 230));
    if (searchBar->backgroundView())
        searchBar->backgroundView()->removeFromSuperview();
    searchBar->setBackgroundColor(ui::Color::fromRGB255(250, 248, 251));
    // Sizing comes before the hairline and the panel, because both take their place from the final
    // bar height. A 44-point bar puts the half-point line at 43.5.
    searchBar->sizeToFit();
    auto line = std::make_shared<ui::View>(ui::Rect { 0, searchBar->frame().height() - 0.5, screen.width(), 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(220, 220, 220));
    line->setTag(kSearchLineTag);
    searchBar->addSubview(line);
    tableView->setTableHeaderView(searchBar);

    const double barHeight = searchBar->frame().height();
    // With a 44-point bar the panel starts at 44, or at 64 in a result list. Its height leaves out
    // the bar and 20 points in both cases: 568 - 44 - 20 = 504 on a 568-point screen.
    const double top = barHeight + (fromSearch ? 20 : 0);
    searchContentView = std::make_shared<SearchContentView>(ui::Rect { 0, top, screen.width(), screen.height() - barHeight - 20 });
    searchContentView->delegate = std::dynamic_pointer_cast<SearchContentDelegate>(shared_from_this());
    searchContentView->searchType = 0;
}

void HomeTableViewController::beginSearchAction(bool animate)
{
    if (!searchBar)
        return;
    // Set before the keyboard is asked for at the end. Becoming first responder reports the start
    // of editing, and searchBarTextDidBeginEditing would otherwise enter this method again.
    searching = true;
    searchContentView->reloadDataAction();
    searchBar->setShowsCancelButton(true, true);
    // A list inside another screen adds the panel at once and lets the owner do the slide. A list
    // on its own gets the panel from its own slide, once that has finished.
    if (par.lock()) {
        view()->addSubview(searchContentView);
        listOwner().showSearchAction_withAnimate(true, animate);
    } else {
        showSearchAction_withAnimate(true, animate);
    }
    setEditeAction(true);
}

void HomeTableViewController::searchBarTextDidBeginEditing(ui::SearchBar&)
{
    // Taking the keyboard again while the search mode is open opens nothing more.
    if (!searching)
        beginSearchAction(true);
}

void HomeTableViewController::searchBarCancelButtonClicked(ui::SearchBar&)
{
    // firstLoad stays set until a query is run. Cancelling before that leaves the screen
    // altogether; afterwards it just closes the search mode and keeps the list.
    if (firstLoad) {
        auto owner = par.lock();
        if (auto navigation = owner ? owner->navigationController() : nullptr)
            navigation->popViewControllerAnimated(true);
        return;
    }
    searching = false;
    setEditeAction(false);
    searchBar->setShowsCancelButton(false, true);
    searchContentView->removeFromSuperview();
    searchBar->setText("");
    listOwner().showSearchAction_withAnimate(false, true);
}

// A blank query returns before anything changes, so the search mode stays open. On a search list
// fromSearch has to be set before doSearchAction, which reads it to choose between loading here
// and pushing a new list.
void HomeTableViewController::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    if (blank(bar.text()))
        return;
    firstLoad = false;
    const bool newsSearch = NewsListRules::isSearchList(channelId());
    if (newsSearch)
        fromSearch = true;
    query = bar.text();
    doSearchAction();
    if (newsSearch)
        listOwner().showSearchAction_withAnimate(false, false);
}

// Follows the same path as the search button, but writes the picked text into the bar first and
// makes no blank test.
void HomeTableViewController::doSelectQuery(const std::string& picked)
{
    query = picked;
    searchBar->setText(picked);
    firstLoad = false;
    const bool newsSearch = NewsListRules::isSearchList(channelId());
    if (newsSearch)
        fromSearch = true;
    doSearchAction();
    if (newsSearch)
        listOwner().showSearchAction_withAnimate(false, false);
}

// Runs the text in query, which the caller must have set. The search mode is closed first in both
// cases; then a result list reloads itself, while a channel list pushes a new list for the
// results.
void HomeTableViewController::doSearchAction()
{
    DataBaseOperations::shareInst().addNewSearchHistoryAction_place(query, kSearchPlace);
    searching = false;
    setEditeAction(false);
    searchBar->setShowsCancelButton(false, true);
    searchContentView->removeFromSuperview();

    if (fromSearch) {
        // Old rows, page number and error view go before the request starts, so the new results
        // begin at page 1 in an empty table.
        rollArray.clear();
        listArray.clear();
        page = 1;
        hideItemsNoDataTip();
        reloadData();
        showSearchAction_withAnimate(false, false);
        freshPos = 0;
        if (waitviewrequestfail) {
            waitviewrequestfail->removeFromSuperview();
            waitviewrequestfail = nullptr;
        }
        showLoadViewAction();
        getDataFromNetwork();
        return;
    }

    searchBar->setText("");
    if (auto owner = par.lock()) {
        listOwner().showSearchAction_withAnimate(false, false);
        auto results = std::make_shared<HomeTableViewController>();
        // The new list gets the query and fromSearch before it is pushed, so it can load results
        // as soon as it appears. It holds its own copy of the query, which is why this list can
        // clear its own below.
        results->query = query;
        results->fromSearch = true;
        results->topForumunit = topForumunit;
        results->setHidesBottomBarWhenPushed(true);
        if (auto navigation = owner->navigationController())
            navigation->pushViewController(results, true);
    }
    query.clear();
}

void HomeTableViewController::setEditeAction(bool editing)
{
    if (!searchBar)
        return;
    if (editing)
        searchBar->becomeFirstResponder();
    else
        searchBar->resignFirstResponder();
}

void HomeTableViewController::doTableScrollAction()
{
    setEditeAction(false);
}

void HomeTableViewController::showSearchAction_withAnimate(bool show, bool animate)
{
    const auto screen = ui::Screen::main().bounds();
    const double y0 = barTop(hasStatusStrip(base::Device::systemVersion()));
    auto bar = topTitleView;
    auto table = tableView;
    if (show) {
        setDrawerGestures(0);
        deallNavPanGestureAction(false);
        // The completion holds the list weakly, so a list closed during the slide is not kept
        // alive and gets no panel. The animated block needs just the bar and the table and
        // captures those.
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        ui::View::animate(SearchSlide::kDuration, [bar, table, y0, screen] {
            if (bar)
                bar->setFrame(SearchSlide::titleBarShown(bar->frame(), y0));
            table->setFrame(SearchSlide::listShown(y0, screen.size));
        }, [weak](bool) {
            auto list = std::static_pointer_cast<HomeTableViewController>(weak.lock());
            if (list && list->searchContentView)
                list->view()->addSubview(list->searchContentView);
        });
        return;
    }
    // A list without a title bar of its own (one held by a screen) has nothing to slide back.
    if (!bar)
        return;
    // Reached just by a list with its own title bar. For the others the gestures are left as the
    // owning screen set them.
    setDrawerGestures(kAllDrawerGestures);
    deallNavPanGestureAction(true);
    auto changes = [bar, table, y0, screen] {
        bar->setFrame(SearchSlide::titleBarHidden(y0, screen.width()));
        table->setFrame(SearchSlide::listHidden(y0, screen.width(), screen.height()));
    };
    if (animate)
        ui::View::animate(SearchSlide::kDuration, changes);
    else
        changes();
}
