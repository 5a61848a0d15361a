// The walk's steps through the article's comment page, by touch: the page swiped to with its
// floors, the input panel of the bottom bar typed into, a posted comment shown on the page, a
// like, and a folded chain opened.
#include "app/WalkParts.h"
#include "app/WalkTraffic.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Request/HttpNewsComment.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/WriteCommentView.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

#include <algorithm>
#include <optional>

namespace walkpart {

// Finger scrolls and row taps that keep clear of the bars over a scroll view (WalkArticle.cpp).

struct CommentWalk {
    std::shared_ptr<NewsDetailViewController> article;
    std::shared_ptr<NewsCommentViewController> page;
    std::string posted = "夜市的油旋确实好吃，下周还来！";
};

// The first comment on the page, hot or latest, that `match` accepts, with its section.
std::pair<int, std::shared_ptr<NewsCommentUnit>> findComment(const NewsCommentViewController& page,
    const std::function<bool(const NewsCommentUnit&)>& match)
{
    const int sections = static_cast<int>(page.state.numberOfSections());
    for (int section = 0; section < sections; ++section) {
        if (auto comment = page.state.commentAt(section); comment && match(*comment))
            return { section, comment };
    }
    return { -1, nullptr };
}

namespace {

// Scrolls the page's table by finger until the top of `section` shows at its top, or as near as
// the content allows.
bool showSection(WalkReader& r, NewsCommentViewController& page, int section)
{
    auto& table = *page.tableView;
    return r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ section, 0 }).minY() });
}

// The comment panel the article's bar opens, or null before it was opened.
std::shared_ptr<WriteCommentView> articlePanel(const CommentWalk& walk)
{
    return walk.article->panelHost() ? walk.article->panelHost()->panel() : nullptr;
}

}

