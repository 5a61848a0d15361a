// The reader's main road after the home's first list: a swipe to the local channel, its first
// news row opened, the article's pictures in the gallery, a favourite (the login screen asks
// first, and the reader logs in on it), a comment posted on its comment page, back by drag; the
// local channel's area head, another city chosen in the picker and the lists reloaded for it; the
// left drawer with its settings panel and about page, its news search and a result, a web page
// from that article's link; the right drawer with night mode switched on and off; back home. Then the rest of the app as one reader's day, by the
// steps of the other walks: the demo topic from a list row, a vote, a comment liked and the
// enrolment sent with a picture; the printed paper from the home's right button; a question asked
// with photos in the question channel and the reader's own questions; a favourite opened from the
// personal settings; the inbox and a message; the nickname changed and the logout.
//
// With the server out of reach each step shows what the app shows from its stored copies, or its
// error view, and the road goes on.
#include "app/WalkParts.h"
#include "app/WalkTraffic.h"
#include "app/WalkViews.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Shell/Base/AppState.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/ParentController.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/App/SidraController.h"
#include "Shell/SystemSettingsView.h"
#include "Shell/Base/UpdateManager.h"
#include "Views/PercentActivityView.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/WaitSingleError.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace walkpart {

namespace {

using walkviews::findView;
using walkviews::firstLink;
using walkviews::homeOf;
using walkviews::kSlide;
using walkviews::topAs;

// The reader the walk logs in as (the demo server's).
constexpr const char* kReaderPhone = "13900000001";
constexpr const char* kReaderPassword = "demo1234";
// What the reader searches for, and the request that searches.
constexpr const char* kSearchWords = "图书馆";
constexpr std::string_view kSearchRequest = "news.php?m=list&cid=&page=1";
// The comment page's request.
constexpr std::string_view kCommentRequest = "news.php?m=comment&newsid=";
// How many characters of the body an article step shows.
constexpr size_t kBodyWords = 12;
// Where the body-font slider is moved to, and where it goes first when it stands there already.
constexpr double kSliderPosition = 75;
constexpr double kSliderAway = 50;

// Scrolls `scroll` by finger until the middle of `view`, inside it, stands in the middle of what
// it shows (or as near as its content allows).
bool scrollToMiddle(const WalkReader& r, ui::ScrollView& scroll, const ui::View& view)
{
    const ui::Rect rect = scroll.convertRectFrom(view.bounds(), &view);
    return r.scrollTo(scroll, { scroll.contentOffset().x, rect.midY() - scroll.bounds().height() / 2 });
}

// The characters of the text view's attributed text that carry the link to `address`: the first
// such run with its neighbours that carry it too; none when no character does.
std::optional<ui::TextRange> linkRun(const ui::TextView& view, const std::string& address)
{
    if (!view.attributedText())
        return std::nullopt;
    std::optional<ui::TextRange> found;
    for (const auto& run : view.attributedText()->runs()) {
        const bool carries = run.attributes.link == address;
        if (carries && !found)
            found = run.range;
        else if (carries)
            found->length = run.range.location + run.range.length - found->location;
        else if (found)
            break;
    }
    return found;
}

// The nearest scroll view that holds the view, or null.
std::shared_ptr<ui::ScrollView> enclosingScrollView(const ui::View& view)
{
    for (auto above = view.superview(); above; above = above->superview()) {
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(above))
            return scroll;
    }
    return nullptr;
}

// The middle of the longest stretch of the vertical centre line of `view` where a tap reaches it
// (not a bar or anything else over it); none when no point does.
std::optional<ui::Point> reachablePoint(const WalkReader& r, ui::View& view)
{
    const auto& window = r.app()->window();
    const ui::Rect rect = view.convertRectTo(view.bounds(), nullptr).intersection(window->bounds());
    if (rect.isEmpty())
        return std::nullopt;
    constexpr double step = 2;
    std::optional<ui::Point> best;
    double bestLength = -1;
    std::optional<double> top;
    for (double y = rect.minY() + step / 2;; y += step) {
        const bool inside = y < rect.maxY();
        auto hit = inside ? window->hitTest({ rect.midX(), y }) : nullptr;
        const bool reached = hit && (hit.get() == &view || hit->isDescendantOf(&view));
        if (reached && !top)
            top = y;
        if (!reached && top) {
            const double bottom = y - step;
            if (bottom - *top > bestLength) {
                bestLength = bottom - *top;
                best = ui::Point { rect.midX(), (*top + bottom) / 2 };
            }
            top.reset();
        }
        if (!inside)
            return best;
    }
}

// Drags the slider's thumb by finger from where it stands to where it shows `value`, and lets go.
void dragThumb(const WalkReader& r, ui::Slider& slider, double value)
{
    const ui::Rect thumb = slider.thumbRect();
    const double travel = slider.bounds().width() - thumb.width();
    const double fraction = (value - slider.minimumValue()) / (slider.maximumValue() - slider.minimumValue());
    const ui::Point to { slider.bounds().minX() + thumb.width() / 2 + travel * fraction, thumb.midY() };
    r.slide(slider.convertPointTo(thumb.center(), nullptr), slider.convertPointTo(to, nullptr));
}

// The area the local channel's head shows: the county, or the city without one.
std::string areaShown()
{
    const auto& state = AppState::shared();
    return state.county.empty() ? state.city : state.county;
}

}

