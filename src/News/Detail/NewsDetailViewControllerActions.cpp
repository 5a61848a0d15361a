// The article screen's mood remarks, hot comments and polls: ArticleActions decides, these
// members apply its decisions and build the rows.
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsCommentCell.h"
#include "Special/VoteOptionTableViewCell.h"
#include "Special/VoteResultTableViewCell.h"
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
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace {

double screenWidth() { return ui::Screen::main().bounds().width(); }

bool loggedIn() { return LoginedController::shareInstance().hasLogined(); }

// A hot comment's buttons carry its index above these.
constexpr int kHotLikeTag = 110000;
constexpr int kHotQuoteTag = 120000;

const ui::Color kGreyText = ui::Color::fromRGB255(180, 180, 180);
const ui::Color kDarkText = ui::Color::fromRGB255(77, 77, 77);
const ui::Color kLine = ui::Color::fromRGB255(226, 226, 226);
const ui::Color kRed = ui::Color::fromRGB255(244, 0, 0);
const ui::Color kBlue = ui::Color::fromRGB255(0, 152, 226);

std::shared_ptr<ui::Label> label(ui::Rect frame, double size, ui::Color colour, std::string text)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(colour);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setText(std::move(text));
    return made;
}

// A row whose content is rebuilt on every use.
std::shared_ptr<ui::TableViewCell> emptiedCell(ui::TableView& table, const std::string& identifier)
{
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
    }
    for (const auto& subview : std::vector(cell->contentView()->subviews()))
        subview->removeFromSuperview();
    return cell;
}

template <class Cell>
std::shared_ptr<Cell> voteRowCell(ui::TableView& table, const std::string& identifier)
{
    if (auto reused = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier)))
        return reused;
    auto made = std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
    made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setFrame({ 0, 0, screenWidth(), 60 });
    return made;
}

}

// --- Remarks ---

void NewsDetailViewController::goodAction()
{
    m_actions->giveMood("good", loggedIn());
}

bool NewsDetailViewController::isSetGoodOrNot() const
{
    return m_actions && m_actions->isSetGoodOrNot();
}

void NewsDetailViewController::showNotice(const std::string& text)
{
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
    if (counted && showGroupPics && groupPicController)
        groupPicController->resetGoodAction(liked);
    else if (auto bar = noteToolBar())
        bar->setGoodState(liked);
    if (counted && commentPage)
        commentPage->resetGoodState(liked);
}

void NewsDetailViewController::openReplyInput(const std::shared_ptr<NewsCommentUnit>& target)
{
    toComment = target;
    openCommentView();
}

// --- Login ---

void NewsDetailViewController::pushLoginFor(int gotoLoginType)
{
    pushLoginScreen(gotoLoginType);
}

// --- Hot comments ---

void NewsDetailViewController::zanButtonClicked(int tag)
{
    m_actions->zanButtonClicked(static_cast<size_t>(tag - kHotLikeTag), loggedIn());
}

void NewsDetailViewController::precommentClicked(int tag)
{
    m_actions->precommentClicked(static_cast<size_t>(tag - kHotQuoteTag), loggedIn());
}

// Turning to the comment page is the tool bar's; it opens from here once the bar is built.
void NewsDetailViewController::commentMoreButttonClicked()
{
    commentWithOpen(false);
}

void NewsDetailViewController::hotCommentTapped(const ui::IndexPath& path)
{
    if (ArticleLayout::rowKind(tableInputs(), path.section, path.row) == ArticleLayout::Row::Comment)
        m_actions->tapHotComment(static_cast<size_t>(path.row - 1), loggedIn());
}

double NewsDetailViewController::hotCommentHeight(const ui::IndexPath& path) const
{
    const auto& comment = ndUnit()->cmts[static_cast<size_t>(path.row - 1)];
    return CommentRule::commentRow(*comment, loggedIn(), screenWidth()).height;
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::hotCommentCell(const ui::IndexPath& path)
{
    const auto kind = ArticleLayout::rowKind(tableInputs(), path.section, path.row);
    if (kind == ArticleLayout::Row::CommentHeader) {
        auto made = emptiedCell(*tableview, "CommentHeadCell");
        auto band = std::make_shared<ui::View>(ui::Rect { 10, 0, 300, 34 });
        band->setBackgroundColor(ui::Color::fromRGB255(227, 227, 227));
        auto bar = std::make_shared<ui::View>(ui::Rect { 16, 8, 3, 18 });
        bar->setBackgroundColor(ui::Color::fromRGB255(212, 44, 44));
        made->contentView()->addSubview(band);
        made->contentView()->addSubview(bar);
        made->contentView()->addSubview(label({ 25, 0, 200, 34 }, 17, ui::Color::blackColor(), "热门评论"));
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
    const int likeTag = static_cast<int>(index) + kHotLikeTag;
    made->zanButton->setTag(likeTag);
    made->zanButton->removeTarget(this);
    made->zanButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, likeTag] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->zanButtonClicked(likeTag);
    });
    made->preCommentButton->removeTarget(this);
    if (!comment->pre_comment_uid.empty()) {
        const int quoteTag = static_cast<int>(index) + kHotQuoteTag;
        made->preCommentButton->setTag(quoteTag);
        made->preCommentButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, quoteTag] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                self->precommentClicked(quoteTag);
        });
    }
    made->reloadShowContentAction();
    return made;
}

