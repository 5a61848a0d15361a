// The walk's steps through the article's own actions: the hot comments of a demo article, the
// article liked (through the login it asks for), a hot comment liked, then a single-choice poll
// and a two-sided poll voted in, the server's counts read back.
#include "app/WalkParts.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace walkpart {

namespace {

// The demo reader the walk logs in as when the like asks for a login.
constexpr const char* kReader = "13900000001";
constexpr const char* kPassword = "demo1234";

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

void showSection(NewsDetailViewController& screen, int section)
{
    screen.tableview->scrollToRowAtIndexPath({ section, 0 }, ui::TableViewScrollPosition::Top, false);
}

int hotCommentSection(const NewsDetailViewController& screen)
{
    return 4 + static_cast<int>(screen.ndUnit()->voteArray.size());
}

}

Result hotComments(WalkReader& r, Step& step)
{
    Result opened = openArticle(r, step, "1001", false);
    auto screen = articleOnTop(r.homeNavigation());
    if (opened != Result::Passed || !screen)
        return Result::Failed;
    const int section = hotCommentSection(*screen);
    const int rows = screen->tableview->numberOfRowsInSection(section);
    if (rows < 3) {
        step.shown = "no hot comments";
        return Result::Failed;
    }
    showSection(*screen, section);
    step.shown = base::Text::format("%d hot comments under the header, then 查看更多", rows - 2);
    return Result::Passed;
}

Result articleLiked(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto screen = articleOnTop(navigation);
    if (!screen || !screen->ndUnit()) {
        step.shown = "no article";
        return Result::Failed;
    }
    const int before = screen->ndUnit()->remark_good;
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    screen->goodAction();
    if (!wasLoggedIn) {
        // The like asks for the login: the walk logs in as the demo reader, as the login
        // screen would, and the article resumes the like.
        if (!std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back())) {
            step.shown = "no login screen for the like";
            return Result::Failed;
        }
        struct Heard {
            bool done = false;
            bool ok = false;
        };
        auto heard = std::make_shared<Heard>();
        auto login = std::make_shared<LoginHttp>();
        login->url = ApiConfig::apiUrl("user.php?m=login");
        login->setReplyHandlers(heard, [](Heard& h, HttpBase&) { h.done = h.ok = true; }, [](Heard& h, HttpBase&) { h.done = true; });
        auto fields = WalkReader::requestFields();
        fields["username"] = kReader;
        fields["password"] = kPassword;
        login->startAFAsynHttpFormData(fields);
        if (!r.waitFor([heard] { return heard->done; }) || !heard->ok || !login->data
            || !LoginHttp::resetActiveUser({ login->data })) {
            step.shown = "the demo reader could not log in: " + login->errorMsg;
            return Result::Failed;
        }
        LoginedController::shareInstance().setLoginedState(true);
        navigation->popViewControllerAnimated(false);
        screen->succesChangeAccount();
    }
    if (!r.waitFor([screen] { return !screen->actions()->isTou() && !screen->ndUnit()->remark.empty(); })) {
        step.shown = "the like was not answered";
        return Result::Failed;
    }
    showSection(*screen, 0);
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
    const std::string before = comment->support;
    screen->zanButtonClicked(110000);
    if (!r.waitFor([screen, comment] { return screen->actions()->zanArray().empty() && comment->is_support == 1; })) {
        step.shown = "the like of the hot comment was not answered";
        return Result::Failed;
    }
    showSection(*screen, hotCommentSection(*screen));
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
    if (poll->hasVoted) {
        step.shown = "voted in an earlier run";
        showSection(*screen, section);
        return Result::Passed;
    }
    const int sum = poll->sum;
    // The second option, then "提交".
    screen->tableView_didSelectRowAtIndexPath(*screen->tableview, { section, 3 });
    screen->makeVoteAction(ArticleVoteLayout::commitTag(section));
    if (!r.waitFor([poll] { return poll->hasVoted; })) {
        step.shown = "the vote was not counted";
        return Result::Failed;
    }
    showSection(*screen, section);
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
    const int sum = pk->sum;
    if (!pk->hasVoted) {
        screen->pkLeftClicked(ArticleVoteLayout::pkTag(section, false));
        if (!r.waitFor([pk] { return pk->hasVoted; })) {
            step.shown = "the two-sided vote was not counted";
            return Result::Failed;
        }
    }
    // The server's own counts, read back with the article.
    // The stored copy is drawn before getdata returns; the server's reply replaces it.
    screen->getdata();
    auto stored = screen->ndUnit();
    const bool reloaded = r.waitFor([screen, stored] { return screen->ndUnit() != stored; });
    if (!reloaded || screen->ndUnit()->voteArray.size() < 2 || !screen->ndUnit()->voteArray[1]->hasVoted) {
        step.shown = "the server did not count the vote";
        return Result::Failed;
    }
    showSection(*screen, section);
    auto counted = screen->ndUnit()->voteArray;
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
