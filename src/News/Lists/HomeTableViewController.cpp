/*
 * Runs one news list: it looks for a stored first page, asks the network for the current one, and
 * appends further pages to the rows already shown. All loads share one HttpNewsList, whose
 * handlers lead to getdataDidFinished or getdataDidFailed for network replies and stored pages
 * alike; getdataFromNetwork, page and freshPos tell these two which case they are in. Progress,
 * login and profile completion go through listOwner, which is the parent if it can take that part
 * and otherwise this list. Ordinary rows are held in the list's own arrays, timeline rows in the
 * request.
 */
#include "News/Lists/HomeTableViewController.h"

#include "Account/ProfileReturn.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Lists/NewsListRules.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/LaunchSettingsKeys.h"
#include "Views/PercentActivityView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

const ui::Color kListBackground = ui::Color::fromRGB255(250, 248, 251);

size_t rowCount(const HttpNewsList& request) { return request.newsListArray.size(); }

}

HomeTableViewController::HomeTableViewController() = default;

// The request slot stops a load still under way.
HomeTableViewController::~HomeTableViewController() = default;

// shared_from_this needs an owning shared_ptr, so this must not be called from the constructor or
// the destructor.
std::shared_ptr<HomeTableViewController> HomeTableViewController::self()
{
    return std::static_pointer_cast<HomeTableViewController>(shared_from_this());
}

// Without a channel the style is 0 and the id is empty, so callers need no null check.
int HomeTableViewController::channelStyle() const { return topForumunit ? topForumunit->style : 0; }

std::string HomeTableViewController::channelId() const { return topForumunit ? topForumunit->cid : std::string(); }

std::shared_ptr<ui::ViewController> HomeTableViewController::ownerScreen()
{
    if (auto owner = par.lock())
        return owner;
    return shared_from_this();
}

// A parent that is gone or is not a NewsListOwner leaves the part to this list. The reference does
// not keep the parent alive, so use it at once and do not store it.
NewsListOwner& HomeTableViewController::listOwner()
{
    if (auto owner = std::dynamic_pointer_cast<NewsListOwner>(par.lock()))
        return *owner;
    return *this;
}

void HomeTableViewController::viewDidLoad()
{
    TablePullFreshParentVC::viewDidLoad();
    view()->setBackgroundColor(kListBackground);
    // The search bar heads the table (not on the special-topic page).
    if (!showSubject)
        buildSearchBar();
    if (fromSearch) {
        showTitleNaviAction(2);
        double top = topTitleView ? topTitleView->frame().maxY() : 0;
        auto screen = ui::Screen::main().bounds();
        tableView->setFrame({ 0, top, screen.width(), screen.height() - 64 });
    } else {
        // The query is part of the cache key and is posted with each page, so a list outside
        // search has to start with none; a search list keeps the one set before its view loaded.
        query.clear();
    }
    selectNewsId.clear();
    page = 1;
    if (NewsListRules::isTimeline(channelStyle()) && !fromSearch) {
        view()->setBackgroundColor(ui::Color::whiteColor());
        if (refreshHeaderView)
            refreshHeaderView->setBackgroundColor(ui::Color::whiteColor());
    }
    // This test looks at the channel, not at fromSearch: a list opened from a search still loads
    // here unless its channel is a search list. Outside search, the table is scrolled by the bar's
    // height, which puts the bar just above the visible top.
    if (!NewsListRules::isSearchList(channelId())) {
        startLoadDataWithRollingWait();
        if (fromSearch && searchBar)
            searchBar->setText(query);
        else if (searchBar)
            tableView->setContentOffset({ 0, searchBar->frame().height() });
    }
}