// --- Polls ---

std::vector<int64_t> NewsDetailViewController::voteRowCounts() const
{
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
    if (!article || index < 0 || index >= static_cast<int64_t>(article->voteArray.size()))
        return nullptr;
    return article->voteArray[static_cast<size_t>(index)];
}

double NewsDetailViewController::voteRowHeight(const ui::IndexPath& path) const
{
    const int64_t index = path.section - ArticleVoteLayout::kFirstVoteSection;
    auto poll = pollAt(index);
    return poll ? ArticleVoteLayout::rowHeight(*poll, path.row, index == 0) : 0;
}

void NewsDetailViewController::voteRowTapped(const ui::IndexPath& path)
{
    if (auto poll = pollAt(path.section - ArticleVoteLayout::kFirstVoteSection))
        m_actions->chooseOption(*poll, path.row);
}

void NewsDetailViewController::makeVoteAction(int tag)
{
    if (auto poll = pollAt(ArticleVoteLayout::pollOfCommitTag(tag)))
        m_actions->makeVoteAction(*poll, loggedIn());
}

void NewsDetailViewController::pkLeftClicked(int tag)
{
    if (auto poll = pollAt(ArticleVoteLayout::pollOfPkTag(tag)))
        m_actions->pkClicked(*poll, false, loggedIn());
}

