// The walk's steps through the demo topic's comments, rows, links and share: a comment liked by
// a reader who logs in first, a reply to a quoted comment typed into the panel and shown after the
// topic is opened again, the topic's comment page from "查看更多", a news row opened and drawn read
// on return, the article link of the rich text tapped, and the share sheet answered with its
// reward.

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/NewsCellParts.h"
#include "Special/SpecialViewController.h"
#include "Special/TopicComments.h"
#include "Views/WebViewLabel.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/services/ShareResult.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace walkpart {

namespace {

using walkviews::findView;
using walkviews::topAs;

constexpr const char* kRichTopic = "3001";
// The demo topic's blocks by section: the news rows, the rich text, the comments.
constexpr int kNewsSection = 1;
constexpr int kTextSection = 3;
constexpr int kCommentsSection = 10;
// The article the rich text's own link opens.
constexpr const char* kLinkedArticle = "1003";
constexpr const char* kReply = "公示的时候我们楼也去看了，支持";

struct TopicCommentsWalk {
    // Weak: once the reader leaves the topic, the walk must not keep the screen (its table, cells
    // and pictures) alive through the rest of the road.
    std::weak_ptr<SpecialViewController> page;
    std::string quotedId;
    std::string likedId;
};

// The demo topic on top of the home stack, as the topic part left it.
std::shared_ptr<SpecialViewController> topicPage(WalkReader& r, Step& step)
{
    auto& held = r.slot<TopicCommentsWalk>();
    if (!held) {
        auto page = topAs<SpecialViewController>(r.homeNavigation());
        if (page && page->newsunit && page->newsunit->funcstr == kRichTopic)
            held = std::make_shared<TopicCommentsWalk>(TopicCommentsWalk { page, {}, {} });
    }
    auto page = held ? held->page.lock() : nullptr;
    if (!page || !backTo(r, page) || page->sectionArray().size() < size_t(kCommentsSection)) {
        step.shown = "no demo topic with its comments";
        return nullptr;
    }
    return page;
}

std::vector<std::shared_ptr<NewsCommentUnit>> comments(const SpecialViewController& page)
{
    std::vector<std::shared_ptr<NewsCommentUnit>> found;
    for (const auto& item : page.sectionArray()[kCommentsSection - 1]->array) {
        auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&item);
        found.push_back(comment ? *comment : nullptr);
    }
    return found;
}

// The row of the comments block whose comment `match` accepts; -1 for none.
template<typename Match>
int commentRow(const SpecialViewController& page, const Match& match)
{
    const auto shown = comments(page);
    for (size_t row = 0; row < shown.size(); ++row) {
        if (shown[row] && match(*shown[row]))
            return int(row);
    }
    return -1;
}

// Brings the row to the top of the page, under its block's head, as far as the page scrolls.
bool rowToTop(WalkReader& r, SpecialViewController& page, const ui::IndexPath& row)
{
    auto& table = *page.tableView;
    const double header = page.tableView_heightForHeaderInSection(table, row.section);
    const double wanted = std::min(table.rectForRowAtIndexPath(row).minY() - header - table.contentInset().top, table.maximumContentOffset().y);
    if (!r.scrollTo(table, { 0, wanted }))
        return false;
    r.settle();
    return true;
}

std::shared_ptr<ui::Notice> noticeShown()
{
    auto window = ui::Application::shared().topWindow();
    return window ? ui::Notice::noticeOn(*window) : nullptr;
}

