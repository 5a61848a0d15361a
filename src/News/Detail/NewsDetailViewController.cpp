#include "News/Detail/NewsDetailViewController.h"

#include "Account/AddInfoViewController.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Util/ReadHandler.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/ReloadNewsInfoDelegate.h"
#include "News/Detail/TwoContentScrollView.h"
#include "News/Lists/ItemRouting.h"
#include "Shell/AppState.h"
#include "Views/HorizonLine.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWaitHeight = 94;
constexpr int kPictureTag = 100;
constexpr int kIntroTag = 101;
constexpr int kTitleTag = 102;

double screenWidth() { return ui::Screen::main().bounds().width(); }

}

NewsDetailViewController::NewsDetailViewController()
{
    isTwoContentScroll = true;
}

// The loader ends with the screen, and its request slot stops a load still under way.
NewsDetailViewController::~NewsDetailViewController() = default;

const std::shared_ptr<NewsDetailUnit>& NewsDetailViewController::ndUnit() const
{
    static const std::shared_ptr<NewsDetailUnit> none;
    return m_loader ? m_loader->article() : none;
}

ArticleLayout::TableInputs NewsDetailViewController::tableInputs() const
{
    return { .article = ndUnit(), .showPaper = showPaper, .hasVideo = m_hasVideo, .voteRows = voteRowCounts() };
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
    scrlView->setContentSize({ bounds.width() * 2, pageHeight });
    scrlView->setPagingEnabled(true);
    scrlView->setBackgroundColor(ui::Color::clearColor());
    scrlView->setShowsHorizontalScrollIndicator(false);
    scrlView->setBounces(false);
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
    contentCoverView = std::make_shared<ui::View>(ui::Rect { 0, 0, bounds.width(), 0 });
    contentCoverView->setBackgroundColor(ui::Color::clearColor());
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
    m_actions = ArticleActions::create({ .strId = strId, .showPaper = showPaper, .paperTime = paperTime, .paperbanci = paperbanci }, *this);
    getdata();
}

ArticleLoader::Inputs NewsDetailViewController::loaderInputs() const
{
    return { .funcString = funcString, .strId = strId, .showPaper = showPaper, .paperTime = paperTime,
        .paperbanci = paperbanci, .collecturl = collecturl, .fromSubject = fromSubject, .subid = subid,
        .hasOpener = !delegate.expired() };
}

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

void NewsDetailViewController::doSaveWorkAfterDetailCommentRequested(const std::string& json)
{
    m_loader->doSaveWorkAfterDetailCommentRequested(json);
}

void NewsDetailViewController::updateCommentsNumber(int64_t count)
{
    if (titleCoverView)
        titleCoverView->commentLabel->setText(ArticleLayout::countText(count));
    m_loader->updateCommentsNumber(count);
}

// --- What the loader asks ---

void NewsDetailViewController::showWaiting(bool shown)
{
    if (shown) {
        if (!waitview) {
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
    if (text.empty()) {
        if (waitesr)
            waitesr->removeFromSuperview();
        waitesr = nullptr;
        return;
    }
    if (waitesr)
        return;
    waitesr = std::make_shared<WaitSingleError>(ui::Rect { 0, 0, screenWidth(), scrlView->frame().height() });
    waitesr->setBackgroundColor(ui::Color::clearColor());
    waitesr->errLabel()->setText(text);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    waitesr->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->getdata();
    });
    scrlView->addSubview(waitesr);
}

void NewsDetailViewController::setPagingEnabled(bool enabled)
{
    scrlView->setScrollEnabled(enabled && !openedFromSystemMsg);
}

void NewsDetailViewController::setPagesHidden(bool hidden)
{
    scrlView->setHidden(hidden);
    if (qoToolbar)
        qoToolbar->setHidden(hidden);
}

void NewsDetailViewController::showArticle(const NewsDetailUnit& article, const HttpNewsDetail& request)
{
    m_hasVideo = !request.videoUrl.empty();
    // The bar's looks and the video's still picture (NewsDetailViewControllerTools.cpp, ...Pictures.cpp).
    applyArticleToBar(article);
    videoUrl = request.videoUrl;
    if (m_hasVideo)
        makeVideoImg(request.videoPic);
    makeTitle(article);
    makeAbstract(article);
    // The body, and the pinch guide once the reply is drawn.
    if (!article.text.empty())
        makeContent();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    base::RunLoop::main().after(0, [weak] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->addPinGuide();
    });
    tableview->reloadData();
    // The neighbour panels and the short-article drag.
    preparePanningDetailTitle();
    tableViewContentSizeNotEnoughHandle();
}

void NewsDetailViewController::pushProfileCompletion()
{
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<AddInfoViewController>(), true);
}

// The login screen is the account screens' work: until it exists a "need_login" reply leaves the
// pages hidden with the reload recorded as the action to resume.