void NewsDetailViewController::pkRightClicked(int tag)
{
    if (auto poll = pollAt(ArticleVoteLayout::pollOfPkTag(tag)))
        m_actions->pkClicked(*poll, true, loggedIn());
}

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::voteCell(const ui::IndexPath& path)
{
    using ArticleVoteLayout::Row;
    const double W = screenWidth();
    const int64_t index = path.section - ArticleVoteLayout::kFirstVoteSection;
    auto poll = pollAt(index);
    const Row kind = poll ? ArticleVoteLayout::rowKind(*poll, path.row) : Row::None;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // A button of the poll's rows sends `action` with its tag.
    auto button = [&weak](ui::Rect frame, int tag, void (NewsDetailViewController::*action)(int)) {
        auto made = std::make_shared<ui::Button>(frame);
        made->setTag(tag);
        made->addTarget(made.get(), ui::ControlEvent::TouchUpInside, [weak, tag, action] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                (self.get()->*action)(tag);
        });
        return made;
    };

    switch (kind) {
    case Row::Header: {
        auto made = emptiedCell(*tableview, "CellVoteHeader");
        if (index != 0)
            return made;
        auto line = std::make_shared<ui::View>(ui::Rect { 0, 24, W, 1 });
        line->setBackgroundColor(kLine);
        auto badge = std::make_shared<ui::View>(ui::Rect { 15, 13, 70, 24 });
        badge->setBackgroundColor(ui::Color::whiteColor());
        badge->layer().setCornerRadius(12);
        badge->layer().setBorderWidth(1);
        badge->layer().setBorderColor(kLine);
        auto logo = std::make_shared<ui::ImageView>(ui::Rect { 12, 4, 12, 16 });
        logo->setImage(ui::Image::named("vote_logo"));
        badge->addSubview(logo);
        badge->addSubview(label({ 28, 2, 45, 20 }, 15, kDarkText, "投票"));
        made->contentView()->addSubview(line);
        made->contentView()->addSubview(badge);
        return made;
    }
    case Row::Title: {
        auto made = emptiedCell(*tableview, "CellVoteTitle");
        auto title = label({ 15, 10, W - 55, 20 }, 17, kDarkText, poll->title);
        auto state = label({ 15, 34, 180, 17 }, 14, kGreyText, ArticleVoteLayout::stateText(*poll));
        auto tag = label({ W - 44, 10, 29, 16 }, 10, ui::Color::whiteColor(), ArticleVoteLayout::kindText(*poll));
        tag->setBackgroundColor(ui::Color::fromRGB255(232, 91, 79));
        tag->setTextAlignment(ui::TextAlignment::Center);
        tag->layer().setCornerRadius(3);
        tag->setClipsToBounds(true);
        for (const auto& view : { title, state, tag })
            made->contentView()->addSubview(view);
        if (poll->tpl == "vote") {
            auto total = label({ W - 115, 34, 100, 17 }, 14, kGreyText, poll->total + "人");
            total->setTextAlignment(ui::TextAlignment::Right);
            made->contentView()->addSubview(total);
        } else {
            auto red = std::make_shared<ui::ImageView>(ui::Rect { 15, 65, 122, 20 });
            if (auto image = ui::Image::named("vote_red"))
                red->setImage(image->resizable({ 0, 4, 0, 13 }));
            auto blue = std::make_shared<ui::ImageView>(ui::Rect { 183, 65, 122, 20 });
            if (auto image = ui::Image::named("vote_blue"))
                blue->setImage(image->resizable({ 0, 14, 0, 4 }));
            auto v = label({ 145, 65, 16, 20 }, 19, kRed, "V");
            v->setFont(ui::Font::boldSystemFont(19));
            auto s = label({ 158, 65, 16, 20 }, 19, kBlue, "S");
            s->setFont(ui::Font::boldSystemFont(19));
            for (const auto& view : std::vector<std::shared_ptr<ui::View>> { red, v, s, blue })
                made->contentView()->addSubview(view);
        }
        return made;
    }
    case Row::Option: {
        auto made = voteRowCell<VoteOptionTableViewCell>(*tableview, "cellVoteOption");
        const auto& option = poll->optionItemsArray[static_cast<size_t>(path.row - 2)];
        made->itemLabel->setText(ArticleVoteLayout::optionText(path.row - 2, option->name));
        made->bgView->setBackgroundColor(m_actions->isInVoteOption(poll->voteid, option->opid)
                ? ui::Color::fromRGB255(220, 220, 220)
                : ui::Color::whiteColor());
        return made;
    }
    case Row::Result: {
        auto made = voteRowCell<VoteResultTableViewCell>(*tableview, "cellVoteResult");
        const auto& option = poll->optionItemsArray[static_cast<size_t>(path.row - 2)];
        made->itemLabel->setText(ArticleVoteLayout::optionText(path.row - 2, option->name));
        const ui::Color colour = ArticleVoteLayout::resultColour(path.row - 2);
        made->progressView->setBackgroundColor(colour);
        made->progressLabel->setTextColor(colour);
        made->showProgress(ArticleVoteLayout::resultRatio(option->num, poll->sum));
        return made;
    }
    case Row::Commit: {
        auto made = emptiedCell(*tableview, "cellVoteCommit");
        auto commit = button({ 15, 10, W - 30, 36 }, ArticleVoteLayout::commitTag(path.section), &NewsDetailViewController::makeVoteAction);
        commit->setClipsToBounds(true);
        commit->layer().setCornerRadius(5);
        commit->setBackgroundColor(ui::Color::fromRGB255(57, 173, 230));
        commit->setFont(ui::Font::systemFont(17));
        commit->setTitleColor(ui::Color::whiteColor());
        commit->setTitle("提交");
        made->contentView()->addSubview(commit);
        return made;
    }
    case Row::PK: {
        auto made = emptiedCell(*tableview, "cellPKCommit");
        const auto& options = poll->optionItemsArray;
        const auto left = options.size() > 0 ? options[0] : std::make_shared<VoteOptionUnit>();
        const auto right = options.size() > 1 ? options[1] : std::make_shared<VoteOptionUnit>();
        made->contentView()->addSubview(label({ 20, 0, 100, 25 }, 15, kDarkText, left->name));
        auto rightName = label({ W - 120, 0, 100, 25 }, 15, kDarkText, right->name);
        rightName->setTextAlignment(ui::TextAlignment::Right);
        made->contentView()->addSubview(rightName);

        const bool open = poll->isOpen == 1;
        std::shared_ptr<ui::Button> leftButton;
        std::shared_ptr<ui::Button> rightButton;
        const ui::Rect leftFrame { 15, 30, 44, 44 };
        const ui::Rect rightFrame { 261, 30, 44, 44 };
        const int leftTag = ArticleVoteLayout::pkTag(path.section, false);
        const int rightTag = ArticleVoteLayout::pkTag(path.section, true);
        if (!poll->hasVoted && open) {
            leftButton = button(leftFrame, leftTag, &NewsDetailViewController::pkLeftClicked);
            rightButton = button(rightFrame, rightTag, &NewsDetailViewController::pkRightClicked);
        } else {
            leftButton = std::make_shared<ui::Button>(leftFrame);
            leftButton->setTag(leftTag);
            rightButton = std::make_shared<ui::Button>(rightFrame);
            rightButton->setTag(rightTag);
        }
        if (poll->hasVoted) {
            leftButton->setImage(ui::Image::named("vote2_leftgood"));
            rightButton->setImage(ui::Image::named("vote2_rightbad"));
        } else if (open) {
            leftButton->setImage(ui::Image::named("biz_news_special_pk_button_img_normal_left"));
            rightButton->setImage(ui::Image::named("biz_news_special_pk_button_img_normal_right"));
        } else {
            leftButton->setImage(ui::Image::named("biz_news_special_pk_button_img_unable_left"));
            rightButton->setImage(ui::Image::named("biz_news_special_pk_button_img_unable_right"));
        }
        made->contentView()->addSubview(leftButton);
        made->contentView()->addSubview(rightButton);

        const auto bars = ArticleVoteLayout::pkBars(left->num, right->num, poll->sum);
        for (const auto& [side, colour] : { std::pair { bars.left, kRed }, std::pair { bars.right, kBlue } }) {
            auto bar = std::make_shared<ui::View>(side.bar);
            bar->setBackgroundColor(colour);
            made->contentView()->addSubview(bar);
            made->contentView()->addSubview(label(side.label, 13, colour, side.text));
        }
        return made;
    }
    default:
        return emptiedCell(*tableview, "CellVoteHeader");
    }
}
