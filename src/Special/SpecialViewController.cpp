/*
 * Presents a topic as a single table, with the banner and the type bar in section 0 and one block
 * of the topic in each section after it. The loader is made on the first getData and holds the
 * topic's data; before that the accessors answer with empty values. Drawing picks a cell by the
 * block's style, while taps pass through openItem or the table's selection to stretchWork, a reply
 * or the opening of a comment. Cells and buttons hold the page weakly, and blocks start at section
 * 1, so section n shows block n - 1.
 */
#include "Special/SpecialViewController.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Util/ReadHandler.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/ItemTarget.h"
#include "News/Lists/NavsView.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Special/ColorBlockCell.h"
#include "Special/EnrollFormView.h"
#include "Special/SpecialTopCell.h"
#include "Special/SubjectTimelineTableViewCell.h"
#include "Special/TopicLayout.h"
#include "Special/TopicOpening.h"
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "Views/WebViewLabel.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <functional>

namespace {

const ui::Color kAccent = ui::Color::fromRGB255(212, 44, 44);

ui::Color grey(double n) { return ui::Color::fromRGB255(n, n, n); }

// Gives null for an index outside the block and for an entry that holds something other than a
// NewsUnit, such as a comment. Callers therefore test the result instead of the index.
std::shared_ptr<NewsUnit> rowAt(const SpecialType& block, int index)
{
    if (index < 0 || size_t(index) >= block.array.size())
        return nullptr;
    auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&block.array[size_t(index)]);
    return row ? *row : nullptr;
}

// The page's own view: a touch that reaches it, taken by no control, row or other view on the
// way, is told to the page.
class PageView : public ui::View {
public:
    using ui::View::View;
    std::function<void()> touched;
    bool touchesBegan(const std::vector<const ui::Touch*>&) override
    {
        if (touched)
            touched();
        return false;
    }
};

void clearContent(ui::TableViewCell& cell)
{
    // Walks a copy of the list, because removing a view changes the list it is taken from.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(cell.contentView()->subviews()))
        view->removeFromSuperview();
}

}

const std::string& SpecialViewController::stitle() const
{
    // The accessor returns a reference, so it needs a string that outlives the call while there is
    // no loader. The accessors below do the same.
    static const std::string none;
    return m_loader ? m_loader->stitle() : none;
}

const std::string& SpecialViewController::abstract() const
{
    static const std::string none;
    return m_loader ? m_loader->abstract() : none;
}

const std::string& SpecialViewController::topicBanner() const
{
    static const std::string none;
    return m_loader ? m_loader->bannerAddress() : none;
}

const std::string& SpecialViewController::thumbImgUrl() const
{
    static const std::string none;
    return m_loader ? m_loader->thumbImgUrl() : none;
}

const std::vector<std::shared_ptr<SpecialType>>& SpecialViewController::sectionArray() const
{
    static const std::vector<std::shared_ptr<SpecialType>> none;
    return m_loader ? m_loader->sectionArray() : none;
}

SpecialViewController::~SpecialViewController() = default;

// -1 stands for the time before a loader exists.
int SpecialViewController::gotoLoginType() const { return m_loader ? m_loader->gotoLoginType() : -1; }

void SpecialViewController::loadView()
{
    auto page = std::make_shared<PageView>(ui::Screen::main().bounds());
    page->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // The page view belongs to this controller, so a strong pointer in its callback would form a
    // cycle and neither would be freed.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    page->touched = [weak] {
        if (auto shown = std::static_pointer_cast<SpecialViewController>(weak.lock()))
            shown->endEnrolmentEditing();
    };
    setView(page);
}

bool SpecialViewController::endEnrolmentEditing()
{
    // The result tells the table's selection whether a tap was used up by ending an edit. Without
    // a form it is false.
    return m_enrollForm && m_enrollForm->endTextEditing();
}

void SpecialViewController::scrollViewDidScroll(ui::ScrollView&)
{
    endEnrolmentEditing();
}

