// The "favourites" and "inbox" walks: a web page and an article kept, the favourites list opened,
// a favourite opened, swiped away and the rest cleared; the inbox opened, a topic and an article
// message read, one swiped away and the screen left by the drag-back.

#include "app/WalkParts.h"
#include "app/WalkTraffic.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Account/CollectViewController.h"
#include "Community/MyMessageViewController.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/LevelActionSheet.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WebPageRules.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/SwipeDeleteController.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace walkpart {

namespace {

using walkviews::findView;
using walkviews::topAs;

// Back on the screen under the top one, when it is a `Screen`, by a reader's way back; null when
// it is not there or the top screen stayed.
template<typename Screen>
std::shared_ptr<Screen> backToScreenBeneath(WalkReader& r)
{
    // The screen beneath is found by position on the navigation stack: with three screens, index 1
    // is the one under the top. The steps that call this therefore depend on the previous step
    // having left its screen open directly above the wanted one.
    auto navigation = r.homeNavigation();
    // The conditional yields a temporary vector, which the reference keeps alive to the end of the
    // function, so the going back below does not alter what is read here.
    const auto& stack = navigation ? navigation->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>> {};
    // The size test comes first because the subtraction is unsigned: with fewer than two screens,
    // size() - 2 would wrap to a huge index.
    auto beneath = stack.size() > 1 ? std::dynamic_pointer_cast<Screen>(stack[stack.size() - 2]) : nullptr;
    // When the screen beneath is of another type, no way back is tried and the stack stays as it
    // is.
    return beneath && backTo(r, beneath) ? beneath : nullptr;
}

// A finger slides leftward across the row, as a reader uncovers its delete button.
void slideRowLeft(WalkReader& r, ui::TableView& table, const ui::IndexPath& row)
{
    // A table outside a window has nowhere to be touched, so the slide is dropped without a word;
    // callers notice because the swipe controller then reports no open row.
    auto window = table.window();
    if (!window)
        return;
    // The row's rectangle is in the table's own coordinates, while the finger moves in the
    // window's, so it is converted before any point is taken from it.
    const ui::Rect place = table.convertRectTo(table.rectForRowAtIndexPath(row), window.get());
    // The finger travels 120 points along the middle of the row: for a row whose right edge is at
    // 320, from x 280 to x 160.
    r.slide({ place.maxX() - 40, place.midY() }, { place.maxX() - 160, place.midY() });
    r.settle();
}

// The favourite item of the web page's action sheet.
std::shared_ptr<ui::Button> favouriteItem(const LevelActionSheet& sheet)
{
    // The button is found through the sheet's rules and not by its title: the first index below 32
    // whose action is Favourite gives the tag, kItemTagBase plus that index. If index 5 were the
    // match, the button tagged kItemTagBase + 5 would be sought.
    for (int index = 0; index < 32; ++index) {
        if (WebPageRules::sheetItem(index).action != WebPageRules::SheetAction::Favourite)
            continue;
        return findView<ui::Button>(sheet.toolsView, [index](const ui::Button& b) { return b.tag() == LevelActionSheet::kItemTagBase + index; });
    }
    // Null also covers rules without a favourite action, so callers must test the result before
    // tapping.
    return nullptr;
}

// Opens the article, then a web page from it, then that page's action sheet, and taps the
// favourite item. The web page is left on top of the article, which is where keepArticle expects
// to start.
Result keepWebPage(WalkReader& r, Step& step)
{
    // The article's first opening shows the font-size guide over it: the reader taps it away.
    if (openArticle(r, step, "1001", false) != Result::Passed)
        return Result::Failed;
    r.tapAwayPinGuide();
    // The order matters, as the sheet belongs to the web page; the short circuit stops at the
    // first failure and leaves the step as that helper filled it.
    if (webPage(r, step) != Result::Passed || webActionSheet(r, step) != Result::Passed)
        return Result::Failed;
    // A top screen of another type, a page without a sheet and a sheet without the item all end in
    // the same failure below.
    auto page = topAs<CustomWebViewController>(r.homeNavigation());
    auto item = page && page->actionSheet ? favouriteItem(*page->actionSheet) : nullptr;
    if (!item) {
        step.shown = "the sheet has no favourite item";
        return Result::Failed;
    }
    // The state before the tap is the yardstick, so a change in either direction passes: false to
    // true is reported as kept, true to false as taken off.
    const bool before = page->isCollect;
    r.tap(*item);
    // The result of the wait is not used; the return statement reads the state again after
    // settling, so a timeout shows up there as an unchanged flag.
    r.waitFor("the web page's favourite to change", [&] { return page->isCollect != before; });
    r.settle();
    step.shown = base::Text::format("the web page %s: %zu favourites", page->isCollect ? "kept" : "taken off", MyCollectUnit::getAllCollect().size());
    return page->isCollect != before ? Result::Passed : Result::Failed;
}

// Goes back from the web page to the article and taps its collect button, logging in on the way if
// the reader was not. Success is judged by the stored favourites growing, not by the button's
// look.
Result keepArticle(WalkReader& r, Step& step)
{
    auto article = backToScreenBeneath<NewsDetailViewController>(r);
    if (!article) {
        step.shown = "not back on the article";
        return Result::Failed;
    }
    auto bar = article->noteToolBar();
    if (!bar) {
        step.shown = "the article has no tool bar";
        return Result::Failed;
    }
    // Both values must be read before the tap, since the tap and the login that may follow change
    // them.
    const size_t before = MyCollectUnit::getAllCollect().size();
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    r.tap(*bar->collectButton);
    if (!logInWhenAsked(r, step, wasLoggedIn, "to keep the article"))
        return Result::Failed;
    // After a login made on the way, the button is tapped again only if the article is still not
    // marked as collected; a reader who was logged in from the start gets just the one tap.
    if (!wasLoggedIn && !article->iscollect)
        r.tap(*bar->collectButton);
    // Any growth counts, for example from 1 favourite to 2; the number is read again afterwards
    // because the wait may have run out.
    r.waitFor([before] { return MyCollectUnit::getAllCollect().size() > before; });
    const size_t after = MyCollectUnit::getAllCollect().size();
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.shown = base::Text::format("%sthe article kept: %zu favourites", wasLoggedIn ? "" : "logged in, ", after);
    return after > before ? Result::Passed : Result::Failed;
}

// Each step asks the navigation for the list anew instead of holding it between steps; null means
// another screen is on top.
std::shared_ptr<CollectViewController> favouritesOnTop(WalkReader& r)
{
    return topAs<CollectViewController>(r.homeNavigation());
}

// Returns to the home screen first, so the list is pushed straight onto it and the screens left by
// the keeping steps are gone.
Result openFavourites(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !backTo(r, nullptr)) {
        step.shown = "not back on the home screen";
        return Result::Failed;
    }
    // Pushed as the settings' "收藏" row will push it.
    navigation->pushViewController(std::make_shared<CollectViewController>(), true);
    r.settleAfterPush();
    auto list = favouritesOnTop(r);
    if (!list) {
        step.shown = "no favourites list";
        return Result::Failed;
    }
    step.facts.counts["favourites"] = int64_t(list->collectArray.size());
    step.shown = base::Text::format("%zu favourites: %s", list->collectArray.size(),
        list->collectArray.empty() ? "" : list->collectArray.front()->title.c_str());
    // At least two are needed by the later steps: deleteFavourite takes one, and clearFavourites
    // must still have something to clear. The facts are filled in before this test, so a failed
    // step still tells how many there were.
    return list->collectArray.size() >= 2 ? Result::Passed : Result::Failed;
}

