#include "Special/SpecialViewController.h"

#include "Account/AddInfoViewController.h"
#include "Account/LoginViewController.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeCell.h"
#include "Shell/AppState.h"
#include "Shell/MainStoryboard.h"
#include "Special/ColorBlockCell.h"
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"
#include "Views/ExpectionHandleView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Tells apart the pops with and without animation.
class PopRecordingNavigation : public ui::NavigationController {
public:
    using ui::NavigationController::NavigationController;
    std::vector<bool> pops;
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override
    {
        pops.push_back(animated);
        return ui::NavigationController::popViewControllerAnimated(animated);
    }
};

// A block of `items` news items whose ids start at `firstId`.
nlohmann::json blockOf(int style, int items, const std::string& name, int firstId = 2000)
{
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < items; ++i) {
        if (style == 10)
            data.push_back({ { "id", std::to_string(i) }, { "username", "读者" }, { "content", "评论" }, { "addtime", "2015-12-13 08:00:00" } });
        else
            data.push_back({ { "title", name + std::to_string(i) }, { "func", "news" }, { "funcstr", std::to_string(firstId + i) } });
    }
    return { { "name", name }, { "style", style }, { "data", data } };
}

std::string topicWith(nlohmann::json blocks, int showtype = 1, const std::string& title = "城市更新")
{
    return nlohmann::json { { "Message", { { "messageval", "succeed" } } },
        { "variable", { { "title", title }, { "abstract", "摘要" }, { "showtype", showtype }, { "blocks", blocks } } } }
        .dump();
}

std::string gateOf(const std::string& level) { return nlohmann::json { { "level", level }, { "error", "error" } }.dump(); }

class SpecialPage : public ::testing::Test {
protected:
    SpecialPage()
    {
        fake();
        MainStoryboard::registerScenes();
        window->makeKeyAndVisible();
        navigation = std::make_shared<PopRecordingNavigation>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        process.runUntilIdle();
    }

    std::shared_ptr<SpecialViewController> open(const std::string& id = "3001")
    {
        auto page = std::make_shared<SpecialViewController>();
        page->newsunit = std::make_shared<NewsUnit>();
        page->newsunit->funcstr = id;
        navigation->pushViewController(page, false);
        process.runUntilIdle();
        return page;
    }
    void answer(const std::string& body)
    {
        ASSERT_TRUE(fake().respondLatest(200, body));
        process.runUntilIdle();
    }
    // Back to the page from the screen on top of it.
    void back()
    {
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
    }
    void tapView(const ui::View& view)
    {
        window->layoutIfNeeded();
        const auto frame = view.convertRectTo(view.bounds(), nullptr);
        touch.tap({ frame.midX(), frame.midY() });
        process.runUntilIdle();
    }

    testsupport::FakeTransport& fake() { return process.transport(); }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<PopRecordingNavigation> navigation;
    testsupport::TouchDriver touch { window };
};

}

TEST_F(SpecialPage, ShowsTheBannerTypeBarAndOneSectionPerBlock)
{
    auto page = open();
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=zview&cid=3001&page=1");
    answer(topicWith({ blockOf(1, 2, "报道"), blockOf(5, 3, "图片"), blockOf(10, 1, "热议") }));
    auto& table = *page->tableView;
    EXPECT_EQ(page->titleLabel->text(), "城市更新");
    ASSERT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    EXPECT_EQ(table.numberOfRowsInSection(3), 2);
    EXPECT_EQ(page->tableView_heightForHeaderInSection(table, 1), 30);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 0, 1 }), 50);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 2, 0 }), 317.5);
    // The "more" row of the last block is 60 high.
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 3, 1 }), 60);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 0 })));
    auto comment = std::dynamic_pointer_cast<NewsCommentCell>(page->tableView_cellForRowAtIndexPath(table, { 3, 0 }));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->zanButton->tag(), 113000);
}

TEST_F(SpecialPage, OneBlockHasNoHeaderAndNoTypeBarAndShowtypeZeroHidesTheBar)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*page->tableView, 1), 0);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*page->tableView, { 0, 1 }), 0);

    page->getData();
    answer(topicWith({ blockOf(1, 2, "报道"), blockOf(1, 1, "更多") }, 0));
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*page->tableView, 1), 30);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*page->tableView, { 0, 1 }), 0);

    // A reply without a title shows no sections at all.
    page->getData();
    answer(topicWith({ blockOf(1, 2, "报道") }, 1, ""));
    EXPECT_EQ(page->tableView->numberOfSections(), 0);
}

TEST_F(SpecialPage, ATypeBarButtonBringsItsBlocksFirstRowToTheTop)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 10, "报道"), blockOf(1, 10, "评论") }));
    auto button = std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(101));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleLabel()->text(), "评论");
    tapView(*button);
    process.advance(1);
    auto& table = *page->tableView;
    EXPECT_EQ(table.contentOffset().y, table.rectForRowAtIndexPath({ 2, 0 }).minY() - 30);
}

TEST_F(SpecialPage, TilesAndColourTagsOpenTheItemsTheyShow)
{
    auto page = open();
    answer(topicWith({ blockOf(5, 3, "图片", 3000), blockOf(2, 3, "关注", 4000) }));
    auto& table = *page->tableView;
    auto grid = page->tableView_cellForRowAtIndexPath(table, { 1, 0 });
    auto tile = std::dynamic_pointer_cast<ui::Button>(grid->contentView()->viewWithTag(1 * 500 + 2));
    ASSERT_TRUE(tile);
    tile->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "3002");
    back();

    table.scrollToRowAtIndexPath({ 2, 0 }, ui::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    auto tags = std::dynamic_pointer_cast<ColorBlockCell>(table.cellForRowAtIndexPath({ 2, 0 }));
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->reuseIdentifier(), "BlockCell3");
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 2, 0 }), 175);
    auto second = tags->contentView()->viewWithTag(302);
    ASSERT_TRUE(second);
    tapView(*second);
    process.advance(1);
    article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "4001");
}

