/*
 * Loads an article's comments page by page and shows them as a table whose sections and rows are
 * worked out by `state`. Replies come back through one list request into listFinished or
 * listFailed; a good reply is merged into `state` before the table reloads, and the table
 * callbacks read only from there. While `newsdetailvc` is alive, the first-page reply goes to that
 * article; otherwise the page replays and writes a stored copy itself. Taps on rows and buttons
 * change flags on the comment objects and reload, so heights and cells are computed again from the
 * same data.
 */
#include "News/Detail/NewsCommentViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleInputs.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/Base/AccountService.h"
#include "Views/ExpectionHandleView.h"
#include "Views/HorizonLine.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/Device.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace {

// Holds the title label made in cellForRow, which starts at 16 and is 40 high: it ends at 56, one
// point above the row's end.
constexpr double kSectionTitleHeight = 57;
constexpr double kLoadMoreHeight = 70;
constexpr double kToolBarHeight = 49;
constexpr double kWaitHeight = 94;
constexpr int kTitleLabelTag = 100;

double screenWidth() { return ui::Screen::main().bounds().width(); }

}

NewsCommentViewController::NewsCommentViewController() = default;

// The request slots drop what is still under way.
NewsCommentViewController::~NewsCommentViewController()
{
    m_reload.cancel();
    // The handle is cancelled although its closure holds the page weakly, so no scroll task
    // outlives the page.
    m_fixPosition.cancel();
}

std::shared_ptr<NewsCommentViewController> NewsCommentViewController::self()
{
    // shared_from_this needs a shared_ptr that already owns the page, so this must not be called
    // from the constructor or the destructor.
    return std::static_pointer_cast<NewsCommentViewController>(shared_from_this());
}

std::string NewsCommentViewController::itemId() const
{
    // The list request sends this id, while the stored copy is looked up and written under `func`
    // and the plain `newsid`.
    return showPaper ? ArticleInputs::paperItemId(showTime, banci, newsid) : newsid;
}

void NewsCommentViewController::viewDidLoad()
{
    TablePullFreshParentVC::viewDidLoad();
    removeHeaderView();
    view()->setBackgroundColor(ui::Color::fromRGB255(250, 248, 251));
    // Requests read `state.page`; `page` is a mirror that has to be copied after each change of
    // the state.
    state.beginFirstPage();
    page = state.page;
    // The login is read before getData below, because the request URL carries the user id and the
    // rows are measured with `isLogin`.
    if (AccountService::shared().isLoggedIn()) {
        loginunit = AccountService::shared().loggedInUser();
        isLogin = true;
    }
    tableView->setFrame(view()->bounds());
    tableView->setAutoresizingMask(ui::FlexibleHeight);
    tableView->setBounces(true);
    // An unset weak pointer counts as expired too. An embedding article therefore has to set
    // `newsdetailvc` before the view loads, or the page takes the standalone path, with its own
    // bar, stored copy and request.
    if (newsdetailvc.expired()) {
        setToolView();
        // The stored copy is read before getData, because the `localCommentJson` it fills keeps
        // the wait view from covering comments that can already be shown.
        auto stored = DataBaseOperations::shareInst().getDetailAction_aid(func, newsid);
        if (auto comments = stored.find("commentjson"); comments != stored.end())
            readLocalData(comments->second);
        getData();
        tableView->setFrame({ 0, 0, screenWidth(), view()->bounds().height() - kToolBarHeight });
    }
    gotoLoginType = -1;
    deallIdString.clear();
}