std::shared_ptr<HomeTableViewController> showChannel(WalkReader& r, Step& step, const std::string& name, bool* shownAlready)
{
    auto home = homeOf(r.homeNavigation());
    if (!home) {
        step.shown = "no home";
        return nullptr;
    }
    size_t index = home->subscribeArray().size();
    for (size_t i = 0; i < home->subscribeArray().size(); ++i) {
        if (home->subscribeArray()[i]->typeName == name)
            index = i;
    }
    auto tab = index < home->subscribeArray().size() ? home->topscrview->tab(int(index)) : nullptr;
    if (!tab) {
        step.shown = "no tab for " + name;
        return nullptr;
    }
    // A tab tells the home only when another channel shows: the caller hears when it showed already.
    const bool shown = home->topscrview->selectedIndex == int(index);
    if (shownAlready)
        *shownAlready = shown;
    if (!shown) {
        r.tap(*tab);
        r.waitFor("the channel of the tab tapped", [&] { return home->topscrview->selectedIndex == int(index) && home->page(index); });
        r.settle();
    }
    auto list = home->page(index);
    if (!list || home->topscrview->selectedIndex != int(index) || !waitForPage(r, *home, index)) {
        step.shown = "no list of " + name;
        return nullptr;
    }
    return list;
}

namespace {

struct RoadWalk {
    std::weak_ptr<NewsDetailViewController> article; // the article of the local channel
    std::weak_ptr<HomeTableViewController> searchList; // the drawer's news search
    std::weak_ptr<NewsDetailViewController> result; // the search result opened
    std::string postedComment = "泉水边的老街更有味道了，周末带家人去走走。";
    std::string areaBefore; // the local channel's area before the city changed
    bool keptBefore = false; // the article was a stored favourite of an earlier walk, with nobody logged in to take it off
    std::optional<double> localRequestedAt; // when the local list last asked the server
};

Result waitForArticle(WalkReader& r, Step& step, const std::shared_ptr<NewsDetailViewController>& screen)
{
    // Done with the server's reply, or at once with its failure, over whatever was stored.
    const auto request = [screen] { return screen->loader() ? screen->loader()->request() : nullptr; };
    const auto drawn = [screen] { return screen->ndUnit() && screen->tableview->numberOfSections() > 0; };
    // The request stands as the server's from its start, over the stored copy drawn at once:
    // the server answered only when the traffic saw its reply.
    const auto replied = [&r](const HttpNewsDetail& sent) {
        const auto ended = sent.url.empty() ? std::nullopt : r.traffic().lastEnded({ sent.url });
        return ended && !ended->failed();
    };
    const bool answered = r.waitFor([&] {
        const auto& sent = request();
        return sent && (sent->resultCode != 0 || (sent->fromServer && drawn() && replied(*sent)));
    });
    const bool failed = !answered || request()->resultCode != 0;
    if (failed && screen->ndUnit())
        r.waitFor(drawn); // the stored copy
    if (!answered && !screen->ndUnit()) {
        step.shown = "no article";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.tapAwayPinGuide();
    if (!screen->ndUnit()) {
        step.shown = "no stored copy: the error view";
        return Result::WentOn;
    }
    // The title and the body's first words, as a reader sees them.
    auto text = findView<DetailTextView>(screen->view(), [](DetailTextView& view) { return bool(view.attributedText()); });
    std::string words = text ? base::Text::trim(text->attributedText()->string()) : std::string();
    if (base::Text::length(words) > kBodyWords)
        words = base::Text::cut(words, kBodyWords) + "…";
    step.facts.texts["title"] = screen->ndUnit()->title;
    step.facts.texts["body"] = words;
    step.facts.flags["from the stored copy"] = failed;
    step.shown = screen->ndUnit()->title + (failed ? " from the stored copy" : "") + " / " + (words.empty() ? "no body text" : words);
    return failed ? Result::WentOn : Result::Passed;
}

Result listArticle(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto list = home ? home->page(size_t(home->topscrview->selectedIndex)) : nullptr;
    auto row = list ? firstNewsRow(*list) : std::nullopt;
    if (!row) {
        step.shown = "no news row on the selected channel";
        return Result::Failed;
    }
    if (!r.tapRow(*list->tableView, *row)) {
        step.shown = "the news row never came into view";
        return Result::Failed;
    }
    auto screen = topAs<NewsDetailViewController>(navigation);
    if (!screen) {
        step.shown = "the tap opened no article";
        return Result::Failed;
    }
    r.slot<RoadWalk>() = std::make_shared<RoadWalk>();
    r.slot<RoadWalk>()->article = screen;
    Result shown = waitForArticle(r, step, screen);
    if (shown != Result::Failed && screen->ndUnit()) {
        step.facts.texts["channel"] = list->topForumunit->typeName;
        step.facts.counts["row"] = row->row + 1;
        step.shown = list->topForumunit->typeName + " row " + std::to_string(row->row + 1) + ": " + step.shown;
    }
    return shown;
}

Result articlePictures(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    auto picture = screen ? screen->bodyPicture(0) : nullptr;
    if (!picture) {
        step.shown = "no body picture";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // A tap on the part of the picture in the body that shows, the body scrolled by finger to it
    // when none does.
    auto at = reachablePoint(r, *picture);
    if (!at) {
        scrollToMiddle(r, *screen->tableview, *picture);
        at = reachablePoint(r, *picture);
    }
    if (!at) {
        step.shown = "the body picture never came into view";
        return Result::Failed;
    }
    r.tap(*at);
    auto navigation = r.homeNavigation();
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    if (!r.waitFor([&] { return bool(gallery = topAs<PlexoPhotoScrollViewController>(navigation)); })) {
        step.shown = "no gallery";
        return Result::Failed;
    }
    r.settle();
    step.facts.counts["picture"] = gallery->currentIndex() + 1;
    step.facts.counts["pictures"] = gallery->photoCount();
    step.shown = base::Text::format("the gallery at picture %lld of %lld", static_cast<long long>(gallery->currentIndex() + 1),
        static_cast<long long>(gallery->photoCount()));
    return Result::Passed;
}

}

bool logInOnLoginScreen(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!r.waitFor([navigation] { return bool(topAs<LoginViewController>(navigation)); })) {
        step.shown = "no login screen";
        return false;
    }
    r.settleAfterPush();
    auto screen = topAs<LoginViewController>(navigation);
    // The reader types the demo reader's number and password and taps the login button; the
    // screen stores the user, tells its opener and closes, or keeps the form with "点击登录".
    const auto typeInto = [&r](ui::TextField& field, const char* text) {
        r.tap(field);
        return field.isEditing() && r.type(text);
    };
    if (!screen->loginNameTextFiled || !typeInto(*screen->loginNameTextFiled, kReaderPhone)
        || !typeInto(*screen->passWordTextFiled, kReaderPassword)) {
        step.shown = "the login form took no text";
        navigation->popViewControllerAnimated(false);
        return false;
    }
    r.tap(*screen->loginBtn);
    const bool ended = r.waitFor([&] { return navigation->topViewController() != screen || screen->loginBtn->currentTitle() == "点击登录"; });
    if (!ended || navigation->topViewController() == screen) {
        const auto window = ui::Application::shared().topWindow();
        const auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
        if (notice)
            step.facts.texts["error"] = notice->text();
        step.shown = notice ? "the login failed: " + notice->text() : "the login failed";
        navigation->popViewControllerAnimated(false);
        return false;
    }
    if (!LoginedController::shareInstance().hasLogined()) {
        step.shown = "the login did not log the reader in";
        return false;
    }
    r.settleAfterPush();
    return true;
}

bool logInWhenAsked(WalkReader& r, Step& step, bool wasLoggedIn, const std::string& purpose)
{
    if (wasLoggedIn)
        return true;
    if (!logInOnLoginScreen(r, step)) {
        step.shown += " " + purpose;
        return false;
    }
    r.settleAfterPush();
    return true;
}

namespace {

// Whether the article is among the stored favourites.
bool isStoredFavourite(NewsDetailViewController& screen)
{
    for (const auto& kept : MyCollectUnit::getAllCollect()) {
        if (kept->collectUrl == screen.inputs.collecturl)
            return true;
    }
    return false;
}

// Checks that the article is the first stored favourite and says so after `before`. An article
// kept by an earlier walk stays where it was among the favourites.
Result keptFirst(Step& step, NewsDetailViewController& screen, const std::string& before, bool keptBefore = false)
{
    const auto stored = MyCollectUnit::getAllCollect();
    const bool kept = isStoredFavourite(screen);
    step.facts.counts["favourites"] = int64_t(stored.size());
    if (keptBefore && kept && screen.iscollect) {
        step.facts.flags["kept before"] = true;
        step.shown = base::Text::format("%skept by an earlier walk, one of %zu favourites", before.c_str(), stored.size());
        return Result::Passed;
    }
    if (stored.empty() || stored[0]->collectUrl != screen.inputs.collecturl || !screen.iscollect) {
        step.shown = before + base::Text::format("the article is not the first favourite (%s of %zu, %s)", kept ? "one" : "none",
                                  stored.size(), screen.iscollect ? "marked kept" : "not marked kept");
        return Result::Failed;
    }
    step.shown = base::Text::format("%sfirst of %zu favourites", before.c_str(), stored.size());
    return Result::Passed;
}

Result roadFavourite(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    auto navigation = r.homeNavigation();
    if (!screen || !navigation) {
        step.shown = "no article";
        return Result::Failed;
    }
    // Out of the gallery by a tap on its picture, zoomed back onto the body.
    if (auto gallery = topAs<PlexoPhotoScrollViewController>(navigation)) {
        r.tap(r.app()->window()->bounds().center());
        if (!r.waitFor([navigation, screen] { return navigation->topViewController() == screen; })) {
            step.shown = "the tap left the gallery open";
            return Result::Failed;
        }
        r.settle();
    }
    auto bar = screen->noteToolBar();
    if (!bar || !screen->ndUnit()) {
        step.shown = "no tool bar";
        return Result::WentOn;
    }
    // A favourite already (from an earlier walk): the reader takes it off with a tap first, so
    // that keeping it shows.
    std::string already;
    if (screen->iscollect) {
        r.tap(*bar->collectButton);
        if (screen->iscollect || isStoredFavourite(*screen)) {
            step.shown = "a favourite already, and the tap did not take it off";
            return Result::Failed;
        }
        already = "a favourite already, taken off; ";
        // The notice of taking it off goes first.
        r.settle();
    }
    // A reader who is not logged in is asked to log in first (the next step); the favourite
    // follows the login.
    if (!LoginedController::shareInstance().hasLogined()) {
        // Its favourite's address is only made once the reader is logged in: the id tells.
        const auto stored = MyCollectUnit::getAllCollect();
        r.slot<RoadWalk>()->keptBefore = std::any_of(stored.begin(), stored.end(),
            [&](const auto& kept) { return kept->strId == screen->inputs.strId; });
    }
    r.tap(*bar->collectButton);
    if (!LoginedController::shareInstance().hasLogined()) {
        if (!r.waitFor([navigation] { return bool(topAs<LoginViewController>(navigation)); })) {
            step.shown = already + "the tap asked for no login";
            return Result::Failed;
        }
        r.settleAfterPush();
        step.facts.flags["login asked"] = true;
        step.shown = already + "the login screen asks first";
        return Result::Passed;
    }
    return keptFirst(step, *screen, already);
}

Result roadLogin(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    if (!screen || !screen->ndUnit()) {
        step.shown = "no article";
        return Result::WentOn;
    }
    // The reader logged in on an earlier day finds the favourite kept at once.
    if (!topAs<LoginViewController>(r.homeNavigation()))
        return keptFirst(step, *screen, "logged in already; ");
    if (!logInOnLoginScreen(r, step))
        return Result::WentOn;
    auto user = LoginHttp::getActiveUser();
    step.facts.texts["nickname"] = user ? user->nickname : std::string();
    return keptFirst(step, *screen, "logged in as " + step.facts.texts["nickname"] + "; ", r.slot<RoadWalk>()->keptBefore);
}

Result roadCommentPage(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    auto page = screen ? screen->commentPage : nullptr;
    if (!page) {
        step.shown = "no comment page";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // A swipe to the second page; the comment page loaded 1.0 s after the article.
    if (!r.scrollTo(*screen->scrlView, { screen->scrlView->bounds().width(), 0 })) {
        step.shown = "the swipe did not turn to the comment page";
        return Result::Failed;
    }
    // Done when the page's request ends, at once when it failed.
    std::optional<WalkTraffic::Ended> comments;
    const bool answered = r.waitFor([&] { return bool(comments = r.traffic().lastEnded({ kCommentRequest })); });
    r.settle();
    auto request = page->listRequest();
    if (!answered || comments->failed() || !request || request->resultCode != 0) {
        const std::string why = answered && comments->failed() ? ": " + comments->describe()
            : request && request->resultCode != 0 ? ": " + request->errorMsg : "";
        step.shown = base::Text::format("no comments from the server%s; %zu stored", why.c_str(), page->state.latest.size());
        return Result::WentOn;
    }
    step.facts.counts["hot"] = int64_t(page->state.hot.size());
    step.facts.counts["latest"] = int64_t(page->state.latest.size());
    step.facts.counts["count"] = page->state.cmtnum;
    step.shown = base::Text::format("%zu hot, %zu latest, count %lld", page->state.hot.size(), page->state.latest.size(),
        static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result roadCommentPosted(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    auto page = screen ? screen->commentPage : nullptr;
    if (!page) {
        step.shown = "no comment page";
        return Result::WentOn;
    }
    // A tap on the bar's "写跟帖": the input panel rises with the keyboard; the reader's words,
    // then "发送".
    auto bar = screen->noteToolBar();
    if (!bar) {
        step.shown = "no tool bar";
        return Result::Failed;
    }
    r.tap(*bar->commentButton);
    std::shared_ptr<CommentPanelHost> host;
    r.waitFor([&] {
        for (const auto& shown : { screen->panelHost(), page->panelHost() }) {
            if (shown && shown->isOpen() && shown->panel())
                host = shown;
        }
        return bool(host);
    });
    if (!host) {
        step.shown = "the tap opened no input panel";
        return Result::Failed;
    }
    auto panel = host->panel();
    r.settle();
    const std::string text = r.slot<RoadWalk>()->postedComment;
    if (!panel->commentTextView()->isFirstResponder())
        r.tap(*panel->commentTextView());
    if (!r.type(text) || panel->commentTextView()->text() != text) {
        step.shown = "the words did not go into the panel";
        return Result::Failed;
    }
    // An earlier step's notice goes first, so that the post's own is the one read.
    auto window = ui::Application::shared().topWindow();
    r.waitFor([window] {
        auto shown = window ? ui::Notice::noticeOn(*window) : nullptr;
        return !shown || !shown->isShowing();
    });
    const int64_t before = page->state.cmtnum;
    const size_t sent = r.traffic().ended();
    r.tap(*panel->sendButton());
    auto posted = [page, text] {
        for (const auto& comment : page->state.latest) {
            if (comment->content == text)
                return comment;
        }
        return std::shared_ptr<NewsCommentUnit>();
    };
    // The post's answer shows as a notice; a page with the comment follows 1.0 s after a success.
    std::string notice;
    r.waitFor([&] {
        auto shown = window ? ui::Notice::noticeOn(*window) : nullptr;
        if (shown && shown->isShowing())
            notice = shown->text();
        return !notice.empty();
    });
    // A post that found no server ends the wait at once (the notice says so).
    const auto postFailed = [&] {
        const auto post = r.traffic().endedSince(sent, { "pre_comment=" });
        return post && post->failed();
    };
    r.waitFor("the comment posted on the page", [&] { return (page->state.cmtnum > before && posted()) || postFailed(); });
    if (!(page->state.cmtnum > before && posted())) {
        step.shown = "the comment is not on the page: " + (notice.empty() ? std::string("no answer") : notice);
        // A panel still up goes with its close button.
        if (host->isOpen())
            r.tap(*panel->closeButton());
        return Result::WentOn;
    }
    r.settle();
    r.scrollTo(*page->tableView, { 0, 0 });
    step.facts.texts["posted"] = text;
    step.facts.texts["by"] = posted()->username;
    step.facts.counts["count"] = page->state.cmtnum;
    step.shown = base::Text::format("\"%s\" by %s, count %lld", text.c_str(), posted()->username.c_str(),
        static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result backByDrag(WalkReader& r, Step& step)
{
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(r.homeNavigation());
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article.lock() : nullptr;
    if (!navigation || !screen || navigation->topViewController() != screen) {
        step.shown = "no article on top";
        return Result::Failed;
    }
    // Back to the article's first page, then a rightward pull from near the left edge, let go
    // past half the screen.
    if (!r.scrollTo(*screen->scrlView, { 0, 0 })) {
        step.shown = "the swipe did not turn back to the article";
        return Result::Failed;
    }
    r.settle();
    if (navigation->topViewController() != screen) {
        step.shown = "the swipe back to the article's page closed it";
        return Result::Failed;
    }
    r.slide({ 30, 300 }, { 230, 300 });
    auto home = homeOf(navigation);
    if (!r.waitFor([&] { return navigation->topViewController() == home; })) {
        step.shown = base::Text::format("still %zu screens after the drag", navigation->viewControllers().size());
        return Result::Failed;
    }
    r.settle();
    step.facts.counts["screens"] = int64_t(navigation->viewControllers().size());
    step.shown = "back on the home";
    return Result::Passed;
}

Result localChannel(WalkReader& r, Step& step)
{
    // The reader taps the local channel's tab; up to the top of the list by finger, where its
    // area head is.
    bool shownAlready = false;
    auto list = showChannel(r, step, "本地", &shownAlready);
    if (!list)
        return Result::Failed;
    auto& table = *list->tableView;
    r.scrollTo(table, { 0, 0 });
    if (!r.slot<RoadWalk>())
        r.slot<RoadWalk>() = std::make_shared<RoadWalk>();
    auto head = areaHeadButton(*list);
    if (!head) {
        step.shown = "no area head";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->areaBefore = head->currentTitle();
    step.facts.texts["channel"] = list->topForumunit->typeName;
    step.facts.flags["shown already"] = shownAlready;
    step.facts.counts["rows"] = int64_t(list->listArray.size());
    step.facts.texts["area head"] = head->currentTitle();
    step.shown = base::Text::format("%s%s: %zu rows, the area head %s", list->topForumunit->typeName.c_str(),
        shownAlready ? " shown already" : "", list->listArray.size(),
        r.slot<RoadWalk>()->areaBefore.empty() ? "without an area" : r.slot<RoadWalk>()->areaBefore.c_str());
    return list->listArray.empty() ? Result::WentOn : Result::Passed;
}

Result fontSlider(WalkReader& r, Step& step)
{
    Result shown = settingsPanel(r, step);
    if (shown != Result::Passed)
        return shown;
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(r.app()->drawerController()->leftDrawerViewController());
    auto slider = left->settingsView ? left->settingsView->slider() : nullptr;
    if (!slider) {
        step.shown = "no font slider";
        return Result::Failed;
    }
    // The reader drags the slider's thumb, then lets go; the panel stores where it stopped. A
    // thumb that stands there already (an earlier walk's) is dragged away first.
    const double before = slider->value();
    std::vector<double> stops { kSliderPosition };
    if (std::abs(before - kSliderPosition) < 0.5)
        stops.insert(stops.begin(), kSliderAway);
    step.facts.numbers["slider before"] = before;
    step.shown = base::Text::format("设置: body font slider %.0f", before);
    for (double stop : stops) {
        dragThumb(r, *slider, stop);
        const double stored = base::UserDefaults::standard().doubleValue(SystemSettingsView::kSettingsFontKey);
        step.shown += base::Text::format(" -> %.0f", slider->value());
        if (std::abs(slider->value() - stop) >= 0.5 || stored != slider->value()) {
            step.shown += base::Text::format(", not %.0f; stored %.0f", stop, stored);
            return Result::Failed;
        }
    }
    step.facts.numbers["slider"] = slider->value();
    step.facts.counts["font"] = SystemSettingsView::detailFontForSliderValue(slider->value());
    step.shown += base::Text::format(" (%d pt)", SystemSettingsView::detailFontForSliderValue(slider->value()));
    return Result::Passed;
}

Result drawerSearch(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    auto navigation = r.homeNavigation();
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    auto home = homeOf(navigation);
    // Back from the about page by its back button, the left drawer opened again by the home bar's
    // left button, and its search row tapped.
    if (auto about = topAs<ParentController>(navigation); about && about != home && about->leftItemButton) {
        r.tap(*about->leftItemButton);
        r.waitFor([&] { return navigation->topViewController() == home; });
        r.settle();
    }
    if (!home || navigation->topViewController() != home || !home->leftbutton) {
        step.shown = "not back on the home";
        return Result::Failed;
    }
    r.tap(*home->leftbutton);
    if (!r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::Left; })) {
        step.shown = "the left drawer did not open";
        return Result::Failed;
    }
    if (!r.tapRow(*left->tableViewRoof, { 0, LeftDrawerViewController::SearchRow })) {
        step.shown = "no search row";
        return Result::Failed;
    }
    std::shared_ptr<ItemlistViewController> screen;
    if (!r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::None && (screen = topAs<ItemlistViewController>(navigation)); })) {
        step.shown = "no search screen";
        return Result::Failed;
    }
    r.settleAfterPush();
    auto list = screen->contentNewsView;
    if (!list || !list->searchBar) {
        step.shown = "no search bar";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->searchList = list;
    // The words typed into the tapped field, and the keyboard's search key (which a search
    // field keeps from ending the editing: the key answers false).
    r.tap(*list->searchBar);
    if (!r.type(kSearchWords)) {
        step.shown = "the search field took no words";
        return Result::Failed;
    }
    // Done when the search request ends: results stored by an earlier run may show meanwhile, and
    // are not this search's.
    const size_t mark = r.traffic().ended();
    r.pressReturn();
    std::optional<WalkTraffic::Ended> search;
    if (!r.waitFor([&] { return bool(search = r.traffic().endedSince(mark, { kSearchRequest })); })) {
        step.shown = std::string("no answer to the search for ") + kSearchWords;
        return Result::Failed;
    }
    if (search->failed()) {
        step.shown = std::string("the search for ") + kSearchWords + " failed: " + search->describe();
        return Result::WentOn;
    }
    const bool settled = r.waitFor([list] { return list->getDataFinishedDidExcuted || list->waitviewrequestfail; });
    // A reply the list could not take (unreadable, or a failure the server put in it) fails the
    // search as a lost answer does: the list shows its error view, or goes back to the results an
    // earlier run stored, which are not this search's.
    if (list->waitviewrequestfail || (settled && !list->getdataFromNetwork)) {
        step.facts.texts["error"] = list->waitviewrequestfail ? list->waitviewrequestfail->errLabel()->text()
                                                              : (list->httpnewslist ? list->httpnewslist->errorMsg : std::string());
        step.facts.flags["stored results shown"] = !list->waitviewrequestfail;
        step.shown = std::string("the reply to the search for ") + kSearchWords + " could not be used: "
            + (list->waitviewrequestfail ? list->waitviewrequestfail->errLabel()->text() + ", the error view"
                                         : (list->httpnewslist ? list->httpnewslist->errorMsg : std::string()) + ", the stored results shown");
        return Result::WentOn;
    }
    if (!settled || list->listArray.empty()) {
        step.shown = std::string("no results for ") + kSearchWords;
        return Result::WentOn;
    }
    r.settle();
    auto* first = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
    step.facts.counts["results"] = int64_t(list->listArray.size());
    step.facts.texts["first"] = first && *first ? (*first)->title : std::string();
    step.shown = base::Text::format("%zu results for %s: ", list->listArray.size(), kSearchWords) + (first && *first ? (*first)->title : std::string());
    return Result::Passed;
}

Result searchResult(WalkReader& r, Step& step)
{
    auto list = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->searchList.lock() : nullptr;
    auto row = list ? firstNewsRow(*list) : std::nullopt;
    if (!row) {
        step.shown = "no result to open";
        return Result::WentOn;
    }
    if (!r.tapRow(*list->tableView, *row)) {
        step.shown = "the result row never came into view";
        return Result::Failed;
    }
    auto screen = topAs<NewsDetailViewController>(r.homeNavigation());
    if (!screen) {
        step.shown = "the tap opened no article";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->result = screen;
    return waitForArticle(r, step, screen);
}

Result linkedWebPage(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->result.lock() : nullptr;
    auto address = screen && screen->ndUnit() ? firstLink(screen->ndUnit()->text) : std::nullopt;
    if (!address) {
        step.shown = "no article with a link";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // The link's characters in the article's text, scrolled by finger into the middle of the
    // article and tapped on the middle of its first character: the text view asks the article,
    // which opens the in-app web page.
    std::optional<ui::TextRange> link;
    auto text = findView<DetailTextView>(screen->view(), [&](DetailTextView& view) { return bool(link = linkRun(view, address->second)); });
    auto scroll = text ? enclosingScrollView(*text) : nullptr;
    if (!text || !scroll) {
        step.shown = "no text view with the link " + address->second;
        return Result::Failed;
    }
    const ui::Rect first = text->rectForCharacterAtIndex(link->location);
    r.scrollTo(*scroll, { scroll->contentOffset().x, scroll->convertRectFrom(first, text.get()).midY() - scroll->bounds().height() / 2 });
    const ui::Point at = text->convertPointTo(first.center(), nullptr);
    if (!r.reaches(*text, at)) {
        step.shown = "the link never came within a finger's reach";
        return Result::Failed;
    }
    r.tap(at);
    auto navigation = r.homeNavigation();
    std::shared_ptr<CustomWebViewController> page;
    if (!r.waitFor([&] { return bool(page = topAs<CustomWebViewController>(navigation)); })) {
        step.shown = "the tap on the link opened no web page";
        return Result::Failed;
    }
    // Done when the page loaded or failed to.
    r.settleAfterPush();
    r.waitFor([page] { return page->webView && !page->webView->isLoading(); });
    const bool loaded = page->webView && !page->webView->request().url.empty();
    if (!loaded || page->titleLabel->text().empty()) {
        step.shown = "the page did not load; the title stays \"" + page->titleLabel->text() + "\"";
        return Result::WentOn;
    }
    const std::string& url = page->webView->request().url;
    const size_t path = url.find('/', url.find("//") + 2);
    step.facts.texts["title"] = page->titleLabel->text();
    step.facts.texts["path"] = url.substr(path, url.find('?', path) - path);
    step.shown = "\"" + page->titleLabel->text() + "\" at " + url.substr(path, url.find('?', path) - path);
    return Result::Passed;
}

Result nightMode(WalkReader& r, Step& step, bool on)
{
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(r.app()->drawerController()->rightDrawerViewController());
    if (!right) {
        step.shown = "no right drawer";
        return Result::Failed;
    }
    const std::string before = base::UserDefaults::standard().string(RightDrawerViewController::kDayAndNightModeKey);
    if (!r.tapRow(*right->tableview, { 0, RightDrawerViewController::NightRow })) {
        step.shown = "no night mode row";
        return Result::Failed;
    }
    const std::string mode = base::UserDefaults::standard().string(RightDrawerViewController::kDayAndNightModeKey);
    auto shade = right->nightWindow() ? right->nightWindow()->viewWithTag(RightDrawerViewController::kNightOverlayTag) : nullptr;
    step.facts.texts["mode"] = mode;
    step.facts.flags["shade"] = bool(shade);
    step.shown = base::Text::format("%s, the shade %s", mode.c_str(), shade ? "over the window" : "gone");
    if (mode == before)
        step.shown += ", as before the tap";
    return mode != before && (mode == "night") == on && bool(shade) == on ? Result::Passed : Result::Failed;
}

Result backHome(WalkReader& r, Step& step)
{
    // A tap on the part of the screen the open drawer leaves in view closes it; the screens above
    // the home (the article the right drawer was opened from, the search) go by their back buttons.
    auto drawer = r.app()->drawerController();
    if (drawer->openSide() == ui::DrawerSide::None) {
        step.shown = "no drawer open";
        return Result::Failed;
    }
    std::string failure;
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!backToHome(r, failure) || !home || navigation->topViewController() != home || drawer->openSide() != ui::DrawerSide::None) {
        step.shown = "not back on the home" + (failure.empty() ? std::string() : ": " + failure);
        return Result::Failed;
    }
    const size_t selected = size_t(home->topscrview->selectedIndex);
    auto list = home->page(selected);
    step.facts.texts["channel"] = list ? list->topForumunit->typeName : std::string();
    step.facts.counts["rows"] = list ? int64_t(list->listArray.size()) : 0;
    step.shown = base::Text::format("the home: %s, %zu rows", list ? list->topForumunit->typeName.c_str() : "no list",
        list ? list->listArray.size() : 0);
    return Result::Passed;
}

Result areaPicker(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto list = home ? home->page(size_t(home->topscrview->selectedIndex)) : nullptr;
    bool answered = false;
    auto picker = list ? openCityPicker(r, *list, answered, step.shown) : nullptr;
    if (!picker) {
        if (!list)
            step.shown = "no area head";
        return Result::Failed;
    }
    // A failed request ends the wait at once; the cached cities, if any, are chosen from.
    std::string failure = step.shown;
    if (!answered || !picker->model || picker->model->leftArray.size() < 2) {
        step.shown = "no cities to choose from: " + (failure.empty() ? std::string(ChooseLocationViewController::kFailureText) : failure);
        return Result::WentOn;
    }
    // Another city than the marked one, then its first county.
    auto& model = *picker->model;
    const size_t city = model.showLeftIndex == 0 ? 1 : 0;
    const size_t mark = r.traffic().ended();
    const size_t asked = r.traffic().started();
    r.tapRow(*picker->leftTable, { 0, int(city) });
    std::optional<WalkTraffic::Ended> counties;
    // The counties come from the store at once, or with the county request's answer; a county
    // request the tap sent is waited for, so that its failure is told.
    r.waitFor([&] {
        counties = r.traffic().endedSince(mark, kAreaRequest);
        return counties || (!model.counties().empty() && !r.traffic().startedSince(asked, kAreaRequest));
    });
    if (counties && counties->failed())
        failure += (failure.empty() ? "" : "; ") + ("the county request failed: " + counties->describe());
    if (model.counties().empty()) {
        step.shown = model.leftArray[city]->name + ": no counties" + (failure.empty() ? "" : "; " + failure);
        return Result::WentOn;
    }
    r.tapRow(*picker->rightTable, { 0, 0 });
    r.settle();
    step.facts.counts["cities"] = int64_t(model.leftArray.size());
    step.facts.texts["city"] = model.chooseCity;
    step.facts.texts["county"] = model.chooseCounty;
    step.shown = base::Text::format("%zu cities; chose %s, %s", model.leftArray.size(), model.chooseCity.c_str(), model.chooseCounty.c_str());
    if (!failure.empty()) {
        step.shown = failure + "; " + step.shown;
        return Result::WentOn;
    }
    return Result::Passed;
}

Result cityChanged(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto picker = topAs<ChooseLocationViewController>(navigation);
    if (!picker || !home) {
        step.shown = "no picker";
        return Result::Failed;
    }
    const bool chosen = picker->model && !picker->model->chooseCity.empty();
    const size_t selected = size_t(home->topscrview->selectedIndex);
    auto manager = UpdateManager::sharedManager();
    const int channelRequests = manager->topForumsRequestCount();
    // "完成": the choice becomes the app's area and the picker closes; the home asks for the
    // channels and the list in view again, for the new area.
    const double committedAt = base::RunLoop::main().now();
    r.tap(*picker->rightItemButton);
    if (!r.waitFor([&] { return navigation->topViewController() == home; })) {
        step.shown = "the picker did not close";
        return Result::Failed;
    }
    const std::string area = areaShown();
    if (!chosen) {
        step.shown = "no other area chosen; the area head " + area;
        return Result::WentOn;
    }
    // Done when the channel request has ended, and the list in view asked again after "完成" and
    // the home's progress strip is gone: the server's rows, or the stored ones after a failure.
    const bool answered = r.waitFor([&] {
        const auto& outcome = manager->lastTopForumsOutcome();
        auto list = home->page(selected);
        return manager->topForumsRequestCount() > channelRequests && outcome.request == manager->topForumsRequestCount() && list
            && list->latestFreshDate >= committedAt && (!home->percentActiveView || !home->percentActiveView->superview());
    });
    r.settle();
    auto list = home->page(selected);
    auto head = list ? areaHeadButton(*list) : nullptr;
    if (!answered || !list || !head || head->currentTitle() != area) {
        step.shown = "the lists did not reload for " + area;
        return Result::Failed;
    }
    r.scrollTo(*list->tableView, { 0, 0 });
    std::string first;
    if (auto row = firstNewsRow(*list))
        first = std::get<std::shared_ptr<NewsUnit>>(list->listArray[size_t(row->row)])->title;
    const bool fromServer = list->getdataFromNetwork;
    const std::string before = r.slot<RoadWalk>()->areaBefore.empty() ? "without an area" : r.slot<RoadWalk>()->areaBefore;
    step.shown = base::Text::format("the area head %s -> %s; %s: ", before.c_str(), area.c_str(),
                     list->topForumunit->typeName.c_str())
        + (fromServer ? first : "the stored rows");
    // The choice is stored at once; a later location fix of the left drawer takes its place.
    const auto& defaults = base::UserDefaults::standard();
    step.facts.texts["area before"] = before;
    step.facts.texts["area"] = area;
    step.facts.texts["first"] = fromServer ? first : std::string();
    step.facts.texts["stored city"] = defaults.string(LeftDrawerViewController::kSelectedCityKey);
    step.facts.texts["stored county"] = defaults.string(Gps::kCurrentSubLocationKey);
    step.shown += base::Text::format("; stored %s, %s", defaults.string(LeftDrawerViewController::kSelectedCityKey).c_str(),
        defaults.string(Gps::kCurrentSubLocationKey).c_str());
    return fromServer ? Result::Passed : Result::WentOn;
}

Result nightModeOn(WalkReader& r, Step& step)
{
    return nightMode(r, step, true);
}

Result nightModeOff(WalkReader& r, Step& step)
{
    return nightMode(r, step, false);
}

}

namespace {

// Whether the server is out of reach: the walk's last exchange got no answer at all.
bool serverOutOfReach(const WalkReader& r)
{
    const auto last = r.traffic().lastEnded({});
    return last && last->error != 0;
}

// A step that failed with the server out of reach went on: the next step starts from wherever
// the app stands.
WalkPart::Act goesOnOutOfReach(WalkPart::Act act)
{
    return [act = std::move(act)](WalkReader& r, Step& step) {
        const Result result = act(r, step);
        return result == Result::Failed && serverOutOfReach(r) ? Result::WentOn : result;
    };
}

}

const WalkPart& mainPart()
{
    static const WalkPart part = [] {
        WalkPart road {
            .name = "main",
            .description = "the reader's road: a swipe to the second channel, its first row opened, the article's pictures, a favourite after a login, "
                           "a comment posted, back by drag, another city chosen, the drawers' screens, a search and a web page, night mode; "
                           "then a topic voted in, a comment liked and an enrolment sent, the printed paper, a question asked and the reader's own, "
                           "a favourite from the settings, the inbox, the nickname changed and the logout",
            .steps = {
                { "second channel", nextChannel },
                { "list article", listArticle },
                { "article pictures", articlePictures },
                { "favourite", roadFavourite },
                { "login", roadLogin },
                { "comment page", roadCommentPage },
                { "comment posted", roadCommentPosted },
                { "back by drag", backByDrag },
                { "local channel", localChannel },
                { "area picker", areaPicker },
                { "city changed", cityChanged },
                { "left drawer", leftDrawerMenu },
                { "font slider", fontSlider },
                { "about page", aboutPage },
                { "news search", drawerSearch },
                { "search result", searchResult },
                { "linked web page", linkedWebPage },
                { "right drawer", rightDrawerMenu },
                { "night mode on", nightModeOn },
                { "night mode off", nightModeOff },
                { "back home", backHome },
            },
            .afterLaunch = addLaunchScreenSteps,
        };
        const size_t rest = road.steps.size();
        addRoadSteps(topicSteps(), road.steps);
        addRoadSteps(paperSteps(), road.steps);
        addRoadSteps(composerSteps(), road.steps);
        road.steps.push_back({ "my questions", roadMyQuestions });
        addRoadSteps(favouritesSteps(), road.steps);
        addRoadSteps(inboxSteps(), road.steps);
        addRoadSteps(settingsSteps(), road.steps);
        // With the server out of reach these steps show what the app shows offline (its stored
        // copies, its failure views, the login screen that cannot log in), and the road goes on.
        for (size_t i = rest; i < road.steps.size(); ++i)
            road.steps[i].act = goesOnOutOfReach(std::move(road.steps[i].act));
        return road;
    }();
    return part;
}

}