void HomeTableViewController::viewWillAppear(bool animated)
{
    TablePullFreshParentVC::viewWillAppear(animated);
    if (refreshHeaderView)
        refreshHeaderView->setBackgroundColor(
            NewsListRules::isTimeline(channelStyle()) && !fromSearch ? ui::Color::whiteColor() : kListBackground);
    if (refreshFooterView)
        refreshFooterView->setBackgroundColor(kListBackground);
    installQuestionBar();
    if (fromSearch && statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
    // With a living parent the return from profile completion is not handled here; otherwise both
    // the parent and this list could act on it, and Close would pop a screen.
    if (par.lock())
        return;
    // Back from profile completion: completed, the list loads again and its mark goes (a later
    // return must not close it); backed out, the screen closes.
    switch (ProfileReturn::appearing(AppState::shared(), goCommitInfo)) {
    case ProfileReturn::Action::Reload:
        startLoadDataWithRollingWait();
        break;
    case ProfileReturn::Action::Close:
        hasNoRightsAction();
        break;
    case ProfileReturn::Action::Show:
        break;
    }
}

// A stored page needs only the progress bar over it, while an empty list gets the rolling wait.
// The network is asked in both cases, and must be asked second: getDataFromLocal clears
// getdataFromNetwork and getData sets it again.
void HomeTableViewController::startLoadDataWithRollingWait()
{
    if (getDataFromLocal())
        listOwner().showPercentViewAction();
    else
        showLoadViewAction();
    getData();
}

// The request is made once and kept for later pages, because the ctime it holds goes into the next
// page's address and a timeline's rows are held in it.
void HomeTableViewController::ensureRequest()
{
    if (httpnewslist)
        return;
    httpnewslist = std::make_shared<HttpNewsList>();
    // Each page's reply and the stored page's replay reach the template operations, which a
    // derived list may override.
    httpnewslist->setReplyHandlers(
        self(),
        [](HomeTableViewController& list, HttpBase& request) { list.getdataDidFinished(request.shared_from_this()); },
        [](HomeTableViewController& list, HttpBase& request) { list.getdataDidFailed(request.shared_from_this()); });
}

// Returns whether a stored page was found. It uses the same key as getDataFromNetwork, so a page
// stored for one query is not looked up for another.
bool HomeTableViewController::getDataFromLocal()
{
    getdataFromNetwork = false;
    ensureRequest();
    httpnewslist->topKey = NewsListRules::cacheKey(channelId(), query);
    int style = channelStyle();
    if (NewsListRules::isQuestions(style))
        httpnewslist->isAsk = true;
    if (NewsListRules::isTimeline(style) && !fromSearch) {
        httpnewslist->messageTree = true;
        httpnewslist->page = 1;
    }
    // A page that is being read back from the store needs no saving again.
    httpnewslist->needSavedDataInLocal = false;
    return httpnewslist->readLocalList();
}

// Resetting freshPos makes the reply replace the rows instead of being appended. The failure view
// goes before the request starts, so a new failure builds a new one.
void HomeTableViewController::getData()
{
    page = 1;
    freshPos = 0;
    if (waitviewrequestfail) {
        waitviewrequestfail->removeFromSuperview();
        waitviewrequestfail = nullptr;
    }
    getDataFromNetwork();
}

// The page number is raised before the reply is known: with page 1 shown, the request is for page
// 2. getdataDidFailed corrects the number if that page does not arrive.
void HomeTableViewController::getMoreData()
{
    ++page;
    getDataFromNetwork();
}

// An empty result means the channel has no list to ask for. The ctime comes from the shared
// request, or is 0 before there is one.
std::string HomeTableViewController::listAddress(int pageNumber) const
{
    const std::string path = NewsListRules::pageQuery(channelId(), channelStyle(), pageNumber, httpnewslist ? httpnewslist->ctime : 0);
    return path.empty() ? std::string() : ApiConfig::apiUrl(path);
}

void HomeTableViewController::getDataFromNetwork()
{
    getdataFromNetwork = true;
    latestFreshDate = base::RunLoop::main().now();
    ensureRequest();
    httpnewslist->topKey = NewsListRules::cacheKey(channelId(), query);
    int style = channelStyle();
    if (!NewsListRules::isSearchList(channelId())) {
        if (NewsListRules::isTimeline(style) && !fromSearch) {
            httpnewslist->messageTree = true;
            httpnewslist->page = page;
        } else if (NewsListRules::isQuestions(style)) {
            httpnewslist->isAsk = true;
        }
    }
    // The address is built after ensureRequest because listAddress reads ctime from the request.
    httpnewslist->url = listAddress(page);
    if (httpnewslist->url.empty()) {
        // A channel of a style that has no list: nothing to ask for, so nothing to wait for.
        endWaits();
        doneLoadingTableViewData();
        showEmptyTip();
        reloadData();
        return;
    }
    postPageRequest();
}

// Later entries win: moreInfo replaces a device value of the same name, and the query is written
// last under "key". Only page 1 is marked for saving, which is also the only page getDataFromLocal
// restores.
void HomeTableViewController::postPageRequest()
{
    auto params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    params["key"] = query;
    httpnewslist->needSavedDataInLocal = page == 1;
    httpnewslist->startAFAsynHttpFormData(params);
}

// Ends both kinds of wait, as the caller does not know which one was shown. The rolling view is
// only taken off the screen; showLoadViewAction puts the same one back.
void HomeTableViewController::endWaits()
{
    listOwner().refreshFinishedAction();
    if (waitview && waitview->isRolling()) {
        waitview->stopRoll();
        waitview->removeFromSuperview();
    }
}

// Timeline rows live in the request, so this must not run before ensureRequest has made it.
void HomeTableViewController::emptyRows()
{
    if (NewsListRules::isTimeline(channelStyle()) && !fromSearch) {
        httpnewslist->timeArray.clear();
        httpnewslist->timeDic.clear();
    } else {
        rollArray.clear();
        navsArray.clear();
        listArray.clear();
    }
}

void HomeTableViewController::getdataDidFinished(const std::shared_ptr<HttpBase>&)
{
    endWaits();
    doneLoadingTableViewData();

    // A reply can arrive and still be a refusal. Any error level, including one not named here,
    // ends with no rows and no footer, and returns before the steps that follow a successful load.
    if (!httpnewslist->errorLevel.empty()) {
        if (httpnewslist->errorLevel == "need_login") {
            listOwner().gotoLoginVCAction();
        } else if (httpnewslist->errorLevel == "no_rights") {
            // The mark is set before the profile screen opens, so that the return from it can be
            // told from an ordinary appearance.
            listOwner().setGoCommitInfo(true);
            auto navigation = ownerScreen()->navigationController();
            if (auto router = AppRouter::current(); router && navigation)
                router->openProfileCompletion(*navigation);
        }
        emptyRows();
        removeFooterView();
        reloadData();
        return;
    }

    // Counted before addAD runs, so the advertisement row cannot make a short page look as if more
    // would follow.
    size_t rows = rowCount(*httpnewslist);
    if (freshPos != 0) {
        // addAD hands back its own vector, so moving the rows out of it leaves the request's array
        // whole. The roll pictures, navs and banner stay those of the first page.
        for (auto& row : addAD(httpnewslist->newsListArray))
            listArray.push_back(std::move(row));
        if (NewsListRules::mayHaveMore(rows)) {
            reloadData();
            handleFooterPullFresh();
        } else {
            removeFooterView();
            reloadData();
        }
    } else {
        rollArray = httpnewslist->roolArray;
        navsArray = httpnewslist->navs;
        listArray = addAD(httpnewslist->newsListArray);
        banner = httpnewslist->banner;
        newsstyle = httpnewslist->newsstyle;
        // Navs do not count as content: a reply that brings only navs is treated as empty.
        bool nothing = rollArray.empty() && listArray.empty() && banner.empty();
        // An empty stored page does not raise the tip, since only a network reply can show that
        // the channel has nothing.
        if (nothing && getdataFromNetwork) {
            showEmptyTip();
            // The rows were replaced by none: the table must not keep showing the old ones.
            reloadData();
        } else {
            hideItemsNoDataTip();
            // A stored page gets no footer here, however many rows it has; the footer comes with
            // the network reply.
            if (NewsListRules::mayHaveMore(rows) && getdataFromNetwork) {
                addFooterPullFresh();
                reloadData();
                handleFooterPullFresh();
            } else {
                reloadData();
            }
        }
        // Runs for first pages only, so appending a page does not move the reader. With a bar 44
        // high the offset is 45.
        if (!fromSearch && searchBar)
            tableView->setContentOffset({ 0, searchBar->frame().height() + 1 });
    }

    getDataFinishedDidExcuted = true;
    auto& defaults = base::UserDefaults::standard();
    // The setting is changed before the timer starts, so a second reply within the delay, such as
    // the network page after the stored one, does not schedule the call twice. The weak pointer
    // lets the list close meanwhile; then nothing happens.
    if (defaults.string(LaunchSettingsKeys::kNumberTimeKey) == kNumberTimeFirst) {
        defaults.set(LaunchSettingsKeys::kNumberTimeKey, kNumberTimeLater);
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        base::RunLoop::main().after(kOpenPushDelay, [weak] {
            if (auto list = std::static_pointer_cast<HomeTableViewController>(weak.lock()))
                list->openPushMessage();
        });
    }
}

// On a screen 568 high the search tip is 568 - 64 - 44 = 460 high and starts 44 down; otherwise it
// covers the table's height.
void HomeTableViewController::showEmptyTip()
{
    auto screen = ui::Screen::main().bounds();
    if (fromSearch)
        itemsNoDataTip({ 0, 44, screen.width(), screen.height() - 64 - 44 });
    else
        itemsNoDataTip({ 0, 0, screen.width(), tableView->frame().height() });
}

void HomeTableViewController::getdataDidFailed(const std::shared_ptr<HttpBase>& request)
{
    doneLoadingTableViewData();
    endWaits();
    // The stored page is only looked for when the first page failed; finding it draws it again.
    bool stored = page == 1 && getDataFromLocal();
    // For a later page the stored one is not even read, as the test of page comes first. The
    // choice needs the number of the page that failed, so page is corrected only at the end.
    if (NewsListRules::failureShown(page, stored) == NewsListRules::FailureShown::Notice) {
        alert(request->errorMsg);
    } else {
        // Repeated failures reuse the same view until getData drops it. It leaves 50 points free
        // above and below: a table 500 high gives it 400.
        if (!waitviewrequestfail) {
            auto screen = ui::Screen::main().bounds();
            waitviewrequestfail = std::make_shared<WaitSingleError>(
                ui::Rect { 0, 50, screen.width(), tableView->frame().height() - 100 });
            waitviewrequestfail->setBackgroundColor(ui::Color::clearColor());
            std::weak_ptr<ui::ViewController> weak = weak_from_this();
            // The list owns this view and its button, so a strong capture would form a cycle that
            // keeps the list alive.
            waitviewrequestfail->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
                if (auto list = std::static_pointer_cast<HomeTableViewController>(weak.lock()))
                    list->failButtonClicked();
            });
        }
        waitviewrequestfail->errLabel()->setText(request->errorMsg);
        tableView->addSubview(waitviewrequestfail);
    }
    // The failed page was never shown: the next pull asks for it again.
    page = NewsListRules::pageAfterFailure(page);
}