void NewsCommentViewController::setNdUnit(std::shared_ptr<NewsDetailUnit> unit)
{
    // A null unit is stored, but the header already built and the table stay as they are.
    m_ndUnit = std::move(unit);
    if (!m_ndUnit)
        return;
    // Called for its side effect: viewDidLoad has run before the header is measured against the
    // view's width, and it has already chosen between embedded and standalone.
    view();
    titleCoverView = std::make_shared<DetailTitleView>(ui::Rect { 0, 0, view()->bounds().width(), 20 });
    // The page owns the title view and so its button; a strong capture in the button's action
    // would close a cycle and keep the page alive.
    std::weak_ptr<NewsCommentViewController> weak = self();
    titleCoverView->commentButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto page = weak.lock())
            page->showCommentAction();
    });
    titleCoverView->showArticle(*m_ndUnit, showPaper);
    // The header row's height is read from the title view's frame, so the reload comes after the
    // view is filled.
    reloadTable();
}

void NewsCommentViewController::viewWillAppear(bool animated)
{
    TablePullFreshParentVC::viewWillAppear(animated);
    if (!showGroupPics)
        return;
    // Pushed over the group gallery into a container taller than the screen: the bar and the
    // table end on the screen's bottom.
    if (auto bar = noteToolBar())
        bar->placeAtBottomOf(*view());
    // With a view 900 high and a screen bottom of 800, `height` is 800, and without a status strip
    // the table gets 800 - 49 = 751.
    const double height = std::min(view()->bounds().height(), ToolBar::screenBottom());
    if (ParentController::hasStatusStrip(base::Device::systemVersion())) {
        if (statusView) {
            statusView->setHidden(false);
            statusView->setBackgroundColor(ui::Color::blackColor());
            view()->bringSubviewToFront(statusView.get());
        }
        // The strip's height is both the table's top and part of what is subtracted, so the table
        // still ends where the tool bar begins.
        tableView->setFrame({ 0, kStatusStripHeight, screenWidth(), height - kStatusStripHeight - kToolBarHeight });
    } else {
        tableView->setFrame({ 0, 0, screenWidth(), height - kToolBarHeight });
    }
}

double NewsCommentViewController::headerHeight() const
{
    // Zero without a title view, so the wait view, the placeholder and the failure view then start
    // from the top.
    return titleCoverView ? titleCoverView->frame().height() : 0;
}

void NewsCommentViewController::showCommentAction()
{
    // Switching the article's two pages is the article's scrolling; a standalone page has one.
}

void NewsCommentViewController::setToolView()
{
    // The bar is built once; a later call skips to the lower part, which refreshes the marks of a
    // gallery page.
    if (!qoToolbar) {
        auto bar = NoteToolBar::load();
        qoToolbar = bar;
        view()->addSubview(bar);
        bar->delegate = std::static_pointer_cast<NewsCommentViewController>(shared_from_this());
        bar->showFromView_Animated_completion(view(), false);
        // The frame is taken after the bar has been shown, then only its vertical position is
        // replaced. The flexible top margin keeps it on the bottom edge when the view changes
        // height.
        const ui::Rect f = bar->frame();
        bar->setFrame({ f.minX(), view()->bounds().height() - f.height(), f.width(), f.height() });
        bar->setAutoresizingMask(ui::FlexibleTopMargin);
        bar->collectButton->setHidden(!showGroupPics);
        bar->shareButton->setHidden(!showGroupPics);
        // Runs after the two hidden flags are set, so the placing can take them into account.
        bar->placeTrailingButtons();
        if (hasStatusStrip(base::Device::systemVersion())) {
            auto line = std::make_shared<HorizonLine>(ui::Rect { 0, 0, f.width(), 1 });
            line->setLineColor(ui::Color::fromRGB255(118, 118, 118));
            bar->addSubview(line);
            if (statusView)
                statusView->setBackgroundColor(ui::Color::whiteColor());
        }
        tableView->setFrame({ 0, 0, screenWidth(), view()->bounds().height() - kToolBarHeight });
    }
    // A standalone page has no favourite or like to show, and its count is set by listFinished
    // when a first page arrives.
    if (!showGroupPics)
        return;
    auto bar = noteToolBar();
    bar->setCommentsState(state.cmtnum);
    // If the article is gone, the bar keeps the favourite and like marks it had.
    if (auto article = newsdetailvc.lock()) {
        bar->setCollectedState(article->isCollectOrNot());
        bar->setGoodState(article->isSetGoodOrNot());
    }
}

