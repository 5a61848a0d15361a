// The walk's steps on the home screen: the first channel's list in the pager (from the stored
// copy on a later run), a swipe to the next channel, the subscription editor opened from the
// channel bar's add button, a channel moved there, and the home rebuilt on the way back.

#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/BupViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/SubscriptionGrid.h"
#include "Views/PercentActivityView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

using walkviews::homeOf;
using walkviews::kSlide;

// Real seconds a finger stays still for a long press: a little more than the recogniser's 0.5 s.
constexpr double kLongPress = 0.6;

// A finger pressed on `from` until a long press begins, dragged to `to` and lifted.
void pressAndDrag(WalkReader& r, ui::Point from, ui::Point to)
{
    constexpr int frames = 12;
    // The times are the gesture itself: a finger held still this long is a long press, and the
    // drag moves a frame of real time apart.
    const auto nextFrame = [&r] { r.waitSeconds(1.0 / 60); };
    ui::TouchDispatcher finger(r.app()->window());
    finger.touchesBegan({ { 1, from } });
    r.waitSeconds(kLongPress);
    for (int i = 1; i <= frames; ++i) {
        nextFrame();
        finger.touchesMoved({ { 1, { from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames } } });
    }
    nextFrame();
    finger.touchesEnded({ { 1, to } });
}

std::string channelNames(const HomeViewController& home)
{
    std::string names;
    for (const auto& channel : home.subscribeArray())
        names += (names.empty() ? "" : " ") + channel->typeName;
    return names;
}

}

bool waitForPage(WalkReader& r, HomeViewController& home, size_t p)
{
    return r.waitFor([&home, p] {
        auto list = home.page(p);
        return list && (!list->listArray.empty() || list->waitviewrequestfail);
    });
}

void waitForHomeFirstList(WalkReader& r)
{
    auto home = homeOf(r.homeNavigation());
    if (home && r.waitFor([&home] { return bool(home->page(0)); }))
        waitForPage(r, *home, 0);
}

Result homeScreen(WalkReader& r, Step& step)
{
    auto home = homeOf(r.homeNavigation());
    if (!home) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    // The first page's list is made when the home first appears and draws its stored page at
    // once; without one it waits for the server.
    if (!r.waitFor([&home] { return bool(home->page(0)); })) {
        step.shown = "no channel page";
        return Result::Failed;
    }
    auto list = home->page(0);
    // A list that drew a stored page shows the home's progress strip while it asks the server;
    // one without waits behind the loading view.
    const bool stored = !list->listArray.empty() && home->percentActiveView;
    if (!waitForPage(r, *home, 0) || list->listArray.empty()) {
        step.shown = list->topForumunit->typeName + ": no rows";
        return Result::Failed;
    }
    r.marks.firstListAt = base::RunLoop::main().now() - r.pictureSeconds() - r.marks.launchAdSeconds - r.marks.guideSeconds;
    r.marks.firstListStored = stored;
    // A new start-up notice pops up over the home once: the reader closes it.
    std::string notice;
    if (home->noticePending || home->noticeView) {
        r.closeHomeNotice();
        notice = "; the notice closed";
    }
    step.facts.counts["channels"] = int64_t(home->subscribeArray().size());
    step.facts.texts["channel"] = list->topForumunit->typeName;
    step.facts.counts["rows"] = int64_t(list->listArray.size());
    step.facts.flags["from the stored copy"] = stored;
    step.facts.flags["notice closed"] = !notice.empty();
    step.shown = base::Text::format("%zu channels; %s: %zu rows%s%s", home->subscribeArray().size(),
        list->topForumunit->typeName.c_str(), list->listArray.size(), stored ? " from the stored copy" : "", notice.c_str());
    return Result::Passed;
}

Result nextChannel(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home || navigation->topViewController() != home || home->subscribeArray().size() < 2) {
        step.shown = home && navigation->topViewController() != home ? "not on the home" : "fewer than two channels";
        return Result::Failed;
    }
    // The reader swipes the pager on to the next channel's page.
    auto& pager = *home->contentScrollView;
    if (home->topscrview->selectedIndex != 0) {
        step.shown = base::Text::format("the pager is at tab %d already", home->topscrview->selectedIndex);
        return Result::Failed;
    }
    if (!r.scrollTo(pager, { pager.frame().width(), 0 })) {
        step.shown = base::Text::format("the swipe left the pager at tab %d", home->topscrview->selectedIndex);
        return Result::Failed;
    }
    r.settle();
    auto list = home->page(1);
    if (!list || !waitForPage(r, *home, 1)) {
        step.shown = "page 1 not shown";
        return Result::Failed;
    }
    step.facts.counts["tab"] = home->topscrview->selectedIndex;
    step.facts.texts["channel"] = list->topForumunit->typeName;
    step.facts.counts["rows"] = int64_t(list->listArray.size());
    step.shown = base::Text::format("tab %d %s: %zu rows", home->topscrview->selectedIndex,
        list->topForumunit->typeName.c_str(), list->listArray.size());
    return home->topscrview->selectedIndex == 1 ? Result::Passed : Result::Failed;
}