void SpecialViewController::viewDidLoad()
{
    // The cell layouts are registered and the voter is made before the base class starts loading,
    // so that they are in place when the first cells are built.
    ColorBlockCell::registerLayouts();
    VoteCommonCell::registerLayout();
    VotePKCell::registerLayout();
    m_voter = TopicVoter::create(*this);
    // The list base's set-up, which starts the first load.
    HomeTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    selectNewsId.clear();
    showCommonNaiviTitleAction();
    titleLabel->setText({});
    // The right button shares the topic.
    rightItemButton->setImage(ui::Image::named("detail_share"));
    rightItemButton->setHidden(false);
    bannerImageHeight = TopicLayout::kBannerWaitingHeight;
    // The list starts at the lower edge of the title bar and takes the rest of the screen: with
    // the bar ending at 64 on a screen 568 high, it is 504 high.
    const double top = naviTitleView->frame().maxY();
    const auto screen = ui::Screen::main().bounds();
    tableView->setFrame({ 0, top, screen.width(), screen.height() - top });
    // The list follows the page's height: lifted over the keyboard for an enrolment text, the
    // page grows by the lift, and the list with it down to the screen's foot.
    tableView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView->setContentOffset({ 0, 0 });
    // Held weakly, since a strong reference to itself would keep the page alive for good.
    par = weak_from_this();
}

void SpecialViewController::viewWillAppear(bool animated)
{
    // The list base returns early: this page is its own `par`.
    HomeTableViewController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    // A login made on another page is picked up here. isLogin then goes into the row heights and
    // the comment cells.
    if (AccountService::shared().isLoggedIn()) {
        loginunit = AccountService::shared().loggedInUser();
        isLogin = true;
    }
    if (!m_loader)
        return;
    // The loader decides what coming back to the page means: load the topic again, leave at once
    // without animation, or keep what is shown.
    switch (m_loader->appearing(AppState::shared())) {
    case TopicLoader::Appearance::Reload:
        startLoadDataWithRollingWait();
        break;
    case TopicLoader::Appearance::Close:
        if (auto navigation = navigationController())
            navigation->popViewControllerAnimated(false);
        break;
    case TopicLoader::Appearance::Show:
        break;
    }
}

void SpecialViewController::viewWillDisappear(bool animated)
{
    HomeTableViewController::viewWillDisappear(animated);
    if (m_panel && m_panel->isOpen())
        m_panel->close(0);
    // Ends an edit in the enrolment form before the page goes out of sight.
    endEnrolmentEditing();
}

void SpecialViewController::startLoadDataWithRollingWait()
{
    getData();
}

void SpecialViewController::getData()
{
    // The loader is made once and then kept, so a reload or a retry works on the same object.
    // topicId() is read at that moment only and must be set before the first load.
    if (!m_loader)
        m_loader = TopicLoader::create(topicId(), *this);
    m_loader->load();
}

void SpecialViewController::showLoadViewAction()
{
    // Creating, attaching and starting the wait view are tested separately, so repeated calls
    // neither stack views nor restart one that is rolling. Its top is half of what remains of the
    // screen height after 64 and its own height: on a screen 568 high, a view 100 high would start
    // at 202.
    if (!waitview) {
        const double height = ui::Screen::main().bounds().height();
        waitview = std::make_shared<WaitView>(ui::Rect { 0, (height - 64 - kWaitViewHeight) / 2, kWaitViewWidth, kWaitViewHeight });
        waitview->setBackgroundColor(ui::Color::clearColor());
        // Touches pass through to the page while it waits.
        waitview->setUserInteractionEnabled(false);
    }
    if (!waitview->superview())
        view()->addSubview(waitview);
    if (!waitview->isRolling())
        waitview->startRoll();
}

void SpecialViewController::showWaiting(bool shown)
{
    if (shown) {
        showLoadViewAction();
        return;
    }
    // The view is dropped after use, and the next wait builds a fresh one. Hiding when nothing
    // rolls does nothing.
    if (waitview && waitview->isRolling()) {
        waitview->stopRoll();
        waitview->removeFromSuperview();
        waitview = nullptr;
    }
}

