// The walk's steps through a news list: the first subscribed channel's list pushed on the home
// stack, drawn from its stored first page when an earlier run left one and then from the server,
// and paged on to page 2.

#include "app/Walk.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/BupViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <algorithm>

// The list the walk drives: it counts the replies it handled, stored or from the server.
class Walk::WalkedList : public HomeTableViewController {
public:
    int networkReplies = 0;
    int failures = 0;
    void getdataDidFinished(const std::shared_ptr<HttpBase>& request) override
    {
        HomeTableViewController::getdataDidFinished(request);
        if (getdataFromNetwork)
            ++networkReplies;
    }
    void getdataDidFailed(const std::shared_ptr<HttpBase>& request) override
    {
        HomeTableViewController::getdataDidFailed(request);
        ++failures;
    }
};

Walk::Result Walk::newsList(Step& step)
{
    const auto& tabs = m_app->tabController;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        tabs && !tabs->viewControllers().empty() ? tabs->viewControllers().front() : nullptr);
    auto channels = BupViewController::readSubscribe(0);
    if (!navigation || channels.empty()) {
        step.shown = navigation ? "no subscribed channel" : "no home stack";
        return Result::Failed;
    }
    auto list = std::make_shared<WalkedList>();
    list->topForumunit = channels.front();
    m_walkedList = list;
    navigation->pushViewController(list, false);
    // Loading the view draws the stored page, if any, before the first request has an answer.
    list->view();
    const size_t stored = list->listArray.size();
    const bool answered = waitFor([&] { return list->networkReplies + list->failures > 0; });
    const std::string channel = list->topForumunit->typeName;
    if (!answered || list->networkReplies == 0) {
        step.shown = channel + ": " + (answered ? "the server failed" : "no answer");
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

Walk::Result Walk::newsListPage2(Step& step)
{
    auto list = m_walkedList;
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
    const bool answered = waitFor([&] { return list->networkReplies + list->failures > replies; });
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