// Opens the last favourite of the list and reports which kind of screen came up. That screen stays
// on top for backToFavourites to leave.
Result openFavourite(WalkReader& r, Step& step)
{
    auto list = favouritesOnTop(r);
    if (!list || list->collectArray.empty()) {
        step.shown = "no favourites list";
        return Result::Failed;
    }
    const auto kept = list->collectArray.back();
    // Rows count from zero, so with three favourites the last is row 2; the emptiness test above
    // keeps this from becoming -1.
    const ui::IndexPath last { 0, int(list->collectArray.size()) - 1 };
    auto navigation = r.homeNavigation();
    // The wait accepts any new top screen, not just the two expected kinds, so an unexpected one
    // is still named in the report as "other" instead of passing for a tap that opened nothing.
    if (!r.tapRow(*list->contentTableView, last) || !r.waitFor([navigation, list] { return navigation->topViewController() != list; })) {
        step.shown = "the tap opened nothing";
        return Result::Failed;
    }
    r.settleAfterPush();
    auto opened = navigation->topViewController();
    const bool article = bool(std::dynamic_pointer_cast<NewsDetailViewController>(opened));
    const bool page = bool(std::dynamic_pointer_cast<CustomWebViewController>(opened));
    // An article gets time to receive its unit before the step ends, but the outcome of this wait
    // does not affect the result, which rests on the screen's type alone.
    if (auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(opened))
        r.waitFor([screen] { return bool(screen->ndUnit()); });
    step.facts.texts["favourite"] = kept->title;
    step.facts.texts["opened as"] = article ? "article" : page ? "web page" : "other";
    step.shown = base::Text::format("\"%s\" opened as %s", kept->title.c_str(), article ? "an article" : page ? "a web page" : "another screen");
    return article || page ? Result::Passed : Result::Failed;
}

