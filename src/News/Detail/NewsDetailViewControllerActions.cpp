// The article screen's mood remarks, hot comments and polls: ArticleActions decides, these
// members apply its decisions and build the rows.
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "News/Detail/ArticleCellParts.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/VoteCommitCell.h"
#include "News/Detail/VoteHeaderCell.h"
#include "News/Detail/VotePkCell.h"
#include "News/Detail/VoteTitleCell.h"
#include "Shell/Base/AccountService.h"
#include "Special/VoteOptionTableViewCell.h"
#include "Special/VoteResultTableViewCell.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace {

double screenWidth() { return ui::Screen::main().bounds().width(); }

// Asked afresh at each use instead of being kept, so a login or logout while the article is open
// counts from the next tap or the next row built.
bool loggedIn() { return AccountService::shared().isLoggedIn(); }

// A hot comment's buttons are tagged with its index above these.
constexpr int kHotLikeTag = 110000;
// Hot comment 3 gets the tags 110003 and 120003. The two ranges stay apart as long as the index is
// below 10000.
constexpr int kHotQuoteTag = 120000;

// A row whose content is rebuilt on every use.
std::shared_ptr<ui::TableViewCell> emptiedCell(ui::TableView& table, const std::string& identifier)
{
    // The plain styling is done once, when the cell is made; a cell coming back from the queue
    // keeps it and only loses its content below.
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        ArticleCellParts::plain(*cell);
    }
    // The loop walks a copy of the list, because removing a subview changes the list the content
    // view itself holds.
    for (const auto& subview : std::vector(cell->contentView()->subviews()))
        subview->removeFromSuperview();
    return cell;
}

// A choice row of the special topics' polls.
template <class Cell>
std::shared_ptr<Cell> choiceCell(ui::TableView& table, const std::string& identifier)
{
    // The cast gives null both for an empty queue and for a cell of another class, and either way
    // a new cell is made. What a reused cell showed before is still on it, so the caller must set
    // every value again.
    if (auto reused = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier)))
        return reused;
    auto made = std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
    ArticleCellParts::plain(*made);
    made->setFrame({ 0, 0, screenWidth(), 60 });
    return made;
}

// Joins several lambdas into one callable, so that std::visit picks the lambda by the type of the
// row value. A row type that none of them accepts stops the build instead of going unnoticed at
// run time.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out: not every compiler deduces an aggregate's arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}

// --- Remarks ---

void NewsDetailViewController::goodAction()
{
    // The login state travels with the call, so ArticleActions can decide without asking the
    // account itself. What it decides comes back through its Screen interface, which this class
    // implements with members such as showLiked, showNotice and pushLoginFor.
    m_actions->giveMood("good", loggedIn());
}

bool NewsDetailViewController::isSetGoodOrNot() const
{
    // Answers false while m_actions has not been made yet, so the question may come at any time in
    // the screen's life.
    return m_actions && m_actions->isSetGoodOrNot();
}

void NewsDetailViewController::showNotice(const std::string& text)
{
    // The notice goes on the last window of the application's list, not on this screen's view.
    // With no window at all the text is dropped without a word.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), text, ui::Notice::defaultDelay);
}

void NewsDetailViewController::reloadTable()
{
    tableview->reloadData();
}

void NewsDetailViewController::showLiked(bool liked, bool counted)
{
    // The order of the test matters: the gallery is asked only about a counted like, and when it
    // answers true the bar is left alone. An uncounted change, or a false from the gallery, goes
    // to the bar if there is one.
    if (!(counted && m_gallery->showLiked(liked)))
        if (auto bar = noteToolBar())
            bar->setGoodState(liked);
    // The comment page shows the state too, but hears only of counted changes, and only once it
    // has been made.
    if (counted && commentPage)
        commentPage->resetGoodState(liked);
}

void NewsDetailViewController::openReplyInput(const std::shared_ptr<NewsCommentUnit>& target)
{
    // The target is set before the panel opens, so it is already in place when openCommentView
    // runs. A null target means a new comment, so it also clears the target of an earlier reply.
    toComment = target;
    openCommentView();
}

// --- Login ---

void NewsDetailViewController::pushLoginFor(int gotoLoginType)
{
    // The type is handed on unchanged as the resume code of the login screen.
    pushLoginScreen(gotoLoginType);
}

// --- Hot comments ---

void NewsDetailViewController::zanButtonClicked(size_t index)
{
    // The index is the comment's place in the article's cmts, counted from 0, which is its table
    // row less one.
    m_actions->zanButtonClicked(index, loggedIn());
}

void NewsDetailViewController::precommentClicked(size_t index)
{
    m_actions->precommentClicked(index, loggedIn());
}

