// The walk's steps through the article's comment page: the page with its floors, the input
// panel, a posted comment shown on the page, a like, and a folded chain opened.
#include "app/WalkParts.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Request/HttpNewsComment.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

#include <algorithm>

namespace walkpart {

struct CommentWalk {
    std::shared_ptr<NewsDetailViewController> article;
    std::shared_ptr<NewsCommentViewController> page;
    std::string posted = "夜市的油旋确实好吃，下周还来！";
};

namespace {

// The first comment on the page, hot or latest, that `match` accepts, with its section.
template<class Match>
std::pair<int, std::shared_ptr<NewsCommentUnit>> findComment(const NewsCommentViewController& page, Match match)
{
    const int sections = static_cast<int>(page.state.numberOfSections());
    for (int section = 0; section < sections; ++section) {
        if (auto comment = page.state.commentAt(section); comment && match(*comment))
            return { section, comment };
    }
    return { -1, nullptr };
}

}

Result commentPage(WalkReader& r, Step& step)
{
    if (Result opened = openArticle(r, step, "1008", false); opened != Result::Passed)
        return opened;
    auto navigation = r.homeNavigation();
    auto article = navigation ? std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()) : nullptr;
    if (!article || !article->commentPage) {
        step.shown = "no comment page";
        return Result::Failed;
    }
    auto page = article->commentPage;
    // The page loads 1.0 s after the article; a stored copy may show first.
    const bool loaded = r.waitFor([page] { return page->listRequest() && !page->listRequest()->json.empty() && !page->state.isEmpty(); });
    r.waitSeconds(1.5);
    if (!loaded) {
        step.shown = "no comments from the server";
        return Result::Failed;
    }
    article->scrlView->setContentOffset({ article->scrlView->bounds().width(), 0 });
    r.slot<CommentWalk>() = std::make_shared<CommentWalk>();
    r.slot<CommentWalk>()->article = article;
    r.slot<CommentWalk>()->page = page;
    size_t floors = 0;
    for (const auto& comment : page->state.latest)
        floors += comment->prePosts.size();
    step.shown = base::Text::format("%zu hot, %zu latest, %zu floors, count %lld", page->state.hot.size(),
        page->state.latest.size(), floors, static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result commentInput(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    if (!walk)
        return Result::Failed;
    walk->page->commentWithOpen(true);
    auto host = walk->page->panelHost();
    auto panel = host ? host->panel() : nullptr;
    if (!panel)
        return Result::Failed;
    panel->commentTextView()->setText(walk->posted);
    panel->textViewDidChange(*panel->commentTextView());
    r.waitSeconds(0.5);
    const bool above = panel->frame().maxY() <= ui::Keyboard::shownFrame().minY() + 0.5;
    step.shown = above ? "comment panel above the keyboard" : "comment panel under the keyboard";
    return above && host->isOpen() ? Result::Passed : Result::Failed;
}

Result commentPosted(WalkReader& r, Step& step)
{
    auto walk = r.slot<CommentWalk>();
    auto panel = walk && walk->page->panelHost() ? walk->page->panelHost()->panel() : nullptr;
    if (!panel)
        return Result::Failed;
    const int64_t before = walk->page->state.cmtnum;
    panel->sendComment();
    auto page = walk->page;
    const std::string text = walk->posted;
    const bool shown = r.waitFor([page, text, before] {
        return page->state.cmtnum > before && findComment(*page, [&](const NewsCommentUnit& c) { return c.content == text; }).second;
    });
    if (!shown) {
        step.shown = "the posted comment is not on the page";
        return Result::Failed;
    }
    r.waitSeconds(0.5);
    auto [section, comment] = findComment(*page, [&](const NewsCommentUnit& c) { return c.content == text; });
    page->tableView->scrollToRowAtIndexPath({ section, 0 }, ui::TableViewScrollPosition::Top, false);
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
    page->tableView->scrollToRowAtIndexPath({ section, 0 }, ui::TableViewScrollPosition::Top, false);
    const std::string before = comment->support;
    page->zanButtonClicked(CommentRule::tag(CommentRule::kLikeTag, section, 0));
    // A like wants a reader: the article shows the login screen; the reader logs in there and the
    // article sends the like on.
    std::string failure;
    if (!logInOnLoginScreen(r, failure)) {
        step.shown = failure + " before the like";
        return Result::Failed;
    }
    auto liked = comment;
    if (!r.waitFor([liked] { return liked->is_support == 1; })) {
        step.shown = "the like was not taken";
        return Result::Failed;
    }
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
    page->floorMoreButtonClicked(CommentRule::tag(CommentRule::kFloorMoreTag, section, 3));
    const int opened = page->tableView->numberOfRowsInSection(section);
    page->tableView->scrollToRowAtIndexPath({ section, 0 }, ui::TableViewScrollPosition::Top, false);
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