// Leaves the opened favourite and swipes the first row open. The row stays open on purpose:
// deleteFavourite taps the button this uncovers.
Result backToFavourites(WalkReader& r, Step& step)
{
    auto list = backToScreenBeneath<CollectViewController>(r);
    if (!list) {
        step.shown = "not back on the favourites";
        return Result::Failed;
    }
    slideRowLeft(r, *list->contentTableView, { 0, 0 });
    // The open row must be exactly the first; no open row and a different one both fail.
    const bool open = list->swipe->editingIndexPath() == ui::IndexPath { 0, 0 };
    step.shown = open ? "back on the favourites, the first row swiped open" : "the swipe opened no row";
    return open ? Result::Passed : Result::Failed;
}

// Continues from the row that backToFavourites left open, and fails without tapping if none is.
Result deleteFavourite(WalkReader& r, Step& step)
{
    auto list = favouritesOnTop(r);
    if (!list || !list->swipe->editingIndexPath()) {
        step.shown = "no row open";
        return Result::Failed;
    }
    const size_t before = MyCollectUnit::getAllCollect().size();
    r.tap(*list->swipe->deleteButton());
    // Exactly one must go, for example from 3 to 2. Adding one to the new size, instead of
    // subtracting from the old, keeps the unsigned arithmetic from wrapping at zero.
    r.waitFor("the favourite deleted", [before] { return MyCollectUnit::getAllCollect().size() + 1 == before; });
    r.settle();
    const size_t after = MyCollectUnit::getAllCollect().size();
    step.shown = base::Text::format("%zu favourites left of %zu", after, before);
    return after + 1 == before ? Result::Passed : Result::Failed;
}

// Taps the title bar's right button, confirms, and expects both an empty store and the list's
// empty-state view.
Result clearFavourites(WalkReader& r, Step& step)
{
    auto list = favouritesOnTop(r);
    if (!list) {
        step.shown = "no favourites list";
        return Result::Failed;
    }
    r.tap(*list->rightItemButton);
    auto window = list->view()->window();
    // The search starts from the window rather than the list's view, so a confirmation laid over
    // the whole screen is found too. The button is recognised by its exact title, so a changed
    // wording fails here as "no confirmation".
    auto confirm = findView<ui::Button>(window, [](const ui::Button& b) { return b.title() == "确定"; });
    if (!confirm) {
        step.shown = "no confirmation";
        return Result::Failed;
    }
    r.tap(*confirm);
    // The store alone is not enough: the screen must also have reacted by showing its empty view,
    // whose label is quoted in the report.
    r.waitFor("the favourites cleared", [&list] { return MyCollectUnit::getAllCollect().empty() && !list->exview->isHidden(); });
    r.settle();
    const bool empty = MyCollectUnit::getAllCollect().empty() && !list->exview->isHidden();
    step.shown = empty ? "cleared: " + list->exview->errLabel()->text() : "the favourites stayed";
    return empty ? Result::Passed : Result::Failed;
}

std::shared_ptr<MyMessageViewController> inboxOnTop(WalkReader& r)
{
    return topAs<MyMessageViewController>(r.homeNavigation());
}

// The first row of the inbox whose message is of `kind`; -1 when none is.
int rowOfKind(const MyMessageViewController& inbox, const std::string& kind)
{
    for (size_t i = 0; i < inbox.messageArray.size(); ++i) {
        if (inbox.messageArray[i]->mtype == kind)
            return int(i);
    }
    // The signed result leaves room for -1; callers must test it before using it as an index.
    return -1;
}