// Starts again at page 1 from the network alone; getData takes the failure view away.
void HomeTableViewController::failButtonClicked()
{
    showLoadViewAction();
    getData();
}

// Takes the rows by value, so the added row does not end up in the request's array. It is applied
// to each page separately, and the setting and that page's row count decide whether a row is
// added.
std::vector<HttpNewsList::Row> HomeTableViewController::addAD(std::vector<HttpNewsList::Row> rows)
{
    if (!NewsListRules::getsAdRow(base::UserDefaults::standard().boolValue(HttpUpdate::kShowAdKey), rows.size()))
        return rows;
    auto ad = std::make_shared<NewsUnit>();
    // The added row is an ordinary NewsUnit at the end of the page, set apart by this value.
    ad->intFunc = 18;
    rows.emplace_back(std::move(ad));
    return rows;
}

void HomeTableViewController::reloadData()
{
    tableView->reloadData();
}

// May be called while the wait is already showing: the view is built once, and is neither added
// nor started a second time.
void HomeTableViewController::showLoadViewAction()
{
    if (!waitview) {
        waitview = std::make_shared<WaitView>(ui::Rect { 0, 0, kWaitViewWidth, kWaitViewHeight });
        waitview->setBackgroundColor(ui::Color::clearColor());
        // Touches pass through the wait view to the table beneath.
        waitview->setUserInteractionEnabled(false);
    }
    double y = (view()->frame().height() - kWaitViewHeight) / 2;
    // The later case wins: search is tested last, so its place below the title bar replaces the
    // one for inner content.
    if (innerContent)
        y = (viewHeight - kWaitViewHeight) / 2;
    if (fromSearch) {
        double top = topTitleView ? topTitleView->frame().maxY() : 0;
        y = top + (ui::Screen::main().bounds().height() - 64 - kWaitViewHeight) / 2;
    }
    auto frame = waitview->frame();
    waitview->setFrame({ 0, y, frame.width(), frame.height() });
    if (!waitview->superview())
        view()->addSubview(waitview);
    if (!waitview->isRolling())
        waitview->startRoll();
}