void NewsCommentViewController::resetCommentState(bool collected)
{
    // Both conditions matter: a standalone page has a bar as well, but its favourite button is
    // hidden.
    if (auto bar = noteToolBar(); bar && showGroupPics)
        bar->setCollectedState(collected);
}

void NewsCommentViewController::resetGoodState(bool liked)
{
    if (auto bar = noteToolBar(); bar && showGroupPics)
        bar->setGoodState(liked);
}

void NewsCommentViewController::collect()
{
    // Does nothing once the article is gone; the page keeps no favourite state of its own.
    if (auto article = newsdetailvc.lock())
        article->collect();
}

void NewsCommentViewController::goodAction()
{
    if (auto article = newsdetailvc.lock())
        article->goodAction();
}

void NewsCommentViewController::reloadUserAction()
{
    // Takes over a login made since the view loaded. When nobody is logged in, both fields keep
    // their values, and the list is not requested again here.
    if (AccountService::shared().isLoggedIn()) {
        loginunit = AccountService::shared().loggedInUser();
        isLogin = true;
    }
}

// --- Loading ---

void NewsCommentViewController::getData()
{
    state.beginFirstPage();
    page = state.page;
    freshPos = state.freshPos;
    showEmptyPlaceholder(false);
    // The wait view appears only when there is nothing to look at: no stored copy was read and
    // `state` holds no comments. Otherwise the request runs behind the rows on screen.
    if (localCommentJson.empty() && state.isEmpty())
        showLoadViewAction();
    getDataFromNetwork();
}

void NewsCommentViewController::getMoreData()
{
    // The state has to advance first, since the request URL is built from `state.page`.
    state.beginNextPage();
    page = state.page;
    freshPos = state.freshPos;
    getDataFromNetwork();
}

// One list request serves the pages and the stored copy's replay.
void NewsCommentViewController::ensureListRequest()
{
    if (!m_list) {
        m_list = std::make_shared<HttpNewsComment>();
        // The handlers are set once, when the request is made. The downcast in the first one holds
        // because they are registered on this HttpNewsComment alone.
        m_list->setReplyHandlers<NewsCommentViewController>(
            self(), [](NewsCommentViewController& page, HttpBase& request) { page.listFinished(static_cast<HttpNewsComment&>(request)); },
            [](NewsCommentViewController& page, HttpBase& request) { page.listFailed(request); });
    }
}

void NewsCommentViewController::getDataFromNetwork()
{
    ensureListRequest();
    // A reader who is not logged in, or whose user object is missing, is sent as an empty
    // `userid`.
    const std::string userId = isLogin && loginunit ? std::to_string(loginunit->uid) : "";
    m_list->url = ApiConfig::operation("news.php", "comment")
                      .add("newsid", itemId())
                      .add("func", func)
                      .add("page", state.page)
                      .add("userid", userId)
                      .str();
    auto params = SystemUtils::deviceInfo();
    // Where both maps have a key, the value from moreInfo replaces the one from deviceInfo.
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    m_list->startAFAsynHttpFormData(params);
}

void NewsCommentViewController::readLocalData(const std::string& json)
{
    // Empty text leaves `localCommentJson` empty, so the page goes on as one without a stored
    // copy: getData may show the wait view, and listFinished passes the empty text to storeFor.
    if (json.empty())
        return;
    localCommentJson = json;
    ensureListRequest();
    m_list->readLocalComments(json);
}