// Turning to the comment page is the tool bar's; it opens from here once the bar is built.
void NewsDetailViewController::commentMoreButttonClicked()
{
    commentWithOpen(false);
}

void NewsDetailViewController::hotCommentTapped(const ui::IndexPath& path)
{
    // Taps on the heading and on the "more" row are ignored here; the latter has a button of its
    // own. Row 0 is the heading, so a tap on row 3 acts on comment 2.
    if (ArticleLayout::rowKind(tableInputs(), path.section, path.row) == ArticleLayout::Row::Comment)
        m_actions->tapHotComment(static_cast<size_t>(path.row - 1), loggedIn());
}

double NewsDetailViewController::hotCommentHeight(const ui::IndexPath& path) const
{
    // Needs a loaded article and a row of kind Comment; neither is checked here. Row 1 reads
    // cmts[0].
    const auto& comment = ndUnit()->cmts[static_cast<size_t>(path.row - 1)];
    // Measured with the same login state that hotCommentCell gives the cell. The two must agree,
    // or the row's height would not match what the cell shows.
    return CommentRule::commentRow(*comment, loggedIn(), screenWidth()).height;
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::hotCommentCell(const ui::IndexPath& path)
{
    // The heading and the "more" row are dealt with first and return early; whatever is left is
    // taken to be a comment, so the caller must pass only rows of this section.
    const auto kind = ArticleLayout::rowKind(tableInputs(), path.section, path.row);
    if (kind == ArticleLayout::Row::CommentHeader) {
        auto made = emptiedCell(*tableview, "CommentHeadCell");
        auto band = ArticleCellParts::headBand();
        // The red bar is centred on the 34 point high title: (34 - 18) / 2 = 8 above and below. It
        // ends at x = 19, which leaves 6 points before the title at 25.
        auto bar = std::make_shared<ui::View>(ui::Rect { 16, 8, 3, 18 });
        bar->setBackgroundColor(ui::Color::fromRGB255(212, 44, 44));
        made->contentView()->addSubview(band);
        made->contentView()->addSubview(bar);
        made->contentView()->addSubview(ArticleCellParts::label({ 25, 0, 200, 34 }, 17, ui::Color::blackColor(), "热门评论"));
        return made;
    }
    if (kind == ArticleLayout::Row::CommentMore) {
        auto made = emptiedCell(*tableview, "CellComment_More");
        auto selected = std::make_shared<ui::View>(ui::Rect {});
        selected->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
        made->setSelectedBackgroundView(selected);
        auto more = std::make_shared<ui::Button>(ui::Rect { 0, 0, screenWidth(), 60 });
        more->setFont(ui::Font::systemFont(17));
        more->setTitleColor(ui::Color::fromRGB255(69, 69, 69));
        more->setTitle("查看更多");
        // The button keeps this closure and the screen keeps the table with its cells, so a strong
        // pointer here would keep the screen alive through its own row. The weak pointer is typed
        // to the base class, hence the cast after locking.
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        more->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                self->commentMoreButttonClicked();
        });
        made->contentView()->addSubview(more);
        return made;
    }
    const size_t index = static_cast<size_t>(path.row - 1);
    const auto& comment = ndUnit()->cmts[index];
    auto made = std::dynamic_pointer_cast<NewsCommentCell>(tableview->dequeueReusableCell("CellComment"));
    if (!made) {
        made = std::make_shared<NewsCommentCell>("CellComment");
        made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    made->newsCommentUnit = comment;
    made->isLogin = loggedIn();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // A reused cell's buttons are bound again to the comment it shows now.
    made->zanButton->setTag(static_cast<int>(index) + kHotLikeTag);
    // Without this, each reuse would add one more closure, and a single tap would also like the
    // comments the cell showed earlier.
    made->zanButton->removeTarget(this);
    made->zanButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, index] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->zanButtonClicked(index);
    });
    // Removed even when this comment quotes nobody, as a reused cell would otherwise still act on
    // the quote of its former comment.
    made->preCommentButton->removeTarget(this);
    if (!comment->pre_comment_uid.empty()) {
        made->preCommentButton->setTag(static_cast<int>(index) + kHotQuoteTag);
        made->preCommentButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, index] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                self->precommentClicked(index);
        });
    }
    // Comes last, after the comment, the login state and the buttons are set, so the cell is
    // refreshed for the comment it now stands for.
    made->reloadShowContentAction();
    return made;
}

// --- Polls ---

std::vector<int64_t> NewsDetailViewController::voteRowCounts() const
{
    // One count for each poll, in the order of voteArray, so a place in this list is also the
    // index pollAt takes. Without an article the list is empty.
    std::vector<int64_t> counts;
    if (auto article = ndUnit()) {
        for (const auto& poll : article->voteArray)
            counts.push_back(ArticleVoteLayout::rowCount(*poll));
    }
    return counts;
}