void NewsDetailViewController::reportCounts(const std::string& id, const std::string& likes, const std::string& comments)
{
    if (auto opener = delegate.lock())
        opener->reloadNewaInfoAction_goodNum_cmtNum(id, likes, comments);
}

void NewsDetailViewController::makeTitle(const NewsDetailUnit& article)
{
    if (!titleCoverView)
        titleCoverView = std::make_shared<DetailTitleView>(ui::Rect { 0, 0, view()->bounds().width(), 20 });
    titleCoverView->timeLabelInGrayView->setText(ArticleLayout::timeText(article.time));
    titleCoverView->authorLabelInGrayView->setText(article.src);
    titleCoverView->commentLabel->setText(ArticleLayout::countText(article.cmtnum));
    titleCoverView->leadtitle->setText(showPaper ? article.leadtitle : "");
    titleCoverView->subtitle->setText(showPaper ? article.subtitle : "");
    titleCoverView->setTitle(article.title);
}

void NewsDetailViewController::makeAbstract(const NewsDetailUnit& article)
{
    if (graySubjectLabelCover)
        graySubjectLabelCover->removeFromSuperview();
    const double width = view()->bounds().width();
    if (article.abstract.empty()) {
        graySubjectLabelCover = std::make_shared<ui::View>(ui::Rect { (width - 294) / 2, 0, 294, 0 });
        graySubjectLabelCover->setBackgroundColor(ui::Color::clearColor());
        return;
    }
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
    if (section == 0 && titleCoverView)
        return ArticleLayout::titleHeaderHeight(titleCoverView->frame().height(), false);
    return 0;
}

