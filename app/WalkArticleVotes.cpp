// The walk's steps through the article's own actions, by touch: the hot comments of a demo
// article, the article liked (through the login it asks for), a hot comment liked, then a
// single-choice poll and a two-sided poll voted in, the server's counts read back in the article
// opened again.
#include "app/WalkParts.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace walkpart {

// Finger scrolls and row taps that keep clear of the bars over a scroll view (WalkArticle.cpp).

namespace {

std::shared_ptr<NewsDetailViewController> articleOnTop(const std::shared_ptr<ui::NavigationController>& navigation)
{
    if (!navigation)
        return nullptr;
    for (auto it = navigation->viewControllers().rbegin(); it != navigation->viewControllers().rend(); ++it) {
        if (auto article = std::dynamic_pointer_cast<NewsDetailViewController>(*it))
            return article;
    }
    return nullptr;
}

// Scrolls the article's table by finger until the first row of `section` is at its top, or as near
// as the content allows.
bool showSection(WalkReader& r, NewsDetailViewController& screen, int section)
{
    auto& table = *screen.tableview;
    return r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ section, 0 }).minY() });
}

// The first row of a poll of this kind, or -1.
int rowOfKind(const VoteInfoUnit& poll, ArticleVoteLayout::Row kind)
{
    for (int64_t row = 0; row < ArticleVoteLayout::rowCount(poll); ++row) {
        if (ArticleVoteLayout::rowKind(poll, row) == kind)
            return static_cast<int>(row);
    }
    return -1;
}

int hotCommentSection(const NewsDetailViewController& screen)
{
    return 4 + static_cast<int>(screen.ndUnit()->voteArray.size());
}

// The like button of the first hot comment.
constexpr int kFirstHotLikeTag = 110000;

}

Result hotComments(WalkReader& r, Step& step)
{
    Result opened = openArticle(r, step, "1001", false);
    auto screen = articleOnTop(r.homeNavigation());
    if (opened != Result::Passed || !screen)
        return Result::Failed;
    r.tapAwayPinGuide();
    const int section = hotCommentSection(*screen);
    const int rows = screen->tableview->numberOfRowsInSection(section);
    if (rows < 3) {
        step.shown = "no hot comments";
        return Result::Failed;
    }
    if (!showSection(r, *screen, section)) {
        step.shown = "the hot comments did not scroll into view";
        return Result::Failed;
    }
    step.shown = base::Text::format("%d hot comments under the header, then 查看更多", rows - 2);
    step.facts.counts["hot comments"] = rows - 2;
    return Result::Passed;
}

Result articleLiked(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto screen = articleOnTop(navigation);
    auto bar = screen ? screen->noteToolBar() : nullptr;
    if (!bar || !screen->ndUnit()) {
        step.shown = "no article";
        return Result::Failed;
    }
    if (screen->isSetGoodOrNot()) {
        step.shown = "liked already before the tap";
        return Result::Failed;
    }
    const int before = screen->ndUnit()->remark_good;
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    // The like on the bottom bar; a reader who is not logged in is shown the login screen, and the
    // article sends the like on after the login.
    r.tap(*bar->goodButton);
    if (!logInWhenAsked(r, step, wasLoggedIn, "for the like"))
        return Result::Failed;
    if (!r.waitFor([screen] { return !screen->actions()->isTou() && !screen->ndUnit()->remark.empty(); })) {
        step.shown = "the like was not answered";
        return Result::Failed;
    }
    showSection(r, *screen, 0);
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.facts.flags["liked"] = screen->isSetGoodOrNot();
    step.facts.counts["likes before"] = before;
    step.facts.counts["likes after"] = screen->ndUnit()->remark_good;
    step.shown = base::Text::format("%s: liked %s, %d -> %d", wasLoggedIn ? "logged in" : "after the login",
        screen->isSetGoodOrNot() ? "yes" : "no", before, screen->ndUnit()->remark_good);
    return screen->isSetGoodOrNot() ? Result::Passed : Result::Failed;
}

Result hotCommentLiked(WalkReader& r, Step& step)
{
    auto screen = articleOnTop(r.homeNavigation());
    if (!screen || !screen->ndUnit() || screen->ndUnit()->cmts.empty()) {
        step.shown = "no hot comment";
        return Result::Failed;
    }
    auto comment = screen->ndUnit()->cmts.front();
    if (comment->is_support == 1) {
        step.shown = comment->username + " liked already before the tap";
        return Result::Failed;
    }
    const std::string before = comment->support;
    // The like button of the first hot comment, on its row.
    auto like = r.buttonInRow(*screen->tableview, { hotCommentSection(*screen), 1 }, kFirstHotLikeTag);
    if (!like) {
        step.shown = "no like button on the first hot comment";
        return Result::Failed;
    }
    r.tap(*like);
    if (!r.waitFor([screen, comment] { return screen->actions()->zanArray().empty() && comment->is_support == 1; })) {
        step.shown = "the like of the hot comment was not answered";
        return Result::Failed;
    }
    step.facts.texts["likes before"] = before;
    step.facts.texts["likes after"] = comment->support;
    step.shown = base::Text::format("%s: %s -> %s likes", comment->username.c_str(), before.c_str(), comment->support.c_str());
    return Result::Passed;
}

