// The walk's steps through a news list: the first subscribed channel's list pushed on the home
// stack, drawn from its stored first page when an earlier run left one and then from the server,
// and paged on to page 2.

#include "app/WalkParts.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/BupViewController.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

// How far past its end a finger pulls a list: beyond the footer's 20 points.
constexpr double kPullPastEnd = 80;

// One finger up from near the bottom of what the table shows, `kPullPastEnd` points further than
// the content goes, held still and lifted.
void pullPastEnd(WalkReader& r, ui::TableView& table)
{
    const ui::Rect shown = table.convertRectTo(table.bounds(), nullptr).intersection(r.app()->window()->bounds());
    const ui::Point from { shown.midX(), shown.maxY() - 40 };
    r.slide(from, { from.x, from.y - kPullPastEnd }, 12);
}

}

bool backTo(WalkReader& r, const std::shared_ptr<ui::ViewController>& screen)
{
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(r.homeNavigation());
    if (!navigation || !r.app()->window())
        return false;
    const ui::Rect window = r.app()->window()->bounds();
    while (navigation->viewControllers().size() > 1 && navigation->topViewController() != screen) {
        const auto top = navigation->topViewController();
        // The screen slides out, leaves the stack, and the stack stands in place again.
        const auto gone = [&] { return navigation->topViewController() != top && navigation->view()->frame().minX() == 0; };
        // A drag that did not take the screen away ends with the stack back in place.
        const auto atRest = [&] { return gone() || (!navigation->isMoving && navigation->view()->frame().minX() == 0); };
        r.slide({ window.minX() + 30, window.midY() }, { window.maxX() - 20, window.midY() }, 10);
        if (r.waitFor(atRest) && gone())
            continue;
        auto back = backControl(*top);
        if (!back || !r.reaches(*back))
            return false;
        r.tap(*back);
        if (!r.waitFor(gone))
            return false;
    }
    return !screen || navigation->topViewController() == screen;
}

bool scrollRowToTop(WalkReader& r, HomeTableViewController& list, const ui::IndexPath& row)
{
    auto& table = *list.tableView;
    const double head = table.style() == ui::TableViewStyle::Plain ? list.tableView_heightForHeaderInSection(table, row.section) : 0;
    return r.scrollTo(table, { 0, table.rectForRowAtIndexPath(row).minY() - table.contentInset().top - head });
}

std::shared_ptr<WalkedList> pushChannelList(WalkReader& r, std::shared_ptr<NewsCatogoryEntity> channel)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !channel)
        return nullptr;
    auto list = std::make_shared<WalkedList>();
    list->topForumunit = std::move(channel);
    // Pushed as the walk's own screen: the app opens a channel's list on a screen of its own only
    // from a "list" row or an address, which name no channel style, and the walk's list counts the
    // replies it handles.
    navigation->pushViewController(list, false);
    // Loading the view draws the stored page, if any, and sends the first request.
    list->view();
    return list;
}

bool waitForFirstAnswer(WalkReader& r, WalkedList& list)
{
    return r.waitFor([&list] { return list.networkReplies + list.failures > 0; }) && list.networkReplies > 0;
}

Result newsList(WalkReader& r, Step& step)
{
    // The home's own list of the first channel stores its first page; the list pushed here draws
    // that page at once, then asks the server.
    waitForHomeFirstList(r);
    auto channels = BupViewController::readSubscribe(0);
    auto list = channels.empty() ? nullptr : pushChannelList(r, channels.front());
    if (!list) {
        step.shown = channels.empty() ? "no subscribed channel" : "no home stack";
        return Result::Failed;
    }
    r.slot<WalkedList>() = list;
    const size_t stored = list->listArray.size();
    const std::string channel = list->topForumunit->typeName;
    if (!waitForFirstAnswer(r, *list)) {
        step.shown = channel + ": " + (list->failures > 0 ? "the server failed" : "no answer");
        if (stored > 0) {
            step.shown += base::Text::format("; %zu stored rows shown", stored);
            return Result::WentOn;
        }
        return Result::Failed;
    }
    step.facts.texts["channel"] = channel;
    step.facts.counts["stored rows"] = int64_t(stored);
    step.facts.counts["rows"] = int64_t(list->listArray.size());
    step.shown = stored > 0
        ? base::Text::format("%s: %zu stored rows, then %zu from the server", channel.c_str(), stored, list->listArray.size())
        : base::Text::format("%s: %zu rows from the server", channel.c_str(), list->listArray.size());
    return Result::Passed;
}

Result newsListPage2(WalkReader& r, Step& step)
{
    auto list = r.slot<WalkedList>();
    if (!list) {
        step.shown = "no list";
        return Result::Failed;
    }
    if (!list->refreshFooterView) {
        step.shown = base::Text::format("one page of %zu rows, no footer", list->listArray.size());
        return Result::Passed;
    }
    const size_t before = list->listArray.size();
    const int replies = list->networkReplies + list->failures;
    // The reader scrolls to the end of the list and pulls on past it: let go there, the footer
    // asks for the next page.
    auto& table = *list->tableView;
    if (!r.scrollTo(table, { 0, table.maximumContentOffset().y })) {
        step.shown = "the list did not scroll to its end";
        return Result::Failed;
    }
    pullPastEnd(r, table);
    // The footer holds the content up for a moment, then asks.
    if (!r.waitFor([&] { return list->page == 2; })) {
        step.shown = "the pull past the end asked for no page 2";
        return Result::Failed;
    }
    const bool answered = r.waitFor([&] { return list->networkReplies + list->failures > replies; });
    if (!answered || list->failures > 0) {
        step.shown = answered ? "page 2 failed" : "no answer for page 2";
        return Result::Failed;
    }
    // The table stays where the finger left it: the seam between the pages.
    r.waitFor([&table] { return !table.isDragging() && !table.isDecelerating(); });
    step.facts.counts["page"] = list->page;
    step.facts.counts["rows before"] = int64_t(before);
    step.facts.counts["rows"] = int64_t(list->listArray.size());
    step.facts.flags["more to come"] = list->refreshFooterView != nullptr;
    step.shown = base::Text::format("page %d: %zu rows after %zu%s", list->page, list->listArray.size(), before,
        list->refreshFooterView ? ", more to come" : "");
    return Result::Passed;
}

const WalkPart& listPart()
{
    static const WalkPart part {
        .name = "list",
        .description = "the first channel's news list and its page 2",
        .steps = {
            { "news list", newsList },
            { "news list page 2", newsListPage2 },
        },
    };
    return part;
}
}