TEST_F(SpecialPage, NeedLoginOpensTheLoginForThePageAndReloadsAfterALogin)
{
    auto page = open();
    answer(gateOf("need_login"));
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate.lock(), page);
    EXPECT_EQ(page->gotoLoginType(), 3);

    // Backing out leaves the page, empty.
    back();
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->tableView->numberOfSections(), 0);

    // A login sends the topic again.
    const size_t sent = fake().requests().size();
    page->succesChangeAccount();
    ASSERT_EQ(fake().requests().size(), sent + 1);
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);
    EXPECT_TRUE(page->isLogin);
}

// A pull-down that met a gate must end: the next pull loads again.
TEST_F(SpecialPage, APullDownThatMeetsAGateEnds)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 2, "报道") }));
    for (const char* level : { "need_login", "no_rights" }) {
        page->rivoRefreshTableHeaderDidTriggerRefresh(0);
        EXPECT_TRUE(page->reloading);
        answer(gateOf(level));
        EXPECT_FALSE(page->reloading) << level;
        back();
    }
}

TEST_F(SpecialPage, NoRightsBackedOutClosesThePageWithoutAnimation)
{
    auto page = open();
    answer(gateOf("no_rights"));
    ASSERT_TRUE(std::dynamic_pointer_cast<AddInfoViewController>(navigation->topViewController()));
    navigation->pops.clear();
    back();
    EXPECT_EQ(navigation->pops, (std::vector<bool> { false, false }));
    EXPECT_NE(navigation->topViewController(), page);
}

TEST_F(SpecialPage, NoRightsCompletedShowsTheTopicAndLaterReturnsKeepThePage)
{
    auto page = open();
    answer(gateOf("no_rights"));
    AppState::shared().setInfoCommit(true);
    back();
    EXPECT_EQ(navigation->topViewController(), page);
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);

    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    back();
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(SpecialPage, AFailureShowsTheRequestsTextAndATapRetries)
{
    auto page = open();
    ASSERT_TRUE(fake().failLatest(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    ASSERT_TRUE(page->waitesr);
    EXPECT_EQ(page->waitesr->errLabel()->text(), "抱歉，无法与服务端连接");
    EXPECT_FALSE(page->waitview && page->waitview->superview());

    const size_t sent = fake().requests().size();
    tapView(*page->waitesr);
    EXPECT_EQ(fake().requests().size(), sent + 1);
    EXPECT_FALSE(page->waitesr);
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);
}

TEST_F(SpecialPage, ATopicWithoutBlocksShowsTheTipOverNoStaleRows)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 3, "报道"), blockOf(1, 2, "评论") }));
    ASSERT_EQ(page->tableView->numberOfSections(), 3);
    page->getData();
    answer(topicWith(nlohmann::json::array()));
    EXPECT_EQ(page->tableView->numberOfSections(), 1);
    ASSERT_TRUE(page->expectionView);
    EXPECT_TRUE(page->expectionView->superview());
    EXPECT_EQ(page->expectionView->errLabel()->text(), "没有相关数据，抱歉");
    page->tableView->layoutIfNeeded();
    for (const auto& cell : page->tableView->visibleCells())
        EXPECT_FALSE(std::dynamic_pointer_cast<HomeCell>(cell));
}

TEST_F(SpecialPage, CastsATopicVoteByTouchAndShowsItsResults)
{
    nlohmann::json options = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        options.push_back({ { "opid", std::to_string(i + 1) }, { "name", "选项" + std::to_string(i) }, { "num", i } });
    nlohmann::json votes = { { "name", "投票" }, { "style", 8 },
        { "data", { { { "title", "多选" }, { "voteid", "v7" }, { "type", "1" }, { "tpl", "vote" }, { "sum", 3 }, { "open", 1 }, { "item", options } },
                      { { "title", "PK" }, { "voteid", "v8" }, { "type", "0" }, { "tpl", "pk" }, { "sum", 0 }, { "open", 1 },
                          { "item", { options[0], options[1] } } },
                      { { "title", "其他" }, { "voteid", "v9" }, { "tpl", "survey" }, { "func", "news" }, { "funcstr", "1" } } } } };
    auto page = open();
    answer(topicWith({ votes }));
    auto& table = *page->tableView;
    table.scrollToRowAtIndexPath({ 1, 0 }, ui::TableViewScrollPosition::Top, false);
    process.runUntilIdle();
    auto cell = std::dynamic_pointer_cast<VoteCommonCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(std::dynamic_pointer_cast<VotePKCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 1 })));
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 2 })));

    tapView(*cell->optionButton(2));
    tapView(*cell->commitButton());
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/news.php?m=vote&act=save");
    EXPECT_EQ(fake().last().field("opid"), "3");
    answer(R"({"status":"success","msgcode":"vote_success","msg":"投票成功"})");
    cell = std::dynamic_pointer_cast<VoteCommonCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->commitButton());
    EXPECT_EQ(cell->voteSumLabel->text(), "4票");
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v7"));
}