// A comment liked by touch: a reader who is not logged in logs in first, and the like follows.
Result topicCommentLiked(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    const int row = commentRow(*page, [](const NewsCommentUnit& c) { return c.is_support == 0; });
    if (row < 0 || !rowToTop(r, *page, { kCommentsSection, row })) {
        step.shown = "no comment to like";
        return Result::Failed;
    }
    auto comment = comments(*page)[size_t(row)];
    auto like = r.buttonInRow(*page->tableView, { kCommentsSection, row }, TopicComments::tag(TopicComments::kLikeTag, kCommentsSection, row));
    if (!like) {
        step.shown = "no like button on " + comment->username + "'s comment";
        return Result::Failed;
    }
    const bool wasLoggedIn = page->isLogin;
    const std::string before = comment->support;
    r.tap(*like);
    if (!logInWhenAsked(r, step, wasLoggedIn, "before the like"))
        return Result::Failed;
    if (!r.waitFor([comment] { return comment->is_support == 1; })) {
        step.shown = "the like was not taken";
        return Result::Failed;
    }
    r.slot<TopicCommentsWalk>()->likedId = comment->sortid;
    // The "+1" of that like rose behind the closing login screen: the next comment, liked now,
    // shows its own.
    const int next = commentRow(*page, [](const NewsCommentUnit& c) { return c.is_support == 0; });
    auto nextLike = next < 0 ? nullptr
                             : r.buttonInRow(*page->tableView, { kCommentsSection, next }, TopicComments::tag(TopicComments::kLikeTag, kCommentsSection, next));
    bool plusOne = false;
    if (nextLike) {
        auto second = comments(*page)[size_t(next)];
        r.tap(*nextLike);
        r.waitFor([second] { return second->is_support == 1; });
        for (const auto& view : page->tableView->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
                plusOne = plusOne || label->text() == "+1";
        }
    }
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.facts.flags["plus one"] = plusOne;
    step.facts.texts["likes"] = before + " -> " + comment->support;
    step.facts.texts["liked"] = comment->username;
    step.shown = base::Text::format("%s%s's comment liked: %s -> %s%s", wasLoggedIn ? "" : "logged in, ", comment->username.c_str(),
        before.c_str(), comment->support.c_str(), plusOne ? "; the next one liked with its +1" : "");
    return plusOne ? Result::Passed : Result::Failed;
}

// The quoted comment's box answered: the panel names its author, and the reader types the reply.
Result topicReplyTyped(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    const int row = commentRow(*page, [](const NewsCommentUnit& c) { return !c.pre_comment_uid.empty(); });
    if (row < 0 || !rowToTop(r, *page, { kCommentsSection, row })) {
        step.shown = "no comment quoting another";
        return Result::Failed;
    }
    auto comment = comments(*page)[size_t(row)];
    auto quote = r.buttonInRow(*page->tableView, { kCommentsSection, row }, TopicComments::tag(TopicComments::kQuoteTag, kCommentsSection, row));
    if (!quote) {
        step.shown = "no box of the quoted comment";
        return Result::Failed;
    }
    r.tap(*quote);
    auto host = page->panelHost();
    if (!r.waitFor([page] { return page->panelHost() && page->panelHost()->isOpen(); })) {
        step.shown = "the box opened no panel";
        return Result::Failed;
    }
    host = page->panelHost();
    auto panel = host->panel();
    const std::string placeholder = panel->tipsLabel()->text();
    r.settle();
    r.tap(*panel->commentTextView());
    if (!r.type(kReply)) {
        step.shown = "the panel's text is not being edited";
        return Result::Failed;
    }
    r.settle();
    r.slot<TopicCommentsWalk>()->quotedId = comment->pre_comment_uid;
    step.facts.texts["placeholder"] = placeholder;
    step.shown = base::Text::format("\"%s\" typed under %s", kReply, placeholder.c_str());
    return placeholder == "回复：" + comment->pre_comment_uname ? Result::Passed : Result::Failed;
}

// The reply sent; the topic opened again from the home list shows it, and the like.
Result topicReplyShown(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    auto walk = r.slot<TopicCommentsWalk>();
    auto host = page ? page->panelHost() : nullptr;
    if (!host || !host->isOpen()) {
        step.shown = "no panel to send from";
        return Result::Failed;
    }
    const size_t mark = r.traffic().ended();
    r.tap(*host->panel()->sendButton());
    if (!r.waitFor([&] { return r.traffic().endedSince(mark, { "m=comment", "act=add" }).has_value(); })) {
        step.shown = "the reply was not sent";
        return Result::Failed;
    }
    const std::string notice = noticeShown() ? noticeShown()->text() : std::string();
    std::string failure;
    if (!backToHome(r, failure)) {
        step.shown = failure;
        return Result::Failed;
    }
    if (Result opened = reopenRichTopic(r, step); opened != Result::Passed)
        return opened;
    page = topAs<SpecialViewController>(r.homeNavigation());
    walk->page = page;
    const std::string quoted = walk->quotedId;
    const int row = page ? commentRow(*page, [&](const NewsCommentUnit& c) { return c.content == kReply && c.pre_comment_uid == quoted; }) : -1;
    if (row < 0 || !rowToTop(r, *page, { kCommentsSection, row })) {
        step.shown = "the reopened topic does not show the reply";
        return Result::Failed;
    }
    const std::string liked = walk->likedId;
    const int likedRow = commentRow(*page, [&](const NewsCommentUnit& c) { return c.sortid == liked; });
    step.facts.texts["notice"] = notice;
    step.facts.flags["like kept"] = likedRow >= 0 && comments(*page)[size_t(likedRow)]->is_support == 1;
    step.shown = base::Text::format("\"%s\", then the reply to %s shown in row %d", notice.c_str(), quoted.c_str(), row);
    return Result::Passed;
}

