/*
 * Lists one reader's questions by reusing the base list and replacing its address, storage key and
 * waiting views. startLoadDataWithRollingWait fixes the reader, tries the stored page, picks a
 * waiting view by the result and then calls getData in either case. Local and network loading both
 * go through prepareRequest, which makes sure the shared request exists and carries the reader's
 * key.
 */
#include "Community/MyQuestionViewController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Shell/Base/AccountService.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTitleBarBottom = 64;

}

MyQuestionViewController::MyQuestionViewController()
{
    // A question list of no channel: the rows and heights of a question channel.
    topForumunit = std::make_shared<NewsCatogoryEntity>();
    topForumunit->style = 2;
    noticeDelay = kNoticeSeconds;
}

// The uid keeps the stored pages of different readers apart: uid 42 with an empty query gives
// "userid42_".
std::string MyQuestionViewController::cacheKey(int32_t uid, const std::string& query)
{
    return base::Text::format("userid%d_", uid) + query;
}

std::string MyQuestionViewController::pageAddress(int pageNumber)
{
    return ApiConfig::operation("ask.php", "mine").add("page", pageNumber).str();
}

void MyQuestionViewController::viewDidLoad()
{
    HomeTableViewController::viewDidLoad();
    showTitleNaviAction(2);
    const auto screen = ui::Screen::main().bounds();
    const double top = topTitleView ? topTitleView->frame().maxY() : kTitleBarBottom;
    tableView->setFrame({ 0, top, screen.width(), screen.height() - kTitleBarBottom });
    tableView->setContentOffset({ 0, 0 });
    // The query is part of the storage key, so it is emptied for the key to name the plain list.
    query.clear();
    // No search here: the bar and the line under it leave the table's head.
    if (searchBar) {
        searchBar->setHidden(true);
        if (auto line = searchBar->viewWithTag(kSearchLineTag))
            line->removeFromSuperview();
        tableView->setTableHeaderView(nullptr);
        searchBar = nullptr;
    }
}

void MyQuestionViewController::viewWillAppear(bool animated)
{
    HomeTableViewController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
}

void MyQuestionViewController::navLeftAction()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MyQuestionViewController::startLoadDataWithRollingWait()
{
    if (!userEntity)
        userEntity = AccountService::shared().loggedInUser();
    // With stored rows on screen a narrow strip shows progress and leaves them readable; with
    // none, the wait view fills the gap.
    if (getDataFromLocal())
        showPercentViewAction();
    else
        showLoadViewAction();
    getData();
}

void MyQuestionViewController::prepareRequest()
{
    // The call must name the base class. Unqualified, it would reach this class's override, which
    // calls prepareRequest again while httpnewslist is still null, without end.
    if (!httpnewslist) {
        // The base makes the request with its reply handlers on the first stored-page look-up.
        HomeTableViewController::getDataFromLocal();
    }
    // Set on each call and after the base look-up, so this key holds whatever the base put there.
    httpnewslist->topKey = cacheKey(userEntity ? userEntity->uid : 0, query);
    httpnewslist->isAsk = true;
}

bool MyQuestionViewController::getDataFromLocal()
{
    getdataFromNetwork = false;
    prepareRequest();
    httpnewslist->needSavedDataInLocal = false;
    return httpnewslist->readLocalList();
}

void MyQuestionViewController::getDataFromNetwork()
{
    prepareRequest();
    // Set after prepareRequest, so that a base look-up made there cannot overwrite it.
    getdataFromNetwork = true;
    latestFreshDate = base::RunLoop::main().now();
    httpnewslist->url = pageAddress(page);
    postPageRequest();
}

void MyQuestionViewController::showPercentViewAction()
{
    PercentActivityView::show(percentActiveView, { 0, kTitleBarBottom, ui::Screen::main().bounds().width(), kPercentHeight }, view());
}

void MyQuestionViewController::showLoadViewAction()
{
    // Made on first use and kept; the tests below stop a repeated call from adding it twice or
    // restarting a running animation.
    if (!waitview) {
        waitview = std::make_shared<WaitView>(ui::Rect { 0, 0, kWaitViewWidth, kWaitViewHeight });
        waitview->setBackgroundColor(ui::Color::clearColor());
        waitview->setUserInteractionEnabled(false);
    }
    const double screenHeight = ui::Screen::main().bounds().height();
    // Centred in the space below the title bar: on a screen 568 high, a wait view 100 high would
    // start at 64 + (568 - 64 - 100) / 2 = 266.
    waitview->setFrame({ 0, kTitleBarBottom + (screenHeight - kTitleBarBottom - kWaitViewHeight) / 2, kWaitViewWidth, kWaitViewHeight });
    if (!waitview->superview())
        view()->addSubview(waitview);
    if (!waitview->isRolling())
        waitview->startRoll();
}

void MyQuestionViewController::showEmptyTip()
{
    const auto screen = ui::Screen::main().bounds();
    itemsNoDataTip({ 0, 0, screen.width(), screen.height() - 146 });
}
