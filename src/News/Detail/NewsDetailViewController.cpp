/*
 * Shows one article as a table in the first page of a two-page horizontal scroller, with the
 * comment page as the second. viewDidLoad builds the views and helpers and only then starts the
 * loader, which calls back here to show waiting, errors or the article. showArticle refreshes the
 * video flag, title, abstract and body before it reloads the table. Row counts, heights, cells and
 * taps are all worked out by ArticleLayout from the same tableInputs, so a new kind of row has to
 * be handled in each of those answers.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/Relation.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Util/ReadHandler.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleAdCell.h"
#include "News/Detail/ArticleBodyColumn.h"
#include "News/Detail/ArticleCellParts.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/PaperDetailPicTableViewCell.h"
#include "News/Detail/RelatedNewsCell.h"
#include "News/Detail/RelationHeaderCell.h"
#include "News/Detail/ReloadNewsInfoDelegate.h"
#include "News/Detail/TwoContentScrollView.h"
#include "News/Lists/ItemTarget.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Views/HorizonLine.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr double kWaitHeight = 94;

double screenWidth() { return ui::Screen::main().bounds().width(); }

}

NewsDetailViewController::NewsDetailViewController()
{
    isTwoContentScroll = true;
}

// The loader ends with the screen, and its request slot stops a load still under way. A group
// gallery no longer stands for an article that has ended.
NewsDetailViewController::~NewsDetailViewController()
{
    AppState::shared().inGroupPic = false;
    stopVideo();
}

// Returns a reference, so the time before the loader exists needs an object that outlives the
// call; the static empty pointer serves for that. Callers must expect null.
const std::shared_ptr<NewsDetailUnit>& NewsDetailViewController::ndUnit() const
{
    static const std::shared_ptr<NewsDetailUnit> none;
    return m_loader ? m_loader->article() : none;
}

// Built afresh on each call from the current article, video flag and vote rows. When one of these
// changes, the table must be reloaded, or its cached counts no longer match what the row methods
// compute.
ArticleLayout::TableInputs NewsDetailViewController::tableInputs() const
{
    return { .article = ndUnit(), .showPaper = inputs.showPaper, .hasVideo = m_hasVideo, .voteRows = voteRowCounts() };
}

void NewsDetailViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromRGB255(250, 248, 251));
    AppState::shared().inGroupPic = false;
    isFirstCentral = false;
    isInTabbarController = true;

    const ui::Rect bounds = view()->bounds();
    const double top = kStatusStripHeight;
    const double pageHeight = ui::Screen::main().applicationFrame().height();
    scrlView = TwoContentScrollView::make(ui::Rect { 0, top, bounds.width(), pageHeight });
    // Two pages side by side: with bounds 320 wide the content is 640 wide, and paging stops at 0
    // or 320.
    scrlView->setContentSize({ bounds.width() * 2, pageHeight });
    scrlView->setPagingEnabled(true);
    scrlView->setBackgroundColor(ui::Color::clearColor());
    scrlView->setShowsHorizontalScrollIndicator(false);
    scrlView->setBounces(false);
    // Sideways paging starts switched off; setPagingEnabled is what turns it on.
    scrlView->setScrollEnabled(false);
    view()->addSubview(scrlView);

    tableview = std::make_shared<ui::TableView>(ui::Rect { 0, 0, bounds.width(), pageHeight });
    tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableview->setBackgroundColor(ui::Color::clearColor());
    tableview->setAutoresizingMask(ui::FlexibleHeight);
    auto self = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
    tableview->setDataSource(self);
    tableview->setDelegate(self);
    scrlView->addSubview(tableview);
    makeBody();
    m_gallery = ArticleGallery::create(*this, weak_from_this());
    // Page drags, pulls past the table's ends and the tool bar while reading.
    scrlView->setDelegate(self);
    scrlView->panGestureRecognizer()->addTarget(this, [this](ui::GestureRecognizer& pan) { scrollPassHandlePan(static_cast<ui::PanGestureRecognizer&>(pan)); });
    tableview->panGestureRecognizer()->addTarget(this, [this](ui::GestureRecognizer& pan) { tableScrollHandlePan(static_cast<ui::PanGestureRecognizer&>(pan)); });
    // The body's font size and its pinch, and the pinch guide.
    readFontSize();
    addPinGuide();

    // The comment page is the second page.
    makeCommentPage();

    m_loader = ArticleLoader::create(loaderInputs(), *this);
    // The bottom bar (NewsDetailViewControllerTools.cpp).
    setToolView();
    // Remarks, hot-comment likes and votes.
    m_actions = ArticleActions::create({ .strId = inputs.strId, .showPaper = inputs.showPaper, .paperTime = inputs.paperTime,
                                           .paperbanci = inputs.paperbanci },
        *this);
    // Comes last because the loader's callbacks use the scroller, table, body and gallery made
    // above.
    getdata();
}

// hasOpener is worked out at the moment of the call, from whether the weak delegate still lives.
// The other values are copied from the inputs the screen was opened with.
ArticleLoader::Inputs NewsDetailViewController::loaderInputs() const
{
    return { .funcString = inputs.funcString, .strId = inputs.strId, .showPaper = inputs.showPaper,
        .paperTime = inputs.paperTime, .paperbanci = inputs.paperbanci, .collecturl = inputs.collecturl,
        .fromSubject = inputs.fromSubject, .subid = inputs.subid, .hasOpener = !inputs.delegate.expired() };
}

// Goes through the same inputs as the loader itself but needs no loader object, so it can be asked
// before viewDidLoad has run.
std::string NewsDetailViewController::detailAddress() const
{
    return ArticleLoader::address(loaderInputs());
}

void NewsDetailViewController::getdata()
{
    m_loader->getdata();
}

void NewsDetailViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    // The loader decides whether the screen may stay. On Close the page pops itself without
    // animation and returns, so the status view and favourite state are left alone.
    ArticleLoader::Appearance appearance = m_loader->appearing(AppState::shared());
    if (appearance == ArticleLoader::Appearance::Close) {
        if (auto navigation = navigationController())
            navigation->popViewControllerAnimated(false);
        return;
    }
    if (statusView)
        statusView->setHidden(false);
    // The favourite state, read again on every appearance.
    isCollectOrNot();
    if (auto bar = noteToolBar())
        bar->setCollectedState(iscollect);
}

void NewsDetailViewController::viewWillDisappear(bool animated)
{
    // Undoes what the screen holds while visible: the status bar change, the pinch guide and a
    // playing video. The guide is added again by showArticle, not by viewWillAppear.
    changeStatusBarAction(true);
    removePinGuide();
    stopVideo();
    // The base screen's own handling would drop the drag-back pan and every observer.
    ui::ViewController::viewWillDisappear(animated);
}

void NewsDetailViewController::doSaveWorkAfterDetailCommentRequested(const std::string& json)
{
    m_loader->doSaveWorkAfterDetailCommentRequested(json);
}

void NewsDetailViewController::updateCommentsNumber(int64_t count)
{
    // The gallery is offered the count first. Only when it answers false do the title view and
    // tool bar show it, and either of those may be missing.
    if (!m_gallery->showCommentCount(count)) {
        if (titleCoverView)
            titleCoverView->setCommentCount(count);
        if (auto bar = noteToolBar())
            bar->setCommentsState(count);
    }
    // The loader gets the new count in both cases, whichever view showed it.
    m_loader->updateCommentsNumber(count);
}

// --- What the loader asks ---

void NewsDetailViewController::showWaiting(bool shown)
{
    if (shown) {
        // Showing twice keeps the one view already rolling, and hiding without one does nothing,
        // so calls need not be paired.
        if (!waitview) {
            // Centred vertically in the scroller: at a height of 500 the 94-point view starts at
            // (500 - 94) / 2 = 203.
            waitview = std::make_shared<WaitView>(ui::Rect { 0, (scrlView->frame().height() - kWaitHeight) / 2, screenWidth(), kWaitHeight });
            waitview->setBackgroundColor(ui::Color::clearColor());
            scrlView->addSubview(waitview);
            waitview->startRoll();
        }
    } else if (waitview) {
        waitview->stopRoll();
        waitview->removeFromSuperview();
        waitview = nullptr;
    }
}

void NewsDetailViewController::showError(const std::string& text)
{
    // An empty text means "clear the error", and is harmless when none is shown.
    if (text.empty()) {
        if (waitesr)
            waitesr->removeFromSuperview();
        waitesr = nullptr;
        return;
    }
    // While an error is up, a second one is ignored and the first text stays. To change the
    // wording, clear it with an empty text first.
    if (waitesr)
        return;
    waitesr = std::make_shared<WaitSingleError>(ui::Rect { 0, 0, screenWidth(), scrlView->frame().height() });
    waitesr->setBackgroundColor(ui::Color::clearColor());
    waitesr->errLabel()->setText(text);
    // The button's action holds the screen weakly; a strong pointer would form a cycle, since the
    // screen owns the error view that owns the button.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    waitesr->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->getdata();
    });
    scrlView->addSubview(waitesr);
}

void NewsDetailViewController::setPagingEnabled(bool enabled)
{
    // A page opened from a system message never gets sideways paging, whatever the caller asks
    // for.
    scrlView->setScrollEnabled(enabled && !inputs.openedFromSystemMsg);
}

void NewsDetailViewController::setPagesHidden(bool hidden)
{
    scrlView->setHidden(hidden);
    if (qoToolbar)
        qoToolbar->setHidden(hidden);
}

// Can run more than once, as the retry button loads again. The title view is therefore reused,
// while the abstract view is replaced.
void NewsDetailViewController::showArticle(const NewsDetailUnit& article, const HttpNewsDetail& request)
{
    // Set ahead of the reload, because tableInputs reads this flag to decide on the video row.
    m_hasVideo = !request.videoUrl.empty();
    // The bar's looks and the video's still picture (NewsDetailViewControllerTools.cpp, ...Pictures.cpp).
    applyArticleToBar(article);
    videoUrl = request.videoUrl;
    if (m_hasVideo)
        makeVideoImg(request.videoPic);
    if (!titleCoverView)
        titleCoverView = std::make_shared<DetailTitleView>(ui::Rect { 0, 0, view()->bounds().width(), 20 });
    titleCoverView->showArticle(article, inputs.showPaper);
    makeAbstract(article);
    // The body, and the pinch guide once the reply is drawn.
    if (!article.text.empty())
        m_body->build(article, fusingfont);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // A delay of 0 puts this off to a later turn of the run loop, after the present call has
    // finished. The screen may be gone by then, hence the weak pointer.
    base::RunLoop::main().after(0, [weak] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->addPinGuide();
    });
    // Title, abstract and body must be ready before this line, since the header and row heights
    // are read from their frames.
    tableview->reloadData();
    // The neighbour panels and the short-article drag.
    preparePanningDetailTitle();
    tableViewContentSizeNotEnoughHandle();
}

void NewsDetailViewController::pushProfileCompletion()
{
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); router && navigation)
        router->openProfileCompletion(*navigation);
}

void NewsDetailViewController::reportCounts(const std::string& id, const std::string& likes, const std::string& comments)
{
    // The opener is held weakly, so counts for a list that has since closed are dropped.
    if (auto opener = inputs.delegate.lock())
        opener->reloadNewaInfoAction_goodNum_cmtNum(id, likes, comments);
}

void NewsDetailViewController::makeAbstract(const NewsDetailUnit& article)
{
    // cell() adds content to a reused cell without taking older content out, so the previous
    // abstract has to be detached here or it would stay under the new one.
    if (graySubjectLabelCover)
        graySubjectLabelCover->removeFromSuperview();
    const double width = view()->bounds().width();
    // No abstract still yields a view, of height 0, so the abstract row takes up no space and its
    // cell has something to hold.
    if (article.abstract.empty()) {
        graySubjectLabelCover = std::make_shared<ui::View>(ui::Rect { (width - 294) / 2, 0, 294, 0 });
        graySubjectLabelCover->setBackgroundColor(ui::Color::clearColor());
        return;
    }
    // Measured at 270 wide although the label is 290 wide, which leaves room to spare for the last
    // line. For h = 40 the cover is 64 high, the label runs from 12 to 52 and the separator sits
    // at 63.5.
    const double h = SystemUtils::heightForString_withFont_withWidth(article.abstract, ui::Font::systemFont(15), 270);
    graySubjectLabelCover = std::make_shared<ui::View>(ui::Rect { (width - 300) / 2, 0, 300, h + 24 });
    graySubjectLabelCover->setBackgroundColor(ui::Color::clearColor());
    auto label = std::make_shared<ui::Label>(ui::Rect { 5, 12, 290, h });
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ui::Color::fromRGB255(140, 140, 140));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(article.abstract);
    graySubjectLabelCover->addSubview(label);
    auto separator = std::make_shared<HorizonLine>(ui::Rect { 0, h + 23.5, 300, 0.5 });
    separator->setLineColor(ui::Color::fromRGB255(212, 210, 213));
    graySubjectLabelCover->addSubview(separator);
}

// --- The table ---

int NewsDetailViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(ArticleLayout::numberOfSections(tableInputs()));
}

int NewsDetailViewController::tableView_numberOfRowsInSection(ui::TableView&, int section)
{
    return static_cast<int>(ArticleLayout::numberOfRows(tableInputs(), section));
}

double NewsDetailViewController::tableView_heightForHeaderInSection(ui::TableView&, int section)
{
    // The title view exists only after showArticle has run; until then section 0 has no header,
    // like the other sections.
    if (section == 0 && titleCoverView)
        return ArticleLayout::titleHeaderHeight(titleCoverView->frame().height(), false);
    return 0;
}

std::shared_ptr<ui::View> NewsDetailViewController::tableView_viewForHeaderInSection(ui::TableView&, int section)
{
    if (section == 0 && titleCoverView) {
        // The header is 14 points shorter than the title view and clips it: a title view 100 high
        // shows its top 86 points. The title view itself is kept and put into each new header.
        auto header = std::make_shared<ui::View>(ui::Rect { 0, 0, screenWidth(), titleCoverView->frame().height() - 14 });
        header->setBackgroundColor(ui::Color::clearColor());
        header->setClipsToBounds(true);
        header->addSubview(titleCoverView);
        return header;
    }
    auto empty = std::make_shared<ui::View>(ui::Rect {});
    empty->setBackgroundColor(ui::Color::clearColor());
    return empty;
}

double NewsDetailViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    using ArticleLayout::Row;
    // One snapshot serves both the choice of row kind and the lookup of its data, so the two
    // cannot disagree within a call.
    const auto in = tableInputs();
    switch (ArticleLayout::rowKind(in, path.section, path.row)) {
    case Row::PaperPicture:
        return ArticleLayout::paperPictureRow(*in.article, path.row, screenWidth()).height;
    case Row::Abstract:
        // The null check covers a table laid out before the first article, when makeAbstract has
        // not run yet.
        return graySubjectLabelCover ? graySubjectLabelCover->frame().height() : 0;
    case Row::Video:
        return ArticleLayout::kVideoRowHeight;
    case Row::Body:
        // Read from the live frame of the body view, so whatever resizes the body must also make
        // the table ask for heights again.
        return ArticleLayout::bodyRowHeight(contentCoverView->frame().height(), in.article->text.empty());
    case Row::Statement:
        return ArticleLayout::kStatementRowHeight;
    case Row::VoteRow:
        return ArticleVoteLayout::height(voteRow(path));
    case Row::Comment:
        return hotCommentHeight(path);
    case Row::CommentHeader:
        return ArticleLayout::kCommentHeaderHeight;
    case Row::CommentMore:
        return ArticleLayout::kCommentMoreHeight;
    case Row::Ad:
        // Dereferences the ad block without a check, relying on rowKind to report an ad row only
        // for an article that has one.
        return ArticleLayout::adRow(*in.article->adBlockUnit).height;
    case Row::RelationHeader:
        return ArticleLayout::kRelationHeaderHeight;
    case Row::Relation:
        // Related items start at row 1, so row 1 shows relation[0] and row 3 shows relation[2].
        // Row 0 must never be reported as Relation, because the cast would turn -1 into a huge
        // index.
        return ArticleLayout::relationRow(*in.article->relation[static_cast<size_t>(path.row - 1)]).row.height;
    default:
        return ArticleLayout::kOtherRowHeight;
    }
}

// Wraps a view the screen owns, such as the body or the abstract, in a cell. Each such view has an
// identifier of its own, so reuse never mixes two of them. Without content the result is a plain
// empty cell.
std::shared_ptr<ui::TableViewCell> NewsDetailViewController::cell(const std::string& identifier, const std::shared_ptr<ui::View>& content)
{
    auto made = tableview->dequeueReusableCell(identifier);
    if (!made) {
        made = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        ArticleCellParts::plain(*made);
    }
    // The table may hand back a different cell from the one that last held the view, so the view
    // is moved only when its parent is not this cell.
    if (content && content->superview() != made->contentView())
        made->contentView()->addSubview(content);
    return made;
}

// The row is one clear button over its whole width and height; the cell gets it when created.
std::shared_ptr<ui::TableViewCell> NewsDetailViewController::statementCell()
{
    // A reused cell is returned untouched, because its wording and button action are the same for
    // every article.
    if (auto free = tableview->dequeueReusableCell("CellStatement"))
        return free;
    auto made = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CellStatement");
    ArticleCellParts::plain(*made);
    auto button = std::make_shared<ui::Button>(ui::Rect { 0, 0, screenWidth(), ArticleLayout::kStatementRowHeight });
    button->setTitle("本文版权归原作者所有，转载请注明出处。");
    button->setFont(ui::Font::systemFont(12));
    button->setTitleColor(ui::Color::fromRGB255(140, 140, 140));
    // Weak again: the screen owns the table, the table its cells, and the cell this button.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto screen = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            screen->statementClicked();
    });
    made->contentView()->addSubview(button);
    return made;
}

void NewsDetailViewController::statementClicked()
{
    pushWebPage(ApiConfig::server() + kStatementPath, "", 3, "news");
}

// Every field is filled in before the push, so the page has its address and type by the time it is
// shown. Without a navigation controller nothing is created.
void NewsDetailViewController::pushWebPage(std::string url, std::string title, int urlType, std::string func)
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto page = std::make_shared<CustomWebViewController>();
    page->showUrl = std::move(url);
    page->shareTitle = std::move(title);
    page->shareIconUrl = "";
    page->ndate = base::Date::now();
    page->func = std::move(func);
    page->urlType = urlType;
    page->setHidesBottomBarWhenPushed(true);
    ui::PushTransition::push(*navigation, page);
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::relationCell(const ui::IndexPath& path)
{
    auto made = ArticleCellParts::reused<RelatedNewsCell>(*tableview);
    // Same shift as in the height method: the header takes row 0, so the item index is the row
    // less one. The read state is asked for each time the cell is built, so reloading the row is
    // enough to refresh it.
    const auto& item = *ndUnit()->relation[static_cast<size_t>(path.row - 1)];
    made->apply(ArticleLayout::relationRow(item), ReadHandler::getInstance().hasRead(base::Text::intValue(item.funcstr)));
    return made;
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    using ArticleLayout::Row;
    using ArticleCellParts::reused;
    // Must return a cell for the same row kind that the height method measured; both therefore ask
    // rowKind with the same inputs.
    const auto in = tableInputs();
    switch (ArticleLayout::rowKind(in, path.section, path.row)) {
    case Row::VoteRow:
        return voteCell(path);
    case Row::CommentHeader:
    case Row::Comment:
    case Row::CommentMore:
        return hotCommentCell(path);
    case Row::Abstract:
        return cell("CellAbstract", graySubjectLabelCover);
    case Row::Body:
        return cell("Cell0", contentCoverView);
    case Row::PaperPicture: {
        auto made = reused<PaperDetailPicTableViewCell>(*tableview);
        made->apply(ArticleLayout::paperPictureRow(*in.article, path.row, screenWidth()));
        return made;
    }
    case Row::Statement:
        return statementCell();
    case Row::Ad: {
        auto made = reused<ArticleAdCell>(*tableview);
        made->apply(ArticleLayout::adRow(*in.article->adBlockUnit));
        return made;
    }
    case Row::RelationHeader:
        return reused<RelationHeaderCell>(*tableview);
    case Row::Relation:
        return relationCell(path);
    case Row::Video:
        return videoCell();
    default:
        // Kinds without a case of their own get an empty cell, matching kOtherRowHeight in the
        // height method.
        return cell("CellOther");
    }
}

void NewsDetailViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    // The layout turns the row into one action. Pictures, votes and hot comments are handled by
    // their own methods and then leave at the Open check; only Open goes on to use the tapped
    // item.
    ArticleLayout::Tap tap = ArticleLayout::tapAt(tableInputs(), path.section, path.row);
    if (tap.action == ArticleLayout::TapAction::PaperPicture)
        paperImgClicked(path.row);
    if (tap.action == ArticleLayout::TapAction::Vote)
        voteRowTapped(path);
    if (tap.action == ArticleLayout::TapAction::HotComment)
        hotCommentTapped(path);
    if (tap.action != ArticleLayout::TapAction::Open)
        return;
    // An item that names no article (a web address) is not recorded as read.
    if (auto id = tap.markRead ? ItemRouting::readId(tap.item->funcstr) : std::nullopt) {
        // Recorded before the row is reloaded, because relationCell asks ReadHandler again while
        // rebuilding it.
        ReadHandler::getInstance().addReadNews(*id);
        tableview->reloadRowsAtIndexPaths({ path }, ui::TableViewRowAnimation::Automatic);
    }
    // Runs whether or not an id was recorded, so items that are not marked as read still open.
    stretchWork(tap.item);
}

void NewsDetailViewController::stretchWork(const std::shared_ptr<NewsUnit>& item)
{
    // Opening items from the article: the lists' routing, on this screen's own stack.
    ItemRouting::Opener opener;
    opener.newsStyle = inputs.newsStyle;
    opener.marksNotice = false;
    auto navigation = navigationController();
    // The router picks the target and ItemRouting pushes it. If either the router or the
    // navigation controller is missing, the tap opens nothing.
    if (auto router = AppRouter::current(); router && navigation)
        ItemRouting::open(router->targetForItem(item, opener), *navigation);
}