// "查看更多" under the comments: the topic's comment page.
Result topicMoreComments(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    const int more = int(comments(*page).size());
    if (!rowToTop(r, *page, { kCommentsSection, more })) {
        step.shown = "the page did not scroll to the comments";
        return Result::Failed;
    }
    auto cell = page->tableView->cellForRowAtIndexPath({ kCommentsSection, more });
    auto button = cell ? findView<ui::Button>(cell->contentView(), [](const ui::Button& b) { return b.titleLabel()->text() == "查看更多"; }) : nullptr;
    if (!button) {
        step.shown = "no \"查看更多\" under the comments";
        return Result::Failed;
    }
    r.tap(*button);
    std::shared_ptr<NewsCommentViewController> list;
    if (!r.waitFor([&] { return bool(list = topAs<NewsCommentViewController>(r.homeNavigation())); })) {
        step.shown = "no comment page";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.waitFor([list] { return list->state.cmtnum > 0; });
    r.settle();
    step.facts.texts["func"] = list->func;
    step.facts.texts["newsid"] = list->newsid;
    step.facts.counts["comments"] = list->state.cmtnum;
    step.shown = base::Text::format("comment page of %s %s: %lld comments", list->func.c_str(), list->newsid.c_str(), (long long)list->state.cmtnum);
    return Result::Passed;
}

// The comment page's own back arrow, at the left of its bottom bar, takes the reader back to the
// topic.
Result topicCommentsClosed(WalkReader& r, Step& step)
{
    auto list = topAs<NewsCommentViewController>(r.homeNavigation());
    auto bar = list ? list->noteToolBar() : nullptr;
    if (!bar || !bar->gobackButton || !r.reaches(*bar->gobackButton)) {
        step.shown = "the comment page shows no back arrow";
        return Result::Failed;
    }
    step.facts.flags["write button"] = bar->commentButton && r.reaches(*bar->commentButton);
    r.tap(*bar->gobackButton);
    std::shared_ptr<SpecialViewController> page;
    if (!r.waitFor([&] { return bool(page = topAs<SpecialViewController>(r.homeNavigation())); })) {
        step.shown = "the back arrow left the comment page open";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.shown = "back on the topic by the comment page's back arrow";
    return Result::Passed;
}

// The first news row opens its article; back on the topic the row is drawn read.
Result topicRowRead(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    auto& table = *page->tableView;
    if (!rowToTop(r, *page, { kNewsSection, 0 }) || !r.tapRow(table, { kNewsSection, 0 })) {
        step.shown = "no news row to tap";
        return Result::Failed;
    }
    std::shared_ptr<NewsDetailViewController> article;
    if (!r.waitFor([&] { return bool(article = topAs<NewsDetailViewController>(r.homeNavigation())); })) {
        step.shown = "the row opened no article";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.settle();
    // The article's first opening shows the pinch guide over it.
    r.tapAwayPinGuide();
    const bool fromTopic = article->inputs.fromSubject && article->inputs.subid == kRichTopic;
    if (!backTo(r, page) || !rowToTop(r, *page, { kNewsSection, 0 })) {
        step.shown = "not back on the topic";
        return Result::Failed;
    }
    auto cell = std::dynamic_pointer_cast<HomeCell>(table.cellForRowAtIndexPath({ kNewsSection, 0 }));
    const bool read = cell && cell->titleView->textColor() == NewsCellParts::titleColor(true);
    step.facts.flags["read"] = read;
    step.facts.flags["from topic"] = fromTopic;
    step.shown = base::Text::format("article %s opened from the topic; back, its row %s", article->inputs.strId.c_str(), read ? "drawn read" : "not drawn read");
    return read && fromTopic ? Result::Passed : Result::Failed;
}

// The rich text's link to the article, tapped where the text draws it.
Result topicTextLink(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page || !rowToTop(r, *page, { kTextSection, 0 })) {
        step.shown = "no rich text";
        return Result::Failed;
    }
    auto cell = page->tableView->cellForRowAtIndexPath({ kTextSection, 0 });
    auto text = cell ? findView<WebViewLabel>(cell->contentView(), [](const WebViewLabel&) { return true; }) : nullptr;
    if (!text) {
        step.shown = "no rich text drawn";
        return Result::Failed;
    }
    r.waitFor([text] { return !text->isLoading(); });
    // The link opens the text: the finger tries along its first lines until it meets it.
    const ui::Rect frame = text->convertRectTo(text->bounds(), nullptr);
    std::shared_ptr<NewsDetailViewController> article;
    for (double y = 8; y < 60 && !article; y += 8) {
        for (double x = 16; x < 120 && !article; x += 16) {
            r.tap(ui::Point { frame.minX() + x, frame.minY() + y });
            r.settle();
            if (topAs<SpecialViewController>(r.homeNavigation()) != page)
                r.waitFor([&] { return bool(article = topAs<NewsDetailViewController>(r.homeNavigation())); });
        }
    }
    if (!article) {
        step.shown = "no tap on the text opened its article";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.settle();
    step.facts.texts["article"] = article->inputs.strId;
    step.shown = "the text's link opened article " + article->inputs.strId;
    return article->inputs.strId == kLinkedArticle ? Result::Passed : Result::Failed;
}

// The share button of the title bar: the sheet drawn over the page.
Result topicShareSheet(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    r.waitFor([] { return !noticeShown() || !noticeShown()->isShowing(); });
    return openShareSheet(r, step, [&] { r.tap(*page->rightItemButton); }) ? Result::Passed : Result::Failed;
}

// WeChat moments tapped in the sheet, the reward asked.
Result topicShared(WalkReader& r, Step& step)
{
    auto page = topicPage(r, step);
    if (!page)
        return Result::Failed;
    const size_t mark = r.traffic().ended();
    const auto sheet = tapInShareSheet(r, step, services::ShareSheet::platformEntry(services::ShareTypeWeixiTimeline).title);
    if (!sheet)
        return Result::Failed;
    const bool rewarded = r.waitFor([&] {
        auto notice = noticeShown();
        return notice && notice->text() == "分享成功" && r.traffic().endedSince(mark, { "user.php" }).has_value();
    });
    if (!rewarded || !page->shareFeedbackRequest()) {
        step.shown = "no reward asked";
        return Result::Failed;
    }
    const auto& fields = page->shareFeedbackRequest()->params();
    step.facts.texts["share_type"] = fields.at("share_type");
    step.facts.texts["func"] = fields.at("func");
    step.facts.counts["platforms"] = int64_t(sheet->sheetPlatforms.size());
    step.shown = base::Text::format("%zu platforms, \"%s\" with %s; reward %s for %s", sheet->sheetPlatforms.size(), sheet->content.title.c_str(),
        sheet->content.imageUrl.substr(sheet->content.imageUrl.rfind('/') + 1).c_str(), fields.at("share_type").c_str(), fields.at("func").c_str());
    return Result::Passed;
}

}

void addTopicCommentSteps(std::vector<AreaStep>& steps)
{
    steps.insert(steps.end(), {
        { "topic comment liked", topicCommentLiked, true },
        { "topic reply typed", topicReplyTyped },
        { "topic reply shown", topicReplyShown },
        { "topic more comments", topicMoreComments, true },
        { "topic comments closed", topicCommentsClosed, true },
        { "topic row read", topicRowRead },
        { "topic text link", topicTextLink },
        { "topic share sheet", topicShareSheet },
        { "topic shared", topicShared },
    });
}

}
