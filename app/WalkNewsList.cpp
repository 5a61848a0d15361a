// The walk's steps through a news list: the first subscribed channel's list pushed on the home
// stack, drawn from its stored first page when an earlier run left one and then from the server,
// and paged on to page 2.

#include "app/WalkParts.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/BupViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace walkpart {

std::shared_ptr<WalkedList> pushChannelList(WalkReader& r, std::shared_ptr<NewsCatogoryEntity> channel)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !channel)
        return nullptr;
    auto list = std::make_shared<WalkedList>();
    list->topForumunit = std::move(channel);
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
    // As the footer's trigger does.
    list->freshPos = 1;
    list->reloading = true;
    list->getMoreData();
    const bool answered = r.waitFor([&] { return list->networkReplies + list->failures > replies; });
    if (!answered || list->failures > 0) {
        step.shown = answered ? "page 2 failed" : "no answer for page 2";
        return Result::Failed;
    }
    // Show the seam between the pages.
    auto& table = *list->tableView;
    double bottom = std::max(0.0, table.contentSize().height - table.frame().height());
    table.setContentOffset({ 0, bottom });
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