void SpecialViewController::showError(const std::string& text)
{
    // One error view serves until hideError drops it; a further error just replaces its text.
    if (!waitesr) {
        // Over the list, below the title bar, so that the back button stays within reach.
        const auto screen = ui::Screen::main().bounds();
        waitesr = std::make_shared<WaitSingleError>(ui::Rect { 0, tableView->frame().minY(), screen.width(), screen.height() - 64 });
        waitesr->setBackgroundColor(ui::Color::clearColor());
        // The page owns the error view and with it the button, so the retry holds the page weakly
        // to avoid a cycle.
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        waitesr->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
                page->getData();
        });
        view()->addSubview(waitesr);
    }
    waitesr->errLabel()->setText(text);
}

void SpecialViewController::hideError()
{
    if (!waitesr)
        return;
    waitesr->removeFromSuperview();
    waitesr = nullptr;
}

void SpecialViewController::pushLogin()
{
    // Login needs both a navigation controller and a router. If either is missing the call does
    // nothing. The page hands itself over along with the request.
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); navigation && router)
        router->openLogin(*navigation, self());
}

void SpecialViewController::pushProfileCompletion()
{
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); navigation && router)
        router->openProfileCompletion(*navigation);
}

void SpecialViewController::succesChangeAccount()
{
    loginunit = AccountService::shared().loggedInUser();
    isLogin = true;
    // The loader remembers which action was interrupted by the login and names it here, so that a
    // like or a reply goes on without a second tap. Without a loader there is nothing to resume.
    switch (m_loader ? m_loader->loginSucceeded() : TopicLoader::kNothingAfterLogin) {
    case TopicLoader::kLikeAfterLogin:
        makeZanAction();
        break;
    case TopicLoader::kReplyAfterLogin:
        makePreCommentAction();
        break;
    default:
        break;
    }
}

void SpecialViewController::faildChangeAccount()
{
    if (m_loader)
        m_loader->loginFailed();
}

void SpecialViewController::showTitle(const std::string& title)
{
    if (titleLabel)
        titleLabel->setText(title);
}

void SpecialViewController::rebuildTypeBar()
{
    // Needs a loader, which is used here without a test. The new bar replaces typesView but is not
    // attached to anything: row 1 of section 0 adds it when the table draws that row and takes its
    // height from the bar's frame, so the bar shows after the table is reloaded.
    const auto& names = m_loader->typeBarNames();
    const auto bar = TopicLayout::typeBar(names.size(), m_loader->showtype(), view()->bounds().width());
    typesView = std::make_shared<ui::View>(bar.frame);
    typesView->setBackgroundColor(bar.buttons.empty() ? ui::Color::clearColor() : ui::Color::whiteColor());
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        auto button = std::make_shared<ui::Button>(bar.buttons[i]);
        button->setTitle(names[i]);
        button->setFont(ui::Font::systemFont(TopicLayout::kTypeTitleFontSize));
        // The title's room is turned into insets from the button's left and right edges. In a
        // button 80 wide with room from 10 to 65, the insets are 10 on the left and 80 - 65 = 15
        // on the right.
        const ui::Rect room = TopicLayout::typeTitleRoom(names[i], bar.buttons[i].size);
        button->setTitleEdgeInsets({ 0, room.minX(), 0, bar.buttons[i].width() - room.maxX() });
        button->setTitleColor(kAccent);
        button->layer().setBorderWidth(0.5);
        button->layer().setBorderColor(kAccent);
        button->setClipsToBounds(true);
        button->setTag(TopicLayout::kTypeTagBase + int(i));
        // The index is captured by value, so the action does not depend on the button's tag.
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, i] {
            if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
                page->doType(i);
        });
        typesView->addSubview(button);
    }
}

void SpecialViewController::doType(size_t index)
{
    // Section 0 is no block, and scrolling needs row 0 of the target to exist. A type whose
    // section is absent or has no rows is therefore ignored.
    const int section = TopicLayout::sectionForType(index);
    if (section < 1 || section >= tableView->numberOfSections() || tableView->numberOfRowsInSection(section) < 1)
        return;
    tableView->scrollToRowAtIndexPath({ section, 0 }, ui::TableViewScrollPosition::Top, true);
}

void SpecialViewController::showEmptyTip(bool shown)
{
    if (shown) {
        // The tip covers the screen height less 64, the same height showError gives its view.
        const auto screen = ui::Screen::main().bounds();
        itemsNoDataTip({ 0, 0, screen.width(), screen.height() - 64 });
    } else {
        hideItemsNoDataTip();
    }
}

void SpecialViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- The table ---

std::shared_ptr<SpecialType> SpecialViewController::block(int section) const
{
    // Turns a table section into a block. With three blocks, section 1 gives index 0 and section 3
    // gives index 2, while sections 0 and 4 give null.
    const auto& blocks = sectionArray();
    if (section < 1 || size_t(section) > blocks.size())
        return nullptr;
    return blocks[size_t(section) - 1];
}

int SpecialViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return TopicLayout::numberOfSections(stitle(), sectionArray().size());
}

int SpecialViewController::tableView_numberOfRowsInSection(ui::TableView&, int section)
{
    // The banner and the type bar have their rows from the start. Until a type bar is built its
    // row has height 0.
    if (section == 0)
        return 2;
    auto shown = block(section);
    return shown ? TopicLayout::rowsInBlock(*shown) : 0;
}

double SpecialViewController::bannerHeight() const
{
    // m_bannerPicture is empty until the banner has reported its size, so this height changes once
    // the picture is in. The banner cell lays itself out with the same function.
    return TopicLayout::bannerRow(abstract(), m_bannerPicture, ui::Screen::main().bounds().width()).height;
}

double SpecialViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return indexPath.row == 0 ? bannerHeight() : (typesView ? typesView->frame().height() : 0);
    auto shown = block(indexPath.section);
    if (!shown)
        return 0;
    // An enrolment block's height comes from enrollRowHeight, so it branches off before the
    // general calculation.
    if (shown->style == TopicLayout::Enrolment)
        return enrollRowHeight(*shown);
    // Blocks are counted from section 1, so the last block's section equals the number of blocks:
    // with three blocks that is section 3.
    const bool last = size_t(indexPath.section) == sectionArray().size();
    return TopicLayout::blockRowHeight(*shown, indexPath.row, last, isLogin, ui::Screen::main().bounds().width());
}

double SpecialViewController::tableView_heightForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? 0 : TopicLayout::headerHeight(sectionArray().size());
}