void NewsCommentViewController::listFinished(HttpNewsComment& request)
{
    hideLoadView();
    doneLoadingTableViewData();
    // Tested before applyReply, so the lists of a rejected reply are not merged into `state`. The
    // early return also skips the saving and leaves `latestCommentId` waiting for the next good
    // reply.
    if (state.isNoPage(request.goodListArray.size() + request.commentListArray.size(), request.cmtnum)) {
        pageFailed(HttpBase::kRequestFailedText);
        return;
    }
    state.applyReply(request.goodListArray, request.commentListArray, request.cmtnum);
    // 1 marks a load-more reply. It only extends the table: the tool bar count, the article and
    // the stored copy are updated by first pages alone.
    if (state.freshPos == 1) {
        if (state.hasMore()) {
            reloadTable();
            handleFooterPullFresh();
        } else {
            removeFooterView();
            reloadTable();
        }
    } else {
        if (state.isEmpty()) {
            // No rows of an earlier list stay under the placeholder.
            removeFooterView();
            reloadTable();
            showEmptyPlaceholder(true);
        } else {
            showEmptyPlaceholder(false);
            // A first page has to add the footer, while the load-more branch above goes on with
            // the one already there. Without further pages both branches remove it.
            if (state.hasMore()) {
                addFooterPullFresh();
                reloadTable();
                handleFooterPullFresh();
            } else {
                removeFooterView();
                reloadTable();
            }
        }
        // A standalone page's bar, or the bar of a page the group gallery pushed.
        if (auto bar = noteToolBar())
            bar->setCommentsState(state.cmtnum);
        // Just one side takes the first page: a living article gets the raw reply and the count,
        // otherwise this page writes to the database.
        if (auto article = newsdetailvc.lock()) {
            article->doSaveWorkAfterDetailCommentRequested(request.json);
            article->updateCommentsNumber(state.cmtnum);
            if (titleCoverView)
                titleCoverView->setCommentCount(state.cmtnum);
        } else {
            auto& database = DataBaseOperations::shareInst();
            // The choice depends on `localCommentJson`, filled from the row read in viewDidLoad:
            // with UpdateRow only the comment data is written, otherwise a row is added with empty
            // article content.
            const bool update = CommentPageState::storeFor(false, localCommentJson) == CommentPageState::Store::UpdateRow;
            if (request.json.empty()) {
                // A reply without comment data is no page to keep.
            } else if (update) {
                database.updateDetailCommentAction_aid_comment(func, newsid, request.json);
            } else {
                database.addnewDetailInfoAction_aid_content_comment(func, newsid, "", request.json);
            }
        }
    }
    // Reached by first pages and later ones alike, after the reply is in `state`, so that the
    // posted comment can be found there. The weak capture lets the page go during the 0.2 seconds.
    if (!latestCommentId.empty()) {
        std::weak_ptr<NewsCommentViewController> weak = self();
        m_fixPosition = base::RunLoop::main().after(0.2, [weak] {
            if (auto page = weak.lock())
                page->fixPositionAction();
        });
    }
}

void NewsCommentViewController::listFailed(HttpBase& request)
{
    // The same two steps as in listFinished come first, so the loading signs are gone before the
    // failure is shown.
    hideLoadView();
    doneLoadingTableViewData();
    pageFailed(request.errorMsg);
}

void NewsCommentViewController::pageFailed(const std::string& text)
{
    // The call also settles which page is current after the failure, so `page` is copied only
    // afterwards.
    const bool showView = state.failed();
    page = state.page;
    if (showView) {
        // The placeholder and the failure view take the same area of the table, so one is removed
        // before the other is shown.
        showEmptyPlaceholder(false);
        showDataErrorView(true);
        // Set after showDataErrorView, which creates the view and gives it a default text;
        // earlier, `waitesr` could be null.
        waitesr->errLabel()->setText(text);
        return;
    }
    CommentPanelHost::notice(text);
}

void NewsCommentViewController::failButtonClicked()
{
    // The failure view stands over an empty first page, so the retry asks for page 1. `state.page`
    // goes into the URL, and the old views are cleared before the wait view appears.
    state.page = 1;
    page = 1;
    showDataErrorView(false);
    showEmptyPlaceholder(false);
    showLoadViewAction();
    getDataFromNetwork();
}