std::shared_ptr<ui::View> NewsDetailViewController::tableView_viewForHeaderInSection(ui::TableView&, int section)
{
    if (section == 0 && titleCoverView) {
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
    const auto in = tableInputs();
    const double W = screenWidth();
    switch (ArticleLayout::rowKind(in, path.section, path.row)) {
    case Row::PaperPicture: {
        const auto& image = std::get<std::shared_ptr<PaperContentImageEntity>>(in.article->imgs[static_cast<size_t>(path.row)]);
        return ArticleLayout::pictureRowHeight(image->width, image->height, image->intro, W);
    }
    case Row::Abstract:
        return graySubjectLabelCover ? graySubjectLabelCover->frame().height() : 0;
    case Row::Video:
        return ArticleLayout::kVideoRowHeight;
    case Row::Body:
        return ArticleLayout::bodyRowHeight(contentCoverView->frame().height(), in.article->text.empty());
    case Row::Statement:
        return ArticleLayout::kStatementRowHeight;
    case Row::VoteRow:
        return voteRowHeight(path);
    case Row::Comment:
        return hotCommentHeight(path);
    case Row::CommentHeader:
        return ArticleLayout::kCommentHeaderHeight;
    case Row::CommentMore:
        return ArticleLayout::kCommentMoreHeight;
    case Row::Ad:
        return ArticleLayout::adRowHeight(in.article->adBlockUnit->ratio);
    case Row::RelationHeader:
        return ArticleLayout::kRelationHeaderHeight;
    case Row::Relation:
        return ArticleLayout::kRelationRowHeight;
    default:
        return ArticleLayout::kOtherRowHeight;
    }
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::cell(const std::string& identifier)
{
    if (auto reused = tableview->dequeueReusableCell(identifier))
        return reused;
    auto made = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    made->setBackgroundColor(ui::Color::clearColor());
    return made;
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
    using ArticleLayout::Row;
    const auto in = tableInputs();
    const double W = screenWidth();
    switch (ArticleLayout::rowKind(in, path.section, path.row)) {
    case Row::VoteRow:
        return voteCell(path);
    case Row::CommentHeader:
    case Row::Comment:
    case Row::CommentMore:
        return hotCommentCell(path);
    case Row::Abstract: {
        auto made = cell("CellAbstract");
        if (graySubjectLabelCover && graySubjectLabelCover->superview() != made->contentView())
            made->contentView()->addSubview(graySubjectLabelCover);
        return made;
    }
    case Row::Body: {
        auto made = cell("Cell0");
        if (contentCoverView->superview() != made->contentView())
            made->contentView()->addSubview(contentCoverView);
        return made;
    }
    case Row::PaperPicture: {
        auto made = cell("CellPaperImg");
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(made->contentView()->viewWithTag(kPictureTag));
        auto intro = std::dynamic_pointer_cast<ui::Label>(made->contentView()->viewWithTag(kIntroTag));
        if (!picture) {
            picture = std::make_shared<ui::ImageView>(ui::Rect {});
            picture->setTag(kPictureTag);
            made->contentView()->addSubview(picture);
            intro = std::make_shared<ui::Label>(ui::Rect {});
            intro->setTag(kIntroTag);
            intro->setFont(ui::Font::systemFont(13));
            intro->setNumberOfLines(0);
            intro->setBackgroundColor(ui::Color::clearColor());
            made->contentView()->addSubview(intro);
        }
        const auto& image = std::get<std::shared_ptr<PaperContentImageEntity>>(in.article->imgs[static_cast<size_t>(path.row)]);
        ui::Size shown = ArticleLayout::pictureSize(image->width, image->height, W);
        picture->setFrame(ArticleLayout::pictureFrame(shown, W));
        ui::WebImage::setImageWithURL(picture, image->urlString, ui::Image::named("news_detail"));
        intro->setFrame(ArticleLayout::introFrame(shown, image->intro, W));
        intro->setText(image->intro);
        return made;
    }
    case Row::Statement: {
        auto made = cell("CellStatement");
        made->textLabel()->setText("本文版权归原作者所有，转载请注明出处。");
        made->textLabel()->setFont(ui::Font::systemFont(12));
        made->textLabel()->setTextColor(ui::Color::fromRGB255(140, 140, 140));
        return made;
    }
    case Row::Ad: {
        auto made = cell("CellAd");
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(made->contentView()->viewWithTag(kPictureTag));
        if (!picture) {
            picture = std::make_shared<ui::ImageView>(ui::Rect { 10, 10, 300, in.article->adBlockUnit->ratio * 300 });
            picture->setTag(kPictureTag);
            made->contentView()->addSubview(picture);
        }
        ui::WebImage::setImageWithURL(picture, in.article->adBlockUnit->thumbImgaeUrl);
        return made;
    }
    case Row::RelationHeader: {
        auto made = cell("cellidrh");
        if (!made->contentView()->viewWithTag(kTitleTag)) {
            auto band = std::make_shared<ui::View>(ui::Rect { 10, 0, 300, 34 });
            band->setBackgroundColor(ui::Color::fromRGB255(227, 227, 227));
            band->setTag(kTitleTag);
            auto icon = std::make_shared<ui::ImageView>(ui::Rect { 16, 6, 22, 22 });
            icon->setImage(ui::Image::named("相关新闻"));
            auto label = std::make_shared<ui::Label>(ui::Rect { 16 + 22 + 6, 0, 200, 34 });
            label->setBackgroundColor(ui::Color::clearColor());
            label->setText("相关新闻");
            made->contentView()->addSubview(band);
            made->contentView()->addSubview(icon);
            made->contentView()->addSubview(label);
        }
        return made;
    }
    case Row::Relation: {
        // The list's one-picture row is not in this branch: a plain row with the title and counts.
        auto made = cell("CellOne");
        const auto& item = in.article->relation[static_cast<size_t>(path.row - 1)];
        auto title = std::dynamic_pointer_cast<ui::Label>(made->contentView()->viewWithTag(kTitleTag));
        auto info = std::dynamic_pointer_cast<ui::Label>(made->contentView()->viewWithTag(kIntroTag));
        if (!title) {
            title = std::make_shared<ui::Label>(ui::Rect { 10, 10, W - 20, 44 });
            title->setTag(kTitleTag);
            title->setNumberOfLines(2);
            title->setFont(ui::Font::systemFont(16));
            title->setBackgroundColor(ui::Color::clearColor());
            info = std::make_shared<ui::Label>(ui::Rect { 10, 57, W - 20, 20 });
            info->setTag(kIntroTag);
            info->setFont(ui::Font::systemFont(11));
            info->setTextColor(ui::Color::fromRGB255(140, 140, 140));
            info->setBackgroundColor(ui::Color::clearColor());
            made->contentView()->addSubview(title);
            made->contentView()->addSubview(info);
        }
        title->setText(item->title);
        bool read = false;
        if (auto ids = ReadHandler::getInstance().readNews())
            read = std::ranges::find(*ids, static_cast<int32_t>(std::atoi(item->funcstr.c_str()))) != ids->end();
        title->setTextColor(ui::Color::fromRGB255(48, 48, 48, read ? 0.65 : 1.0));
        info->setText(item->iconStr.empty() || item->iconStr == "video"
                ? item->ntime + "  " + ArticleLayout::countText(std::atoll(item->cmtnum.c_str())) + " 评"
                : item->iconStr);
        return made;
    }
    case Row::Video:
        return videoCell();
    default:
        return cell("CellOther");
    }
}

void NewsDetailViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path)
{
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
        ReadHandler::getInstance().addReadNews(*id);
        tableview->reloadRowsAtIndexPaths({ path }, ui::TableViewRowAnimation::Automatic);
    }
    stretchWork(tap.item);
}

void NewsDetailViewController::stretchWork(const std::shared_ptr<NewsUnit>& item)
{
    // Opening items from the article: the lists' routing, on this screen's own stack.
    ItemRouting::Opener opener;
    opener.newsStyle = newsStyle;
    opener.marksNotice = false;
    if (auto navigation = navigationController())
        ItemRouting::open(ItemRouting::forItem(item, opener), *navigation);
}
