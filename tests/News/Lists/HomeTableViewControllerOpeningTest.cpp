/*
 * Checks what a channel list opens when a row is tapped or a push message is waiting, and what it
 * records on the way. The fixture puts the list at the root of a navigation stack, where it sends
 * its first request to a fake transport. A test then fills the list's fields or answers the
 * request, acts, and looks at the controller on top, the requests sent or the stored read ids.
 * Section 0 holds the head rows and section 1 the items, followed by the load-more row; push
 * messages come from the app delegate and are filed in the inbox.
 */
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/ItemlistViewController.h"

#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/ReadHandler.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// What funcstr holds depends on func: an article id for "news", an address for "web", a channel id
// for "list".
std::shared_ptr<NewsUnit> item(const std::string& func, const std::string& funcstr, const std::string& title = "条目")
{
    auto unit = std::make_shared<NewsUnit>();
    unit->func = func;
    unit->funcstr = funcstr;
    unit->title = title;
    return unit;
}

// Ids and titles count up from first, so pages with distant starts share no row: 20 rows from 1000
// end at 1019, 3 from 2000 at 2002.
std::string openingPageOf(int rows, int first)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "funcstr", std::to_string(first + i) }, { "title", "row" + std::to_string(first + i) }, { "func", "news" } });
    return nlohmann::json { { "variable", { { "list", list } } } }.dump();
}

// A channel list, the root of a navigation stack on screen, with the app's delegate in place.
class Opening : public ::testing::Test {
protected:
    // The order counts: the fake transport has to be there and the channel set before the list
    // goes on screen, because its view sends the first request as it loads.
    Opening()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        AppDelegate::setShared(app);
        // Marks the list as not the first of the run, so it doesn't open a waiting push by itself;
        // the push test calls openPushMessage() directly.
        base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeLater);
        window->makeKeyAndVisible();
        list->topForumunit = std::make_shared<NewsCatogoryEntity>();
        list->topForumunit->cid = "7";
        navigation = std::make_shared<ui::NavigationController>(list);
        window->setRootViewController(navigation);
        process.runUntilIdle();
    }

    // Taps a row of the rows set in the list's fields, as drawn after the list reloaded.
    void tap(int section, int row)
    {
        list->reloadData();
        list->tableView_didSelectRowAtIndexPath(*list->tableView, { section, row });
        process.runUntilIdle();
    }
    std::vector<int32_t> readIds() const { return ReadHandler::getInstance().readNews().value_or(std::vector<int32_t> {}); }
    std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    void backToList()
    {
        (void)navigation->popToRootViewControllerAnimated(false);
        process.runUntilIdle();
    }
    testsupport::FakeTransport& fake() { return process.transport(); }

    // Declared first and so destroyed last, after the fixture has let go of the controllers and
    // the window.
    testsupport::TestProcess process;
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<HomeTableViewController> list = std::make_shared<HomeTableViewController>();
    std::shared_ptr<ui::NavigationController> navigation;
};

}

TEST_F(Opening, AWebRowOpensThePageAndLogsTheClickWithoutARecordInTheReadList)
{
    list->listArray = { item("web", "http://example.com/p?a=1", "网页条目"), item("news", "1001") };
    // Leaves out what was sent while the list opened, so that just the requests from the tap
    // onwards are searched.
    size_t sent = fake().requests().size();
    tap(1, 0);

    auto page = std::dynamic_pointer_cast<CustomWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showUrl, "http://example.com/p?a=1");
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_TRUE(readIds().empty()) << "an address names no article";
    EXPECT_FALSE(list->hasRead(0));
    std::vector<testsupport::FakeTransport::Request> logs;
    for (size_t i = sent; i < fake().requests().size(); ++i)
        if (fake().requests()[i].url.find("ads.php") != std::string::npos)
            logs.push_back(fake().requests()[i]);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].field("title"), "网页条目");
    EXPECT_EQ(logs[0].field("func"), "web");
    EXPECT_EQ(logs[0].field("funcstr"), "http://example.com/p?a=1");

    backToList();
    tap(1, 1);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "1001");
    EXPECT_EQ(article->inputs.delegate.lock(), list);
    EXPECT_EQ(readIds(), std::vector<int32_t> { 1001 });
    EXPECT_EQ(list->selectNewsId, "1001");
    EXPECT_EQ(list->par.lock(), list) << "a list on its own becomes its own owner";
}