// showPercentViewAction and refreshFinishedAction share percentActiveView. Both are reached
// through listOwner, so the bar is ended on the same screen that started it as long as the parent
// stays.
void HomeTableViewController::showPercentViewAction()
{
    const double top = topTitleView ? topTitleView->frame().maxY() : 0;
    PercentActivityView::show(percentActiveView, { 0, top, ui::Screen::main().bounds().width(), kPercentHeight }, view());
}

void HomeTableViewController::refreshFinishedAction()
{
    PercentActivityView::finish(percentActiveView);
}

// Skips the stored page, so the rows on screen stay until the reply replaces them.
void HomeTableViewController::getDataWithShowingRefreshHeader()
{
    listOwner().showPercentViewAction();
    getData();
}

// Uses the owner screen's navigation, since a list inside a parent may have none of its own.
// Without a router or navigation nothing opens.
void HomeTableViewController::gotoLoginVCAction()
{
    auto router = AppRouter::current();
    auto navigation = ownerScreen()->navigationController();
    if (router && navigation)
        router->openLogin(*navigation, {});
}

// The root screen cannot be popped: with one controller on the stack the list stays, with two it
// closes.
void HomeTableViewController::hasNoRightsAction()
{
    auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}

// Looks at the views above the list's own view and at the application's windows, leaving out the
// list's own notice. A window that is also an ancestor is visited twice, so the result may name a
// notice twice and is no count.
std::vector<std::shared_ptr<ui::Notice>> HomeTableViewController::noticesOver()
{
    std::vector<std::shared_ptr<ui::View>> hosts;
    for (auto above = view()->superview(); above; above = above->superview())
        hosts.push_back(above);
    for (const auto& window : ui::Application::shared().windows())
        hosts.push_back(window);
    std::vector<std::shared_ptr<ui::Notice>> shown;
    for (const auto& host : hosts) {
        if (auto notice = ui::Notice::noticeOn(*host); notice && notice != hud && notice->isShowing())
            shown.push_back(std::move(notice));
    }
    return shown;
}

// Call this while the notice of the send is showing, as only notices visible now are kept. Each
// call replaces the earlier set, and the weak pointers do not prolong a notice's life.
void HomeTableViewController::keepNoticesOfASend()
{
    m_sendNotices.clear();
    for (const auto& notice : noticesOver())
        m_sendNotices.push_back(notice);
}

void HomeTableViewController::alert(const std::string& text)
{
    // The notice of a sent question stays its whole time: the question was taken, whatever a
    // load of the list brings meanwhile, and the list still shows what it showed.
    std::erase_if(m_sendNotices, [](const std::weak_ptr<ui::Notice>& kept) {
        auto notice = kept.lock();
        return !notice || !notice->isShowing();
    });
    // The new text is dropped, not queued, while a kept notice is still up.
    if (!m_sendNotices.empty())
        return;
    // One notice at a time: a notice still up over the list (one a closed screen left on a
    // window) gives way to the list's.
    for (const auto& shown : noticesOver())
        shown->hide();
    // The list's own notice is made once and reused; noticesOver leaves it out, so the loop above
    // does not hide it and a new text simply replaces the old one.
    if (!hud)
        hud = std::make_shared<ui::Notice>();
    hud->setText(text);
    hud->showOn(view(), noticeDelay);
}