Result pollVoted(WalkReader& r, Step& step)
{
    Result opened = openArticle(r, step, "1012", false);
    auto screen = articleOnTop(r.homeNavigation());
    if (opened != Result::Passed || !screen)
        return Result::Failed;
    const int section = ArticleVoteLayout::kFirstVoteSection;
    auto article = screen->ndUnit();
    if (article->voteArray.empty() || article->voteArray[0]->tpl != "vote") {
        step.shown = "no poll";
        return Result::Failed;
    }
    auto poll = article->voteArray[0];
    // The server counts one vote per reader: a poll it already counted shows its results and no
    // choices to vote with.
    if (poll->hasVoted || !ArticleVoteLayout::showsChoices(*poll)) {
        showSection(r, *screen, section);
        step.shown = poll->hasVoted ? "voted already: the server shows the results only" : "the poll is closed";
        return Result::Failed;
    }
    const int sum = poll->sum;
    // The second option's row, then "提交".
    if (!r.tapRow(*screen->tableview, { section, 3 })) {
        step.shown = "the second option did not come into view";
        return Result::Failed;
    }
    auto commit = r.buttonInRow(*screen->tableview, { section, rowOfKind(*poll, ArticleVoteLayout::Row::Commit) },
        ArticleVoteLayout::commitTag(section));
    if (!commit) {
        step.shown = "no 提交 button";
        return Result::Failed;
    }
    r.tap(*commit);
    if (!r.waitFor([poll] { return poll->hasVoted; })) {
        step.shown = "the vote was not counted";
        return Result::Failed;
    }
    showSection(r, *screen, section);
    step.facts.counts["votes before"] = sum;
    step.facts.counts["votes after"] = poll->sum;
    step.shown = base::Text::format("%s: %d -> %d votes", poll->title.c_str(), sum, poll->sum);
    return Result::Passed;
}

Result pkVoted(WalkReader& r, Step& step)
{
    auto screen = articleOnTop(r.homeNavigation());
    if (!screen || !screen->ndUnit() || screen->ndUnit()->voteArray.size() < 2) {
        step.shown = "no two-sided poll";
        return Result::Failed;
    }
    const int section = ArticleVoteLayout::kFirstVoteSection + 1;
    auto pk = screen->ndUnit()->voteArray[1];
    if (pk->hasVoted || pk->isOpen != 1) {
        showSection(r, *screen, section);
        step.shown = pk->hasVoted ? "voted already: the server shows the sides' counts only" : "the poll is closed";
        return Result::Failed;
    }
    const int sum = pk->sum;
    // The left side's button.
    auto left = r.buttonInRow(*screen->tableview, { section, rowOfKind(*pk, ArticleVoteLayout::Row::PK) }, ArticleVoteLayout::pkTag(section, false));
    if (!left) {
        step.shown = "no button for the left side";
        return Result::Failed;
    }
    r.tap(*left);
    if (!r.waitFor([pk] { return pk->hasVoted; })) {
        step.shown = "the two-sided vote was not counted";
        return Result::Failed;
    }
    // The server's own counts, read in the article opened again.
    if (openArticle(r, step, screen->inputs.strId.c_str(), false) != Result::Passed)
        return Result::Failed;
    auto again = articleOnTop(r.homeNavigation());
    if (!again || again == screen || again->ndUnit()->voteArray.size() < 2 || !again->ndUnit()->voteArray[1]->hasVoted) {
        step.shown = "the server did not count the vote";
        return Result::Failed;
    }
    showSection(r, *again, section);
    auto counted = again->ndUnit()->voteArray;
    step.facts.counts["votes before"] = sum;
    step.facts.counts["votes after"] = pk->sum;
    step.facts.counts["server poll votes"] = counted[0]->sum;
    step.facts.counts["server pk votes"] = counted[1]->sum;
    step.shown = base::Text::format("%s: %d -> %d here; the server counts %d and %d", pk->title.c_str(), sum, pk->sum,
        counted[0]->sum, counted[1]->sum);
    return Result::Passed;
}

const WalkPart& votesPart()
{
    static const WalkPart part {
        .name = "votes",
        .description = "an article's hot comments, the article and a hot comment liked, two polls voted in",
        .steps = {
            { "hot comments", hotComments },
            { "article liked", articleLiked },
            { "hot comment liked", hotCommentLiked },
            { "poll voted", pollVoted },
            { "pk voted", pkVoted },
        },
    };
    return part;
}
}