std::shared_ptr<ui::View> SpecialViewController::tableView_viewForHeaderInSection(ui::TableView& table, int section)
{
    auto shown = block(section);
    // The header's height depends on the number of blocks. Where it is 0 no view is built, and a
    // section without a block gets none either.
    if (!shown || tableView_heightForHeaderInSection(table, section) <= 0)
        return nullptr;
    auto header = std::make_shared<ui::View>(ui::Rect { 0, 0, ui::Screen::main().bounds().width(), 30 });
    header->setBackgroundColor(grey(233));
    auto bar = std::make_shared<ui::View>(ui::Rect { 13, 8, 3, 14 });
    bar->setBackgroundColor(kAccent);
    header->addSubview(bar);
    auto name = std::make_shared<ui::Label>(ui::Rect { 23, 0, 300, 30 });
    name->setFont(ui::Font::systemFont(15));
    name->setTextColor(ui::Color::fromRGB255(109, 110, 111));
    name->setBackgroundColor(ui::Color::clearColor());
    name->setText(shown->name);
    header->addSubview(name);
    return header;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::contentCell(ui::TableView& table, const std::string& identifier, ui::Color background)
{
    // A reused cell comes back emptied, so the caller has to add its whole content on every draw.
    // That lets rich text and navigation blocks share an identifier. The background is set at
    // creation only, so an identifier must keep to one background colour.
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(background);
        cell->contentView()->setBackgroundColor(background);
    }
    clearContent(*cell);
    return cell;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::tableView_cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const double width = ui::Screen::main().bounds().width();
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (auto reused = table.dequeueReusableCell(SpecialTopCell::kReuseIdentifier))
            return reused;
        // Filled once: later redraws keep the picture and abstract it shows.
        auto banner = std::make_shared<SpecialTopCell>();
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        banner->onPicture = [weak](ui::Size size) {
            auto page = std::static_pointer_cast<SpecialViewController>(weak.lock());
            // A banner cell made again finds its picture in the cache: nothing changes then.
            if (!page || page->m_bannerPicture == size)
                return;
            // The size is stored before the reload, because the reload asks bannerHeight for the
            // row's new height.
            page->m_bannerPicture = size;
            // Just the picture's height is read from this result, so the abstract and the width
            // are passed as empty and 0.
            page->bannerImageHeight = TopicLayout::bannerRow({}, size, 0).pictureHeight;
            page->reloadData();
        };
        // onPicture is set before the load starts, so it is in place however soon the picture
        // arrives.
        banner->load(topicBanner(), abstract());
        return banner;
    }
    if (indexPath.section == 0) {
        // The type bar is one view that moves to whichever cell draws this row. contentCell has
        // already removed what the reused cell held.
        auto cell = contentCell(table, "CellSt", ui::Color::clearColor());
        if (typesView)
            cell->contentView()->addSubview(typesView);
        return cell;
    }
    auto shown = block(indexPath.section);
    if (!shown)
        return contentCell(table, "CellEmpty", ui::Color::clearColor());
    const SpecialType& current = *shown;
    switch (current.style) {
    case TopicLayout::ColourTags:
        return colourBlockCell(table, current, indexPath.section);
    case TopicLayout::RichText: {
        auto cell = contentCell(table, "CellId_text", ui::Color::whiteColor());
        // An entry of another type fails the cast and leaves a blank white cell.
        auto text = std::dynamic_pointer_cast<Subject_textEntity>(rowAt(current, indexPath.row));
        if (text) {
            // The entity carries its height as text, which is converted here for the paragraph's
            // frame.
            auto paragraph = std::make_shared<WebViewLabel>(ui::Rect { 0, 0, width, base::Text::doubleValue(text->height) });
            paragraph->setDelegate(std::static_pointer_cast<SpecialViewController>(shared_from_this()));
            paragraph->setFusingfont(17);
            paragraph->setCanUserAct(true);
            paragraph->setBackgroundColor(ui::Color::whiteColor());
            paragraph->showParagraph(text->html);
            cell->contentView()->addSubview(paragraph);
        }
        return cell;
    }
    case TopicLayout::Navigation: {
        auto cell = contentCell(table, "CellId_text", ui::Color::whiteColor());
        // The entries of a navigation block go together into one NavsView, so the row number is
        // not used here. Entries that are not a BlockUnit are left out, and if none remain the
        // cell stays empty.
        std::vector<std::shared_ptr<BlockUnit>> navs;
        for (size_t i = 0; i < current.array.size(); ++i) {
            if (auto nav = std::dynamic_pointer_cast<BlockUnit>(rowAt(current, int(i))))
                navs.push_back(nav);
        }
        if (!navs.empty()) {
            auto row = NavsView::initWithNavs(navs);
            row->delegate = std::static_pointer_cast<SpecialViewController>(shared_from_this());
            row->navs = navs;
            row->reloadData();
            cell->contentView()->addSubview(row);
        }
        return cell;
    }
    // Both grid styles put all their tiles into a single cell, so the section is passed on but the
    // row is not.
    case TopicLayout::PictureGrid:
    case TopicLayout::VideoGrid:
        return gridCell(table, current, indexPath.section);
    case TopicLayout::Timeline: {
        auto item = rowAt(current, indexPath.row);
        auto cell = std::dynamic_pointer_cast<SubjectTimelineTableViewCell>(table.dequeueReusableCell(SubjectTimelineTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<SubjectTimelineTableViewCell>();
        if (item) {
            // The first and last rows are flagged for the timeline's layout. With four entries row
            // 0 is first and row 3 is last; a single entry is both.
            const int last = int(current.array.size()) - 1;
            cell->apply(*item, TopicLayout::timelineRow(*item, indexPath.row == 0, indexPath.row == last, width));
        }
        return cell;
    }
    case TopicLayout::Votes: {
        // A vote block may also hold ordinary items, which are sorted out first and drawn as news.
        // Of the votes, those with the "pk" template get the two-sided cell and the rest the
        // common one. A missing entry, or one that is not a VoteInfoUnit, ends in an empty cell.
        auto item = rowAt(current, indexPath.row);
        if (item && !TopicOpening::isVoteRow(*item))
            return newsCell(table, *item);
        auto vote = std::dynamic_pointer_cast<VoteInfoUnit>(item);
        if (vote && vote->tpl == "pk")
            return style8pkCell_section_row(table, vote, indexPath.section, indexPath.row);
        if (vote)
            return style8CommonCell_section_row(table, vote, indexPath.section, indexPath.row);
        return contentCell(table, "CellVote", ui::Color::whiteColor());
    }
    case TopicLayout::Enrolment:
        return styleEnrollCell(table, shown);
    case TopicLayout::Comments:
        return commentCell(table, current, indexPath.row, indexPath.section);
    // Styles without a case of their own show their entries as news rows.
    default: {
        auto item = rowAt(current, indexPath.row);
        return item ? newsCell(table, *item) : contentCell(table, "CellEmpty", ui::Color::clearColor());
    }
    }
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::style8CommonCell_section_row(ui::TableView& table, const std::shared_ptr<VoteInfoUnit>& vote, int section, int row)
{
    auto cell = std::dynamic_pointer_cast<VoteCommonCell>(table.dequeueReusableCell(VoteCommonCell::kReuseIdentifier));
    if (!cell)
        cell = VoteCommonCell::load();
    // A reused cell still carries the place of its earlier row, so section and row are written on
    // every draw.
    cell->belongSection = section;
    cell->belongRow = row;
    // The voter is held weakly and the vote's id is copied, so the cell's callback keeps neither
    // the voter nor the unit alive.
    std::weak_ptr<TopicVoter> voter = m_voter;
    const std::string voteid = vote->voteid;
    cell->vote = [voter, voteid](const std::vector<std::string>& opids, int atSection, int atRow) {
        if (auto shared = voter.lock())
            shared->vote_opids(voteid, opids, atSection, atRow);
    };
    // The vote is assigned before its options are laid out, so that a reused cell does not lay out
    // the earlier row's vote.
    cell->voteInfo = vote;
    cell->layoutVoteOptions();
    return cell;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::style8pkCell_section_row(ui::TableView& table, const std::shared_ptr<VoteInfoUnit>& vote, int section, int row)
{
    auto cell = std::dynamic_pointer_cast<VotePKCell>(table.dequeueReusableCell(VotePKCell::kReuseIdentifier));
    if (!cell)
        cell = VotePKCell::load();
    cell->belongSection = section;
    cell->belongRow = row;
    cell->show(*vote);
    // A side without its option sends nothing.
    std::weak_ptr<TopicVoter> voter = m_voter;
    // The unit is held weakly and its option is looked up at the tap. If the unit is gone by then,
    // the tap does nothing.
    std::weak_ptr<VoteInfoUnit> weakVote = vote;
    cell->vote = [voter, weakVote](bool left, int atSection, int atRow) {
        auto shared = voter.lock();
        auto shown = weakVote.lock();
        // The left side votes for option 0 and the right side for option 1. A vote with a single
        // option therefore answers on the left only.
        const size_t side = left ? 0 : 1;
        if (!shared || !shown || side >= shown->optionItemsArray.size() || !shown->optionItemsArray[side])
            return;
        shared->vote_opids(shown->voteid, { shown->optionItemsArray[side]->opid }, atSection, atRow);
    };
    return cell;
}

void SpecialViewController::showVoteNotice(const std::string& text)
{
    // The notice goes to the last window in the list. Without a window it is dropped, since back()
    // must not be called on an empty list.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), text, ui::Notice::defaultDelay);
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::newsCell(ui::TableView& table, const NewsUnit& item)
{
    // Serves news blocks, ordinary items inside vote blocks and styles without a case of their
    // own, all from one pool of cells.
    auto cell = std::dynamic_pointer_cast<HomeCell>(table.dequeueReusableCell("CellOne"));
    if (!cell) {
        cell = std::make_shared<HomeCell>("CellOne");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto row = TopicLayout::newsRow(item);
    // Only an item that names an article can be read: a web address names none.
    const auto readId = ItemRouting::readId(item.funcstr);
    cell->apply(row.row, item.thumbImgaeUrl, row.dateText, false, {}, readId && hasRead(*readId));
    // Visibility is set on every draw, because a reused cell keeps the flags of the row it showed
    // before. The date and comment marks go together, and the like marks stay hidden on this page.
    cell->dateImg->setHidden(!row.showsDateMarks);
    cell->cmtImgView->setHidden(!row.showsDateMarks);
    cell->cmtLabel->setHidden(!row.showsDateMarks);
    cell->goodImgView->setHidden(true);
    cell->goodLabel->setHidden(true);
    return cell;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::colourBlockCell(ui::TableView& table, const SpecialType& current, int section)
{
    const size_t items = current.array.size();
    // Item counts without a layout get an empty cell. The others reuse cells by count, so a cell
    // made for three items is not handed to a block of four.
    if (!TopicLayout::hasColourBlockLayout(items))
        return contentCell(table, "CellEmpty", ui::Color::clearColor());
    auto cell = std::dynamic_pointer_cast<ColorBlockCell>(table.dequeueReusableCell(ColorBlockCell::reuseIdentifierFor(items)));
    if (!cell)
        cell = ColorBlockCell::load(items);
    if (!cell)
        return contentCell(table, "CellEmpty", ui::Color::clearColor());
    cell->setArray(current.array);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The block is held weakly next to the page. If the block has been released by the time of the
    // tap, nothing opens.
    std::weak_ptr<SpecialType> shown = block(section);
    cell->tapblock = [weak, shown](int index) {
        auto page = std::static_pointer_cast<SpecialViewController>(weak.lock());
        if (auto tapped = shown.lock(); page && tapped)
            page->openItem(*tapped, index);
    };
    return cell;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::gridCell(ui::TableView& table, const SpecialType& current, int section)
{
    auto cell = contentCell(table, "CellID5", ui::Color::clearColor());
    const double width = view()->bounds().width();
    // The layout gives the grid's height and one frame per tile for the given width. The tiles are
    // built anew on every draw because contentCell empties the cell.
    const auto layout = TopicLayout::grid(current.array.size(), width);
    auto grid = std::make_shared<ui::View>(ui::Rect { 0, 0, width, layout.height });
    grid->setBackgroundColor(ui::Color::clearColor());
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    std::weak_ptr<SpecialType> shown = block(section);
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        auto item = rowAt(current, int(i));
        auto tile = std::make_shared<ui::View>(layout.tiles[i]);
        tile->setBackgroundColor(ui::Color::whiteColor());
        tile->layer().setBorderWidth(0.5);
        tile->layer().setBorderColor(ui::Color::fromRGB255(109, 110, 111));
        tile->layer().setCornerRadius(2);
        tile->setClipsToBounds(true);
        // The picture area has the ratio 4:3, as 145 × 3 / 4 = 108.75. The title starts right
        // below it and is 35 high, so a tile needs 143.75 to show both in full.
        auto picture = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, 145, 108.75 });
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        ui::WebImage::setImageWithURL(picture, item ? item->thumbImgaeUrl : std::string(), ui::Image::named("news_default"));
        tile->addSubview(picture);
        auto title = std::make_shared<ui::Label>(ui::Rect { 5, 108.75, 135, 35 });
        title->setFont(ui::Font::systemFont(12));
        title->setTextColor(ui::Color::blackColor());
        title->setNumberOfLines(2);
        title->setLineBreakMode(ui::LineBreakMode::WordWrap);
        // A tile without an item is still built, with an empty title. Tapping it does nothing,
        // because openItem finds no row for its index.
        title->setText(item ? item->title : std::string());
        tile->addSubview(title);
        // The button lies over the picture's area and leaves the title uncovered. It is added
        // after the picture so that it is on top and receives the touch.
        auto button = std::make_shared<ui::Button>(ui::Rect { 0, 0, 145, 108.75 });
        button->setTag(TopicLayout::gridTag(current.style, section, int(i)));
        if (current.style == TopicLayout::VideoGrid)
            button->setImage(ui::Image::named("播放"));
        // The tile opens the item it was made for, whatever its index (tags repeat past 500).
        const int index = int(i);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, shown, index] {
            auto page = std::static_pointer_cast<SpecialViewController>(weak.lock());
            if (auto tapped = shown.lock(); page && tapped)
                page->openItem(*tapped, index);
        });
        tile->addSubview(button);
        grid->addSubview(tile);
    }
    cell->contentView()->addSubview(grid);
    return cell;
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::commentCell(ui::TableView& table, const SpecialType& current, int row, int section)
{
    const double width = ui::Screen::main().bounds().width();
    // The row after the last comment is the "more" row: with five comments, rows 0 to 4 are
    // comments and row 5 is this one. This test also guards the array access further down.
    if (size_t(row) >= current.array.size()) {
        auto cell = table.dequeueReusableCell("CellComment_More");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CellComment_More");
            cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
            auto selected = std::make_shared<ui::View>(ui::Rect { 0, 0, width, 60 });
            selected->setBackgroundColor(grey(240));
            cell->setSelectedBackgroundView(selected);
            // The button is made together with the cell and bound once, since its action does not
            // depend on the row.
            auto more = std::make_shared<ui::Button>(ui::Rect { 0, 0, width, TopicLayout::kCommentMoreButtonHeight });
            more->setTitle("查看更多");
            more->setFont(ui::Font::systemFont(17));
            more->setTitleColor(grey(69));
            std::weak_ptr<ui::ViewController> weak = weak_from_this();
            more->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
                if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
                    page->commentMoreButttonClicked();
            });
            cell->contentView()->addSubview(more);
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<NewsCommentCell>(table.dequeueReusableCell("CellComment"));
    if (!cell) {
        cell = std::make_shared<NewsCommentCell>("CellComment");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    }
    // An entry that holds no comment gives a null pointer, and the uses of the unit below test for
    // that.
    auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&current.array[size_t(row)]);
    cell->newsCommentUnit = comment ? *comment : nullptr;
    cell->isLogin = isLogin;
    if (cell->newsCommentUnit)
        cell->reloadShowContentAction();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // A reused cell's buttons are bound again to the row it shows now.
    const TopicComments::Place place { section, row };
    cell->zanButton->setTag(TopicComments::tag(TopicComments::kLikeTag, section, row));
    // Without the removal a reused cell would gather actions, and one tap would also like the
    // comments it showed earlier.
    cell->zanButton->removeTarget(this);
    cell->zanButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, place] {
        if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
            page->zanButtonClicked(place);
    });
    // The old action is removed whether or not this comment quotes another. Otherwise a cell
    // reused for a comment without a quote would still react for its earlier row.
    cell->preCommentButton->removeTarget(this);
    if (cell->newsCommentUnit && !cell->newsCommentUnit->pre_comment_uid.empty()) {
        cell->preCommentButton->setTag(TopicComments::tag(TopicComments::kQuoteTag, section, row));
        cell->preCommentButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, place] {
            if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
                page->precommentClicked(place);
        });
    }
    return cell;
}