TEST_F(Opening, TheHeadRowsOpenTheFirstFocusItemUnreadAndANestedListIsAPlainChannelList)
{
    // Both head rows lead to item 0. If the row number picked the item, row 1 would open article 2
    // instead of channel 31.
    list->rollArray = { item("list", "31", "子频道"), item("news", "2") };
    list->listArray = { item("news", "1001") };
    for (int row : { 0, 1 }) {
        tap(0, row);
        // The channel's list on a screen of its own, under a title bar with its name and a back
        // button, the list filling the screen below the bar.
        auto nested = std::dynamic_pointer_cast<ItemlistViewController>(top());
        ASSERT_TRUE(nested && nested->contentNewsView) << row;
        EXPECT_EQ(nested->categoryEntity->cid, "31");
        EXPECT_EQ(nested->categoryEntity->style, 0);
        EXPECT_EQ(nested->titleLabel->text(), "子频道");
        ASSERT_TRUE(nested->leftItemButton);
        // Converted out of the view's own coordinates, so its edges can be held against the title
        // bar and the window height of 568.
        const ui::Rect shown = nested->contentNewsView->view()->convertRectTo(nested->contentNewsView->view()->bounds(), nullptr);
        EXPECT_EQ(shown.minY(), nested->naviTitleView->frame().maxY());
        EXPECT_EQ(shown.maxY(), 568);
        backToList();
    }
    EXPECT_TRUE(readIds().empty());
}

TEST_F(Opening, TheLoadMoreRowAppendsTheNextPage)
{
    // Answers the request sent while the fixture was built. Twenty rows are a full page, so the
    // footer comes and index 20, right after rows 0 to 19, is the load-more row.
    fake().respondLatest(200, openingPageOf(20, 1000));
    process.runUntilIdle();
    ASSERT_EQ(list->listArray.size(), 20u);
    ASSERT_TRUE(list->refreshFooterView);

    tap(1, 20);
    EXPECT_EQ(list->freshPos, 1);
    EXPECT_NE(fake().requests().back().url.find("page=2"), std::string::npos) << fake().requests().back().url;
    fake().respondLatest(200, openingPageOf(3, 2000));
    process.runUntilIdle();
    // The reply is added behind the first page, 20 + 3 rows, which keeps 1000 in front and puts
    // 2002 last.
    ASSERT_EQ(list->listArray.size(), 23u);
    auto* first = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
    auto* appended = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.back());
    EXPECT_EQ((*first)->funcstr, "1000");
    EXPECT_EQ((*appended)->funcstr, "2002");
}

TEST_F(Opening, TapsAreIgnoredWhileTheListReloads)
{
    list->listArray = { item("news", "1001") };
    // The tap is dropped before anything is recorded, so the article does not end up in the read
    // list either.
    list->reloading = true;
    tap(1, 0);
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(readIds().empty());
}

TEST_F(Opening, AnOpenedPushMessageIsFiledInTheInboxUnlessItIsThereAlready)
{
    auto waiting = [&](const std::string& id, const std::string& kind) {
        auto message = std::make_shared<MyMessageUnit>();
        message->strId = id;
        message->mtype = kind;
        message->content = "推送" + kind + id;
        message->isOpenMessage = true;
        app->setMymessageunit(message);
        return message;
    };
    // An opened message goes onto the owner's stack, so the test names an owner by hand.
    list->par = list;
    // The inbox gets a copy, so isRead below is seen on the waiting message itself and not through
    // a shared object.
    auto known = waiting("12", "news");
    (void)MyMessageUnit::reSetMessageArray({ std::make_shared<MyMessageUnit>(*known) });

    // Nothing before the first page is in.
    list->openPushMessage();
    EXPECT_EQ(top(), list);

    // Set by hand, as no page arrives in this test; until then the call above opened nothing.
    list->getDataFinishedDidExcuted = true;
    list->openPushMessage();
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "12");
    EXPECT_TRUE(known->isRead);
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), 1u) << "the same id and kind are not filed again";

    backToList();
    // Same id, other kind: the pair is what counts, so this one is filed, in front of the older
    // entry.
    waiting("12", "zt");
    list->openPushMessage();
    EXPECT_TRUE(std::dynamic_pointer_cast<SpecialViewController>(top()));
    auto inbox = MyMessageUnit::getAllMessage();
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(inbox.front()->mtype, "zt");

    // Without an owner nothing opens, but the message is still filed.
    backToList();
    list->par.reset();
    waiting("13", "news");
    list->openPushMessage();
    EXPECT_EQ(top(), list);
    EXPECT_EQ(MyMessageUnit::getAllMessage().front()->strId, "13");
}

TEST_F(Opening, OnlyTheArticleOpenedLastUpdatesItsRowsCounts)
{
    auto first = item("news", "1001");
    auto second = item("news", "1002");
    first->cmtnum = "1";
    second->cmtnum = "1";
    list->listArray = { first, second };
    // Opening row 1 makes 1002 the selected article; a report for 1001 does not match it and is
    // dropped.
    tap(1, 1);
    backToList();

    list->reloadNewaInfoAction_goodNum_cmtNum("1001", "5", "9");
    EXPECT_EQ(first->cmtnum, "1");
    list->reloadNewaInfoAction_goodNum_cmtNum("1002", "5", "9");
    EXPECT_EQ(second->cmtnum, "9");
    EXPECT_EQ(second->good, "5");
}