void NewsCommentViewController::fixPositionAction()
{
    // The id is taken and cleared in one step, so the list scrolls once and later replies leave
    // the reader's position alone. If no section holds the comment, nothing moves.
    const std::string wanted = std::exchange(latestCommentId, std::string());
    // Row 0 is the comment itself; its floors start at row 1.
    if (auto section = state.sectionOfPosted(wanted))
        tableView->scrollToRowAtIndexPath({ *section, 0 }, ui::TableViewScrollPosition::Top, true);
}

void NewsCommentViewController::showLoadViewAction()
{
    if (!waitview) {
        const double top = headerHeight();
        const double screenHeight = ui::Screen::main().bounds().height();
        // Centres the view between the header and the tool bar, with 20 points kept back. For a
        // screen of 800 and a header of 100: 100 + (800 - 100 - 94 - 49 - 20) / 2 = 368.5.
        waitview = std::make_shared<WaitView>(ui::Rect { 0, top + (screenHeight - top - kWaitHeight - kToolBarHeight - 20) / 2, 320, kWaitHeight });
        waitview->setBackgroundColor(ui::Color::clearColor());
        // Touches pass through to the table beneath while loading.
        waitview->setUserInteractionEnabled(false);
    }
    if (!waitview->superview())
        view()->addSubview(waitview);
    waitview->startRoll();
}

void NewsCommentViewController::hideLoadView()
{
    if (!waitview)
        return;
    waitview->stopRoll();
    waitview->removeFromSuperview();
    // Dropped rather than kept, so the next showing is placed by the header's height at that time.
    // With no wait view the method returns early, so both reply paths can call it freely.
    waitview = nullptr;
}

void NewsCommentViewController::showEmptyPlaceholder(bool shown)
{
    if (!shown) {
        if (expectionView)
            expectionView->removeFromSuperview();
        expectionView = nullptr;
        return;
    }
    // A second request to show keeps the placeholder already there, with its frame; hiding it
    // first makes the next one measure again.
    if (expectionView)
        return;
    const double top = headerHeight();
    expectionView = ExpectionHandleView::instanseFromNib();
    expectionView->setBackgroundColor(ui::Color::clearColor());
    // Fills the table below the header: a header of 120 in a table of 700 gives a top of 120 and a
    // height of 580.
    expectionView->setFrame({ 0, top, screenWidth(), tableView->frame().height() - top });
    expectionView->errImg()->setImage(ui::Image::named("小人暂无"));
    expectionView->errLabel()->setText("暂无评论，抢个沙发吧~");
    tableView->addSubview(expectionView);
}

void NewsCommentViewController::showDataErrorView(bool shown)
{
    if (!shown) {
        if (waitesr && waitesr->superview())
            waitesr->removeFromSuperview();
        waitesr = nullptr;
        return;
    }
    if (!waitesr) {
        const double top = headerHeight();
        waitesr = std::make_shared<WaitSingleError>(ui::Rect { 0, top, screenWidth(), tableView->frame().height() - top });
        waitesr->setBackgroundColor(ui::Color::clearColor());
        // A default only; pageFailed puts the text of the actual failure over it.
        waitesr->errLabel()->setText("很抱歉，无法与服务器连接");
        // Weak for the same reason as in setNdUnit: the page owns this view and its button.
        std::weak_ptr<NewsCommentViewController> weak = self();
        waitesr->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto page = weak.lock())
                page->failButtonClicked();
        });
    }
    if (!waitesr->superview())
        tableView->addSubview(waitesr);
}

void NewsCommentViewController::reloadTable()
{
    if (tableView)
        tableView->reloadData();
}

// --- Table ---

int NewsCommentViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(state.numberOfSections());
}