Result commentPage(WalkReader& r, Step& step)
{
    const size_t mark = r.traffic().ended();
    if (Result opened = openArticle(r, step, "1008", false); opened != Result::Passed)
        return opened;
    auto navigation = r.homeNavigation();
    auto article = navigation ? std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()) : nullptr;
    if (!article || !article->commentPage) {
        step.shown = "no comment page";
        return Result::Failed;
    }
    r.tapAwayPinGuide();
    auto page = article->commentPage;
    // The page loads 1.0 s after the article; a stored copy may show first. Done when its request
    // ends, at once when it failed.
    std::optional<WalkTraffic::Ended> comments;
    r.waitFor([&] { return bool(comments = r.traffic().endedSince(mark, { "news.php?m=comment&newsid=1008" })); });
    const bool loaded = comments && !comments->failed()
        && r.waitFor([page] { return page->listRequest() && !page->listRequest()->json.empty() && !page->state.isEmpty(); });
    r.settle();
    if (!loaded) {
        step.shown = "no comments from the server" + (comments && comments->failed() ? ": " + comments->describe() : std::string());
        return Result::Failed;
    }
    // A swipe to the article's second page.
    if (!r.scrollTo(*article->scrlView, { article->scrlView->bounds().width(), 0 })) {
        step.shown = "the swipe did not turn to the comment page";
        return Result::Failed;
    }
    r.slot<CommentWalk>() = std::make_shared<CommentWalk>();
    r.slot<CommentWalk>()->article = article;
    r.slot<CommentWalk>()->page = page;
    size_t floors = 0;
    for (const auto& comment : page->state.latest)
        floors += comment->prePosts.size();
    step.facts.counts["hot"] = int64_t(page->state.hot.size());
    step.facts.counts["latest"] = int64_t(page->state.latest.size());
    step.facts.counts["floors"] = int64_t(floors);
    step.facts.counts["count"] = page->state.cmtnum;
    step.shown = base::Text::format("%zu hot, %zu latest, %zu floors, count %lld", page->state.hot.size(),
        page->state.latest.size(), floors, static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result commentInput(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    auto bar = walk ? walk->article->noteToolBar() : nullptr;
    if (!bar)
        return Result::Failed;
    // The comment entry on the bottom bar opens the panel; the reader taps its text and types.
    r.tap(*bar->commentButton);
    auto host = walk->article->panelHost();
    auto panel = articlePanel(*walk);
    if (!panel) {
        step.shown = "the comment entry opened no panel";
        return Result::Failed;
    }
    r.settle();
    r.tap(*panel->commentTextView());
    if (!r.type(walk->posted)) {
        step.shown = "the panel's text is not being edited";
        return Result::Failed;
    }
    r.settle();
    const bool above = panel->frame().maxY() <= ui::Keyboard::shownFrame().minY() + 0.5;
    step.facts.flags["above the keyboard"] = above;
    step.shown = above ? "comment panel above the keyboard" : "comment panel under the keyboard";
    return above && host->isOpen() && panel->commentTextView()->text() == walk->posted ? Result::Passed : Result::Failed;
}

Result commentPosted(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    auto panel = walk ? articlePanel(*walk) : nullptr;
    if (!panel)
        return Result::Failed;
    const int64_t before = walk->page->state.cmtnum;
    r.tap(*panel->sendButton());
    auto page = walk->page;
    const std::string text = walk->posted;
    const bool shown = r.waitFor([page, text, before] {
        return page->state.cmtnum > before && findComment(*page, [&](const NewsCommentUnit& c) { return c.content == text; }).second;
    });
    if (!shown) {
        step.shown = "the posted comment is not on the page";
        return Result::Failed;
    }
    r.settle();
    auto [section, comment] = findComment(*page, [&](const NewsCommentUnit& c) { return c.content == text; });
    showSection(r, *page, section);
    step.facts.texts["posted as"] = comment->sortid;
    step.facts.counts["count"] = page->state.cmtnum;
    step.shown = base::Text::format("posted as %s, count %lld", comment->sortid.c_str(), static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result commentLiked(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    if (!walk)
        return Result::Failed;
    auto page = walk->page;
    auto [section, comment] = findComment(*page, [](const NewsCommentUnit& c) { return c.is_support == 0; });
    if (!comment) {
        step.shown = "no comment to like";
        return Result::Failed;
    }
    const std::string before = comment->support;
    auto like = r.buttonInRow(*page->tableView, { section, 0 }, CommentRule::tag(CommentRule::kLikeTag, section, 0));
    if (!like) {
        step.shown = "no like button on " + comment->username + "'s comment";
        return Result::Failed;
    }
    // A like wants a reader: one not logged in is shown the login screen, logs in there, and the
    // article sends the like on.
    const bool wasLoggedIn = page->isLogin;
    r.tap(*like);
    if (!logInWhenAsked(r, step, wasLoggedIn, "before the like"))
        return Result::Failed;
    auto liked = comment;
    if (!r.waitFor([liked] { return liked->is_support == 1; })) {
        step.shown = "the like was not taken";
        return Result::Failed;
    }
    step.facts.texts["liked"] = liked->username;
    step.facts.texts["likes before"] = before;
    step.facts.texts["likes after"] = liked->support;
    step.shown = base::Text::format("%s liked: %s -> %s", liked->username.c_str(), before.c_str(), liked->support.c_str());
    return Result::Passed;
}

Result commentFloors(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    if (!walk)
        return Result::Failed;
    auto page = walk->page;
    auto [section, comment] = findComment(*page, [](const NewsCommentUnit& c) { return c.prePosts.size() >= 4 && !c.isFloorOpen; });
    if (!comment) {
        step.shown = "no folded chain";
        return Result::Failed;
    }
    const int folded = page->tableView->numberOfRowsInSection(section);
    // The "more" button under the third floor of the chain.
    auto more = r.buttonInRow(*page->tableView, { section, 3 }, CommentRule::tag(CommentRule::kFloorMoreTag, section, 3));
    if (!more) {
        step.shown = "no button to open the chain";
        return Result::Failed;
    }
    r.tap(*more);
    const int opened = page->tableView->numberOfRowsInSection(section);
    showSection(r, *page, section);
    step.facts.counts["chain"] = int64_t(comment->prePosts.size());
    step.facts.counts["folded rows"] = folded;
    step.facts.counts["opened rows"] = opened;
    step.shown = base::Text::format("chain of %zu: %d rows folded, %d opened", comment->prePosts.size(), folded, opened);
    return opened == folded + static_cast<int>(comment->prePosts.size()) - 3 ? Result::Passed : Result::Failed;
}

const WalkPart& commentsPart()
{
    static const WalkPart part {
        .name = "comments",
        .description = "an article's comment page: a comment posted through the panel, a like and a folded chain opened",
        .steps = {
            { "comment page", commentPage },
            { "comment input", commentInput },
            { "comment posted", commentPosted },
            { "comment liked", commentLiked },
            { "comment floors", commentFloors },
        },
    };
    return part;
}
}