Result channelEditor(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home || !home->topscrview->addBtn) {
        step.shown = "no add button";
        return Result::Failed;
    }
    // The add button at the channel bar's right end.
    r.tap(*home->topscrview->addBtn);
    r.waitForTop<BupViewController>(navigation, "the channel editor on top");
    auto editor = std::dynamic_pointer_cast<BupViewController>(navigation->topViewController());
    if (!editor) {
        step.shown = "no editor";
        return Result::Failed;
    }
    step.facts.counts["subscribed"] = int64_t(editor->grid().subscribed().size());
    step.facts.counts["others"] = int64_t(editor->grid().others().size());
    step.shown = base::Text::format("%zu subscribed, %zu others", editor->grid().subscribed().size(),
        editor->grid().others().size());
    return Result::Passed;
}

Result channelMoved(WalkReader& r, Step& step)
{
    auto editor = std::dynamic_pointer_cast<BupViewController>(r.homeNavigation()->topViewController());
    if (!editor || editor->grid().subscribed().size() < 3) {
        step.shown = "no editor with three channels";
        return Result::Failed;
    }
    // The reader presses the third tile until it lifts, drags it onto the second slot and lets
    // go: the tiles make room, and the tile settles there.
    const std::string moved = editor->grid().subscribed()[2]->typeName;
    const auto& tile = *editor->gridItems[2];
    const ui::Point slot = SubscriptionGrid::slot(1);
    const ui::Point onSlot = editor->contentView->convertPointTo(
        { slot.x + SubscriptionGrid::kTileWidth / 2, slot.y + SubscriptionGrid::kTileHeight / 2 }, nullptr);
    pressAndDrag(r, tile.convertPointTo(tile.bounds().center(), nullptr), onSlot);
    r.waitFor("the moved channel stored", [&moved] {
        const auto stored = BupViewController::readSubscribe(0);
        return stored.size() > 1 && stored[1]->typeName == moved;
    });
    r.settle();
    const auto stored = BupViewController::readSubscribe(0);
    const bool saved = stored.size() > 1 && stored[1]->typeName == moved;
    step.facts.texts["moved"] = moved;
    step.shown = moved + (saved ? " moved to the second place and stored" : " not stored");
    return saved ? Result::Passed : Result::Failed;
}

Result homeRebuilt(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    // The back arrow of the editor's title bar.
    auto editor = std::dynamic_pointer_cast<BupViewController>(navigation->topViewController());
    if (editor && editor->leftItemButton)
        r.tap(*editor->leftItemButton);
    r.waitFor("the home on top", [&navigation] { return navigation->topViewController() == homeOf(navigation); });
    r.settle();
    auto home = homeOf(navigation);
    if (!home || navigation->topViewController() != home) {
        step.shown = "the editor did not close";
        return Result::Failed;
    }
    const size_t shown = size_t(home->topscrview->selectedIndex);
    if (!waitForPage(r, *home, shown)) {
        step.shown = "no list on the selected page";
        return Result::Failed;
    }
    step.shown = channelNames(*home);
    step.facts.texts["channels"] = step.shown;
    return Result::Passed;
}

const WalkPart& startPart()
{
    static const WalkPart part {
        .name = "start",
        .description = "the launch walk, into the app, and the home screen with its first channel's list",
        .steps = { { "home", homeScreen } },
    };
    return part;
}

const WalkPart& channelsPart()
{
    static const WalkPart part {
        .name = "channels",
        .description = "a swipe to the next channel, the subscription editor, a channel moved there and the home rebuilt",
        .steps = {
            { "next channel", nextChannel },
            { "channel editor", channelEditor },
            { "channel moved", channelMoved },
            { "home rebuilt", homeRebuilt },
        },
    };
    return part;
}
}