std::shared_ptr<VoteInfoUnit> NewsDetailViewController::pollAt(int64_t index) const
{
    auto article = ndUnit();
    // The range is checked while the index is still signed; cast first, -1 would become a huge
    // number. Callers rely on null for "no such poll" and then do nothing.
    if (!article || index < 0 || index >= static_cast<int64_t>(article->voteArray.size()))
        return nullptr;
    return article->voteArray[static_cast<size_t>(index)];
}

ArticleVoteLayout::RowValue NewsDetailViewController::voteRow(const ui::IndexPath& path) const
{
    const int64_t index = ArticleVoteLayout::pollOfSection(path.section);
    auto poll = pollAt(index);
    // A section without a poll gives the empty alternative, which voteCell draws as a header cell
    // with nothing applied.
    if (!poll)
        return std::monostate {};
    // The reader's choice is looked up by the poll's voteid, not by its place, while the first
    // poll of the article is told apart by index 0.
    return ArticleVoteLayout::rowValue(*poll, path.section, path.row, index == 0, m_actions->chosen(poll->voteid));
}

void NewsDetailViewController::voteRowTapped(const ui::IndexPath& path)
{
    // The row is passed on as the table counts it, not as an option number; turning it into an
    // option is left to chooseOption.
    if (auto poll = pollAt(ArticleVoteLayout::pollOfSection(path.section)))
        m_actions->chooseOption(*poll, path.row);
}

void NewsDetailViewController::makeVoteAction(int64_t index)
{
    // The poll is looked up at the tap, not when the row was built, so the index is checked
    // against the article shown now.
    if (auto poll = pollAt(index))
        m_actions->makeVoteAction(*poll, loggedIn());
}

void NewsDetailViewController::pkLeftClicked(int64_t index)
{
    // The flag names the side: false is left here, true is right in pkRightClicked.
    if (auto poll = pollAt(index))
        m_actions->pkClicked(*poll, false, loggedIn());
}

void NewsDetailViewController::pkRightClicked(int64_t index)
{
    if (auto poll = pollAt(index))
        m_actions->pkClicked(*poll, true, loggedIn());
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::voteCell(const ui::IndexPath& path)
{
    using namespace ArticleVoteLayout;
    using ArticleCellParts::reused;
    using Cell = std::shared_ptr<ui::TableViewCell>;
    auto& table = *tableview;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto screen = [weak] { return std::static_pointer_cast<NewsDetailViewController>(weak.lock()); };
    // Every lambda spells out Cell as its result, because std::visit needs one common return type
    // and the cells are of different classes.
    return std::visit(Overloaded {
        [&](std::monostate) -> Cell { return reused<VoteHeaderCell>(table); },
        [&](const HeaderRow& row) -> Cell {
            auto made = reused<VoteHeaderCell>(table);
            made->apply(row);
            return made;
        },
        [&](const TitleRow& row) -> Cell {
            auto made = reused<VoteTitleCell>(table);
            made->apply(row);
            return made;
        },
        [&](const OptionRow& row) -> Cell {
            auto made = choiceCell<VoteOptionTableViewCell>(table, "cellVoteOption");
            made->itemLabel->setText(row.text);
            // Both colours are set explicitly: a reused cell may still carry the grey of a chosen
            // option.
            made->bgView->setBackgroundColor(row.chosen ? ui::Color::fromRGB255(220, 220, 220) : ui::Color::whiteColor());
            return made;
        },
        [&](const ResultRow& row) -> Cell {
            auto made = choiceCell<VoteResultTableViewCell>(table, "cellVoteResult");
            made->itemLabel->setText(row.text);
            made->progressView->setBackgroundColor(row.colour);
            made->progressLabel->setTextColor(row.colour);
            made->showProgress(row.ratio);
            return made;
        },
        [&](const CommitRow& row) -> Cell {
            auto made = reused<VoteCommitCell>(table);
            // The handler is assigned, not added, so a reused cell simply swaps its old one and
            // nothing has to be removed first, unlike the hot comments' buttons.
            made->onCommit = [screen](int64_t poll) {
                if (auto self = screen())
                    self->makeVoteAction(poll);
            };
            made->apply(row);
            return made;
        },
        [&](const PkRow& row) -> Cell {
            auto made = reused<VotePkCell>(table);
            made->onChoose = [screen](int64_t poll, bool right) {
                if (auto self = screen())
                    right ? self->pkRightClicked(poll) : self->pkLeftClicked(poll);
            };
            made->apply(row);
            return made;
        },
    }, voteRow(path));
}