void SpecialViewController::openItem(const SpecialType& shown, int index)
{
    // Taps on grid tiles and colour blocks come through here. An index without an item is ignored.
    if (auto item = rowAt(shown, index))
        stretchWork(item);
}

void SpecialViewController::tableView_didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // Cleared on every tap, and set again only when the tap opens an item.
    selectSection = -1;
    table.deselectRowAtIndexPath(indexPath, true);
    // A tap while a text of the enrolment form is being edited only ends the editing.
    if (endEnrolmentEditing())
        return;
    // TopicOpening decides what the tap means from the blocks and the position, and the switch
    // carries it out. The comment or item used in each case comes from that decision.
    const auto tap = TopicOpening::tap(sectionArray(), indexPath.section, indexPath.row);
    switch (tap.action) {
    case TopicOpening::Tap::Action::Ignore:
        return;
    case TopicOpening::Tap::Action::OpenWhole:
        // The open state is kept on the comment itself, so it survives cell reuse and the reload
        // can draw the row from it.
        tap.comment->isOpen = true;
        reloadData();
        return;
    case TopicOpening::Tap::Action::Reply:
        // The place of the comment is recorded before the reply starts, so that it is known while
        // the reply is under way.
        m_deall = { indexPath.section, indexPath.row };
        replyTo(tap.comment);
        return;
    case TopicOpening::Tap::Action::Open:
        // The row shows read before the item opens.
        if (tap.readId) {
            // The id is recorded before the row is reloaded, because newsCell asks hasRead when it
            // draws the row again. The other order would leave the row looking unread.
            ReadHandler::getInstance().addReadNews(*tap.readId);
            table.reloadRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Automatic);
        }
        selectSection = indexPath.section;
        stretchWork(tap.item);
        return;
    }
}