// Builds the inbox from the storyboard, pushes it over the home screen and waits for its message
// request to end, so the rows counted are those after the fetch.
Result openInbox(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !backTo(r, nullptr)) {
        step.shown = "not back on the home screen";
        return Result::Failed;
    }
    auto scene = ui::ScreenRegistry::shared().instantiateViewController(MainStoryboard::name, MyMessageViewController::kSceneId);
    if (!scene.object) {
        step.shown = "no inbox scene";
        return Result::Failed;
    }
    // Marked before the push, because the request may start and end while the screen is still
    // sliding in; a later mark could miss it and the wait would run out.
    const size_t mark = r.traffic().ended();
    navigation->pushViewController(scene.object, true);
    r.settleAfterPush();
    auto inbox = inboxOnTop(r);
    std::optional<WalkTraffic::Ended> fetched;
    // The single equals sign is intended: each poll stores the finished request in `fetched` and
    // tests whether there is one, so the value can be used after the wait.
    if (!inbox || !r.waitFor([&] { return bool(fetched = r.traffic().endedSince(mark, { "news.php", "m=push" })); })) {
        step.shown = "the inbox did not fetch";
        return Result::Failed;
    }
    // An ended request may also have ended in an error, which is reported separately from one that
    // did not end in time.
    if (fetched->failed()) {
        step.facts.texts["error"] = fetched->describe();
        step.shown = "the inbox's fetch failed: " + fetched->describe();
        return Result::Failed;
    }
    r.settle();
    step.facts.counts["messages"] = int64_t(inbox->messageArray.size());
    step.facts.counts["unread"] = MyMessageUnit::getNotReadMessageNum();
    step.shown = base::Text::format("%zu messages, %d unread", inbox->messageArray.size(), MyMessageUnit::getNotReadMessageNum());
    // Rows come from the screen and the unread number from the store; only the rows decide, and
    // fewer than four fail the step.
    return inbox->messageArray.size() >= 4 ? Result::Passed : Result::Failed;
}

// Opens the inbox row of `kind` by a tap, checks the screen it opened and comes back.
template<typename Screen>
Result openMessage(WalkReader& r, Step& step, const std::string& kind, const char* what)
{
    auto inbox = inboxOnTop(r);
    // A missing inbox and a missing message of this kind both become -1 and share one failure.
    const int row = inbox ? rowOfKind(*inbox, kind) : -1;
    if (row < 0) {
        step.shown = "no " + kind + " message";
        return Result::Failed;
    }
    // Taken before the tap, since the inbox's array may be refilled and the row number then point
    // to another message.
    auto message = inbox->messageArray[size_t(row)];
    auto navigation = r.homeNavigation();
    if (!r.tapRow(*inbox->tableview, { 0, row }) || !r.waitFor([navigation] { return bool(topAs<Screen>(navigation)); })) {
        step.shown = "the tap opened no " + std::string(what);
        return Result::Failed;
    }
    r.settleAfterPush();
    r.settle();
    // Read in the store (the inbox reads its rows again whenever it shows).
    const auto stored = MyMessageUnit::getAllMessage();
    // A stored message counts as the tapped one only when both its id and its content agree, and
    // it must be marked read as well.
    const bool read = std::any_of(stored.begin(), stored.end(), [&](const auto& kept) {
        return kept->strId == message->strId && kept->content == message->content && kept->isRead;
    });
    step.facts.texts["message"] = message->content;
    step.facts.texts["opened"] = what;
    step.facts.flags["read"] = read;
    step.shown = base::Text::format("\"%s\" opened the %s, read %s", message->content.c_str(), what, read ? "yes" : "no");
    // The opened screen is still on top when this returns; the step that follows goes back to the
    // inbox itself.
    return read ? Result::Passed : Result::Failed;
}

// Needs the inbox already on top, as openInbox leaves it, so unlike the article step it has no way
// back to make first.
Result openTopicMessage(WalkReader& r, Step& step) { return openMessage<SpecialViewController>(r, step, "zt", "topic"); }

// The topic screen from the step before lies over the inbox and must be left first, as openMessage
// looks for the inbox on top.
Result openArticleMessage(WalkReader& r, Step& step)
{
    auto inbox = backToScreenBeneath<MyMessageViewController>(r);
    if (!inbox) {
        step.shown = "not back on the inbox";
        return Result::Failed;
    }
    return openMessage<NewsDetailViewController>(r, step, "news", "article");
}