int NewsCommentViewController::tableView_numberOfRowsInSection(ui::TableView&, int section)
{
    // A comment and its floors share one section, so a section index names a comment and a row
    // index a place in its chain.
    return static_cast<int>(state.rowsIn(section));
}

double NewsCommentViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    using Section = CommentPageState::Section;
    switch (state.kindOf(path.section)) {
    case Section::Header:
        // One point more than the header, so the row keeps a height even when there is no title
        // view.
        return headerHeight() + 1;
    case Section::HotTitle:
    case Section::LatestTitle:
        return kSectionTitleHeight;
    case Section::LoadMore:
        return kLoadMoreHeight;
    case Section::Hot:
    case Section::Latest: {
        auto comment = state.commentAt(path.section);
        // The cell is laid out from the same pageCommentRow call with the same arguments. Change
        // both together, or the row's height no longer fits its content.
        if (path.row == 0)
            return CommentRule::pageCommentRow(*comment, isLogin, screenWidth()).height;
        return CommentRule::floorRow(*comment, static_cast<size_t>(path.row), path.section, screenWidth()).height;
    }
    default:
        return 0;
    }
}

std::shared_ptr<ui::TableViewCell> NewsCommentViewController::tableView_cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path)
{
    using Section = CommentPageState::Section;
    const Section kind = state.kindOf(path.section);
    // Serves the rows without a cell class of their own; each kind passes its own identifier, so a
    // header cell is not reused for a section title.
    auto plain = [&table](const std::string& identifier) {
        auto cell = table.dequeueReusableCell(identifier);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->setBackgroundColor(ui::Color::clearColor());
            cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        }
        return cell;
    };
    switch (kind) {
    case Section::Header: {
        auto cell = plain("CellTitle");
        // There is a single title view, so it is added only while it has no parent; later calls
        // leave it where it is.
        if (titleCoverView && !titleCoverView->superview())
            cell->contentView()->addSubview(titleCoverView);
        return cell;
    }
    case Section::HotTitle:
    case Section::LatestTitle: {
        auto cell = plain("CellSectionTitle");
        // Walks a copy of the list, because removeFromSuperview changes the original during the
        // loop. A reused cell would otherwise keep its former label under the new one.
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(cell->contentView()->subviews()))
            sub->removeFromSuperview();
        auto label = std::make_shared<ui::Label>(ui::Rect { 12, 16, screenWidth() - 26, 40 });
        label->setTag(kTitleLabelTag);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::fromRGB255(236, 236, 236));
        label->setTextColor(ui::Color::fromRGB255(69, 69, 69));
        label->layer().setCornerRadius(3);
        label->setClipsToBounds(true);
        label->layer().setBorderWidth(0.5);
        label->layer().setBorderColor(ui::Color::fromRGB255(211, 211, 211));
        label->setText(kind == Section::LatestTitle ? "最新评论" : "精彩评论");
        cell->contentView()->addSubview(label);
        return cell;
    }
    case Section::Hot:
    case Section::Latest: {
        auto comment = state.commentAt(path.section);
        std::weak_ptr<NewsCommentViewController> weak = self();
        if (path.row == 0) {
            // The cast gives null both when no cell is waiting and when it is of another class;
            // either way a new one is made.
            auto cell = std::dynamic_pointer_cast<NewsCommentCell>(table.dequeueReusableCell("CellComment"));
            if (!cell) {
                cell = std::make_shared<NewsCommentCell>("CellComment");
                cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
                cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
            }
            cell->newsCommentUnit = comment;
            cell->isLogin = isLogin;
            // A reused cell's buttons are bound again to the section it shows now.
            const int section = path.section;
            cell->zanButton->setTag(CommentRule::tag(CommentRule::kLikeTag, section, path.row));
            // Without this, a cell reused from section 2 for section 5 would keep both actions,
            // and one tap would like both comments.
            cell->zanButton->removeTarget(this);
            cell->zanButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, section] {
                if (auto page = weak.lock())
                    page->zanButtonClicked(section);
            });
            // Comes after `newsCommentUnit` and `isLogin` are set, since the row is made for that
            // comment and that login state.
            cell->showRow(CommentRule::pageCommentRow(*comment, isLogin, screenWidth()));
            // With floors below, the separating line is hidden, so none is drawn between the
            // comment and the first one it quotes.
            cell->lineView->setHidden(!comment->prePosts.empty());
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<PrecommentTableViewCell>(table.dequeueReusableCell("CellPreComment"));
        if (!cell) {
            cell = std::make_shared<PrecommentTableViewCell>("CellPreComment");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        }
        // Has to run before the checks below, which read from the two buttons whether this floor
        // shows them.
        cell->fill(*comment, static_cast<size_t>(path.row), path.section);
        // Each button is bound to the floor the cell shows now, and only while it shows.
        cell->fullButton->removeTarget(this);
        if (!cell->fullButton->isHidden()) {
            // Section and row are copied into the action, because `path` is a reference that may
            // not outlive this call.
            cell->fullButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, section = path.section, row = path.row] {
                if (auto page = weak.lock())
                    page->preFullButtonClicked(section, row);
            });
        }
        cell->moreButton->removeTarget(this);
        if (!cell->moreButton->isHidden()) {
            cell->moreButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, section = path.section] {
                if (auto page = weak.lock())
                    page->floorMoreButtonClicked(section);
            });
        }
        return cell;
    }
    default:
        return plain("CellFresh");
    }
}

void NewsCommentViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    using Section = CommentPageState::Section;
    switch (state.kindOf(path.section)) {
    case Section::LoadMore:
        // A tap is ignored when the server has no further page, so no request goes out past the
        // end.
        if (state.hasMore()) {
            reloading = true;
            freshPos = 1;
            if (refreshFooterView)
                refreshFooterView->showLoadAction();
            getMoreData();
        }
        return;
    case Section::Hot:
    case Section::Latest: {
        auto comment = state.commentAt(path.section);
        // Floors are counted from 1 and `prePosts` from 0: row 1 is prePosts[0], row 3 is
        // prePosts[2]. An index outside the list throws instead of reading past it.
        auto target = path.row == 0 ? comment : comment->prePosts.at(static_cast<size_t>(path.row - 1));
        // A tap on folded text only unfolds it; once it is open, or if it was never folded, a tap
        // goes on to the reply step.
        if (!CommentRule::isFolded(target->content, target->isOpen)) {
            clickToCommentAction(target);
            return;
        }
        target->isOpen = true;
        // The unfolded text makes the row taller, so the heights have to be asked for again.
        reloadTable();
        refreshFooterAction();
        return;
    }
    default:
        return;
    }
}

void NewsCommentViewController::preFullButtonClicked(int section, int row)
{
    auto comment = state.commentAt(section);
    // The button's section and row were captured when the cell was filled, so they are checked
    // against the present list. Row 0 would be the comment itself and would turn the index below
    // into -1.
    if (!comment || row < 1 || static_cast<size_t>(row) > comment->prePosts.size())
        return;
    comment->prePosts[static_cast<size_t>(row - 1)]->isOpen = true;
    // Only this floor's height changes, so one row is reloaded; opening more floors, below,
    // reloads the whole table.
    tableView->reloadRowsAtIndexPaths({ { section, row } }, ui::TableViewRowAnimation::Automatic);
    refreshFooterAction();
}

void NewsCommentViewController::floorMoreButtonClicked(int section)
{
    auto comment = state.commentAt(section);
    if (!comment)
        return;
    // The flag is kept on the comment and not in the cell, so the floors stay open when the
    // section scrolls away and returns.
    comment->isFloorOpen = true;
    reloadTable();
    refreshFooterAction();
}

void NewsCommentViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The footer's text stays while dragging; the page only remembers where it is.
    lastContentOffset = scrollView.contentOffset().y;
}