// Leaves the article, swipes the inbox's first row open and taps its delete button. Whichever
// message stands first goes, be it one of those just read or not.
Result deleteMessage(WalkReader& r, Step& step)
{
    auto inbox = backToScreenBeneath<MyMessageViewController>(r);
    if (!inbox) {
        step.shown = "not back on the inbox";
        return Result::Failed;
    }
    const size_t before = inbox->messageArray.size();
    slideRowLeft(r, *inbox->tableview, { 0, 0 });
    if (!inbox->swipe->editingIndexPath()) {
        step.shown = "the swipe opened no row";
        return Result::Failed;
    }
    r.tap(*inbox->swipe->deleteButton());
    // Judged by the rows the screen holds, which must shrink by exactly one, for example from 4 to
    // 3.
    r.waitFor("the message deleted", [&] { return inbox->messageArray.size() + 1 == before; });
    r.settle();
    step.shown = base::Text::format("%zu messages left of %zu", inbox->messageArray.size(), before);
    return inbox->messageArray.size() + 1 == before ? Result::Passed : Result::Failed;
}

// Drags the inbox away and then checks the unread number, which must be zero once the screen has
// gone, whatever it was before.
Result leaveInbox(WalkReader& r, Step& step)
{
    auto inbox = inboxOnTop(r);
    if (!inbox) {
        step.shown = "the inbox is not on top";
        return Result::Failed;
    }
    // Read while the inbox is still on top, so the report can set it beside the number after
    // leaving: 2 before and 0 after passes, 2 and 2 fails.
    const int unread = MyMessageUnit::getNotReadMessageNum();
    // A finger drags the inbox back to the right.
    auto window = inbox->view()->window();
    // The drag starts 20 points from the left edge and ends 40 short of the right one, at
    // mid-height: in a window 320 wide, from x 20 to x 280.
    r.slide({ 20, window->bounds().midY() }, { window->bounds().maxX() - 40, window->bounds().midY() });
    auto navigation = r.homeNavigation();
    if (!r.waitFor([navigation, inbox] { return navigation->topViewController() != inbox; })) {
        step.shown = "the drag-back left the inbox on top";
        return Result::Failed;
    }
    r.settle();
    step.shown = base::Text::format("left by the drag-back: %d unread before, %d after", unread, MyMessageUnit::getNotReadMessageNum());
    return MyMessageUnit::getNotReadMessageNum() == 0 ? Result::Passed : Result::Failed;
}

}

// The order is part of the walk: the favourites are made first, then listed, and each later step
// starts from the screen or the open row its predecessor left. The list is built on the first call
// and the same one is returned from then on.
const std::vector<AreaStep>& favouritesSteps()
{
    // The road comes to the favourites from the personal settings, for a reader of any kind.
    static const std::vector<AreaStep> steps {
        { "web page kept", keepWebPage },
        { "article kept", keepArticle },
        { "favourites", openFavourites },
        { "favourites row", {}, true, openSettingsFavourites },
        { "favourite opened", openFavourite, true },
        { "favourite swiped", backToFavourites },
        { "favourite deleted", deleteFavourite },
        { "favourites cleared", clearFavourites },
    };
    return steps;
}

// The inbox must be opened first and left last; between them, the article step and the deletion
// each begin by leaving the screen opened by the step before.
const std::vector<AreaStep>& inboxSteps()
{
    static const std::vector<AreaStep> steps {
        { "inbox", openInbox, true },
        { "topic message", openTopicMessage, true },
        { "article message", openArticleMessage },
        { "message deleted", deleteMessage },
        { "inbox left by drag-back", leaveInbox },
    };
    return steps;
}

const WalkPart& favouritesPart()
{
    // Built on first use from favouritesSteps(), itself a function-local static, so neither
    // depends on the order in which globals are initialised.
    static const WalkPart part {
        .name = "favourites",
        .description = "a web page and an article kept, the favourites list: one opened, one swiped and deleted, the rest cleared",
        .steps = areaSteps(favouritesSteps()),
    };
    return part;
}

const WalkPart& inboxPart()
{
    // The returned reference stays valid for the rest of the run, so callers may keep it without
    // copying the part.
    static const WalkPart part {
        .name = "inbox",
        .description = "the message inbox: a topic and an article message opened and read, one swiped away, left by the drag-back",
        .steps = areaSteps(inboxSteps()),
    };
    return part;
}

}
