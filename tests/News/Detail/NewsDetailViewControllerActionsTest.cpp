#include "News/Detail/NewsDetailViewController.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/NoteToolBar.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/VoteOptionTableViewCell.h"
#include "Special/VoteResultTableViewCell.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json vote(std::string voteid, std::string tpl, int open, int voted, std::vector<int> nums)
{
    // Starting from an explicit array keeps "item" a JSON list even when nums is empty; a default
    // json value would stay null.
    nlohmann::json items = nlohmann::json::array();
    // Option ids are one-based text, so nums[0] belongs to opid "1".
    for (size_t i = 0; i < nums.size(); ++i)
        items.push_back({ { "opid", std::to_string(i + 1) }, { "name", "选项" + std::to_string(i + 1) }, { "num", nums[i] } });
    // sum is counted from the options, so 3 and 6 give 9, while "total" stays the text "9"
    // whatever nums holds.
    int sum = 0;
    for (int num : nums)
        sum += num;
    return { { "voteid", voteid }, { "title", "投票" + voteid }, { "date", "2016-03-05" }, { "total", "9" }, { "sum", sum },
        { "open", open }, { "tpl", tpl }, { "type", "0" }, { "is_voted", voted }, { "item", items } };
}

// The 7 likes are held as text. Only the id differs between calls, which lets a test tell which
// comment a like was sent for.
nlohmann::json hotComment(std::string id)
{
    return { { "id", id }, { "username", "读者" }, { "content", "说得好" }, { "support", "7" } };
}

// process is declared first because transport refers into it and members are destroyed in reverse
// order, so the window and controllers go before it. The login state sits in a singleton outside
// the fixture, so tests that vote or like set it themselves.
struct NewsDetailViewControllerActionsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    NewsDetailViewControllerActionsTest()
    {
        MainStoryboard::registerScenes();
        // The reader has seen the pinch guide, which would otherwise cover the window.
        base::UserDefaults::standard().set(ArticleFont::kGuideShownKey, "1");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Set before the push, because showing the page sends the article request that answer()
        // replies to.
        screen->inputs.strId = "7";
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }

    // Replies to the newest request with the given fields plus a fixed id, title and text. The
    // fixed three win over the caller's, since update() overwrites existing keys. An argument of
    // {} arrives as null, which update() turns into an object. A failed ASSERT leaves only this
    // helper, not the test.
    void answer(nlohmann::json variable)
    {
        variable.update({ { "id", "7" }, { "title", "标题" }, { "text", "正文" } });
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    // Asks the controller directly, so the row need not be on screen. Each call asks anew, so a
    // cell fetched after a touch shows the state the touch left. A cell of another class than Cell
    // comes back null, which is how tests check a row's type.
    template <class Cell = ui::TableViewCell>
    std::shared_ptr<Cell> cellAt(int section, int row)
    {
        return std::dynamic_pointer_cast<Cell>(screen->tableView_cellForRowAtIndexPath(*screen->tableview, { section, row }));
    }
    double heightAt(int section, int row) { return screen->tableView_heightForRowAtIndexPath(*screen->tableview, { section, row }); }

    // The first button of a row's content tagged `tag`.
    std::shared_ptr<ui::Button> buttonIn(const std::shared_ptr<ui::TableViewCell>& cell, int tag)
    {
        return std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(tag));
    }
};

}

// Each poll takes one section, here 3 and 4. The statement, which is section 3 in an article
// without polls, moves down by two.
TEST_F(NewsDetailViewControllerActionsTest, PollsTakeTheirSectionsWithTheirRows)
{
    answer({ { "votes", { vote("a", "vote", 1, 0, { 1, 3 }), vote("b", "pk", 1, 0, { 3, 1 }) } } });
    // Two polls: 9 sections, the statement in section 5.
    EXPECT_EQ(screen->tableview->numberOfSections(), 9);
    // With two options the "vote" poll has 5 rows: the options are rows 2 and 3, and row 4 holds
    // the commit button.
    EXPECT_EQ(screen->tableview->numberOfRowsInSection(3), 5);
    EXPECT_EQ(screen->tableview->numberOfRowsInSection(4), 3);
    EXPECT_EQ(screen->tableview->numberOfRowsInSection(5), 1);
    EXPECT_EQ(heightAt(3, 0), 45);
    // The second poll's row 0 takes no height but still counts among its 3 rows, so the row
    // numbers after it don't shift.
    EXPECT_EQ(heightAt(4, 0), 0);
    EXPECT_EQ(heightAt(4, 1), 90);
    ASSERT_TRUE(cellAt<VoteOptionTableViewCell>(3, 2));
    EXPECT_EQ(cellAt<VoteOptionTableViewCell>(3, 3)->itemLabel->text(), "2.选项2");

    // Choosing greys the option's band.
    screen->tableView_didSelectRowAtIndexPath(*screen->tableview, { 3, 3 });
    EXPECT_EQ(cellAt<VoteOptionTableViewCell>(3, 3)->bgView->backgroundColor(), ui::Color::fromRGB255(220, 220, 220));
    EXPECT_EQ(cellAt<VoteOptionTableViewCell>(3, 2)->bgView->backgroundColor(), ui::Color::whiteColor());

    // The two-sided row: 3 against 1.
    auto pk = cellAt(4, 2);
    // The bars are picked out by their height of 5. They share a width of 180 by votes: 3 of 4
    // gives 135 and 1 of 4 gives 45.
    std::vector<double> barWidths;
    for (const auto& view : pk->contentView()->subviews()) {
        if (view->frame().height() == 5)
            barWidths.push_back(view->frame().width());
    }
    EXPECT_EQ(barWidths, (std::vector<double> { 135, 45 }));
}

TEST_F(NewsDetailViewControllerActionsTest, ACountedVoteShowsTheResults)
{
    answer({ { "votes", { vote("a", "vote", 1, 0, { 3, 6 }) } } });
    LoginedController::shareInstance().setLoginedState(true);
    screen->tableView_didSelectRowAtIndexPath(*screen->tableview, { 3, 2 });
    auto commit = buttonIn(cellAt(3, 4), 210003);
    ASSERT_TRUE(commit);
    // The commit button sends the option chosen before it, so the selection has to come first. Row
    // 2 is the first option, hence opid "1".
    commit->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(transport.last().field("opid"), "1");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success","msgcode":"vote_success","msg":"投票成功"})"));
    process.runUntilIdle();

    // Success replaces the option cells with result cells and drops the commit row, so 5 rows
    // become 4. No new article reply is given, so the page adds the vote itself: 3 + 1 over 9 + 1.
    EXPECT_EQ(screen->tableview->numberOfRowsInSection(3), 4);
    auto result = cellAt<VoteResultTableViewCell>(3, 2);
    ASSERT_TRUE(result);
    // 4 of 10.
    EXPECT_NEAR(result->progressView->frame().width(), 40, 1e-4);
    EXPECT_EQ(result->progressLabel->text(), "40%");
}

// While logged out, a touch on one side of the poll opens the login page, and the controller keeps
// the chosen side until succesChangeAccount() sends it.
TEST_F(NewsDetailViewControllerActionsTest, AVoteThatNeedsALoginIsSentAfterIt)
{
    answer({ { "votes", { vote("a", "pk", 1, 0, { 3, 1 }) } } });
    LoginedController::shareInstance().setLoginedState(false);
    auto right = buttonIn(cellAt(3, 2), 220007);
    ASSERT_TRUE(right);
    right->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(login);
    // The cast selects the controller's delegate base, whose address may differ from that of the
    // whole object, so that like is compared with like.
    EXPECT_EQ(login->delegate.lock().get(), static_cast<LoginViewControllerDelegate*>(screen.get()));
    // Counted once the login page is up, so that only the request made by the login callback is
    // measured.
    const size_t sent = transport.requests().size();

    LoginedController::shareInstance().setLoginedState(true);
    screen->succesChangeAccount();
    ASSERT_EQ(transport.requests().size(), sent + 1);
    EXPECT_EQ(transport.last().field("voteid"), "a");
    EXPECT_EQ(transport.last().field("opid"), "2");
}

TEST_F(NewsDetailViewControllerActionsTest, HotCommentsShowOnlyForAnOddStyle)
{
    const nlohmann::json comments = { hotComment("c1"), hotComment("c2"), hotComment("c3") };
    // An odd style comes last because the checks after the loop read the rows left by the final
    // reply. Five rows are the head, three comments and the "more" row.
    const struct {
        int style;
        int rows;
    } cases[] = { { 2, 0 }, { 0, 0 }, { 1, 5 }, { 3, 5 } };
    for (const auto& c : cases) {
        // Each round needs a fresh request for answer() to reply to.
        screen->getdata();
        answer({ { "cmtstyle", c.style }, { "cmts", comments } });
        EXPECT_EQ(screen->tableview->numberOfRowsInSection(4), c.rows) << c.style;
    }
    EXPECT_EQ(heightAt(4, 0), 34);
    EXPECT_EQ(heightAt(4, 4), 60);
    EXPECT_EQ(cellAt(4, 0)->reuseIdentifier(), "CommentHeadCell");
    EXPECT_EQ(cellAt(4, 4)->reuseIdentifier(), "CellComment_More");
}

TEST_F(NewsDetailViewControllerActionsTest, HotCommentRowsFollowTheCommentRuleAndLikeTheirComment)
{
    LoginedController::shareInstance().setLoginedState(true);
    answer({ { "cmtstyle", 1 }, { "cmts", { hotComment("c1"), hotComment("c2") } } });
    // Row 0 is the head, so cmts[1], with id "c2", is shown in row 2.
    auto comment = screen->ndUnit()->cmts[1];
    EXPECT_EQ(heightAt(4, 2), CommentRule::commentRow(*comment, true, ui::Screen::main().bounds().width()).height);

    auto cell = cellAt<NewsCommentCell>(4, 2);
    ASSERT_TRUE(cell);
    // The cell must hold the article's own comment object, not a copy, since the like is checked
    // on that object below.
    EXPECT_EQ(cell->newsCommentUnit, comment);
    EXPECT_EQ(cell->zanButton->tag(), 110001);
    cell->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(transport.last().field("comment_data_id"), "c2");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success","msg":"点赞成功"})"));
    process.runUntilIdle();
    // The reply carries no count, so the page raises the text "7" to "8" itself.
    EXPECT_EQ(comment->support, "8");
    EXPECT_EQ(comment->is_support, 1);
}

TEST_F(NewsDetailViewControllerActionsTest, TheBarsLikeButtonSendsARemarkAndShowsItsAnswer)
{
    answer({ { "remark", "" } });
    LoginedController::shareInstance().setLoginedState(true);
    auto bar = screen->noteToolBar();
    ASSERT_TRUE(bar);
    // The plain image is checked first, so the other image seen after the reply is known to come
    // from this like.
    EXPECT_EQ(bar->goodButton->image(), ui::Image::named("detail_good"));
    bar->goodButton->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success"})"));
    process.runUntilIdle();
    EXPECT_EQ(bar->goodButton->image(), ui::Image::named("detail_good_al"));
}

// The statement row is one button: a touch on it pushes the newspaper's statement page, loaded
// as it is, with nothing of the article to share.
TEST_F(NewsDetailViewControllerActionsTest, TouchingTheStatementOpensTheStatementPage)
{
    answer({});
    const ui::IndexPath statement { 3, 0 };
    EXPECT_EQ(heightAt(3, 0), 80);
    // The tap needs a real place in the window, so the row is scrolled into view and laid out, and
    // its cell is taken from the table instead of cellAt().
    screen->tableview->scrollToRowAtIndexPath(statement, ui::TableViewScrollPosition::Top, false);
    window->layoutIfNeeded();
    auto row = screen->tableview->cellForRowAtIndexPath(statement);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->contentView()->subviews().size(), 1u);
    auto button = std::dynamic_pointer_cast<ui::Button>(row->contentView()->subviews()[0]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().height(), 80);
    EXPECT_EQ(button->currentTitle(), "本文版权归原作者所有，转载请注明出处。");

    testsupport::TouchDriver touches { window };
    touches.tap(button->convertPointTo({ 40, 40 }, window.get()));
    process.runUntilIdle();
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(page);
    // The root controller, the article and the statement page.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(page->showUrl, ApiConfig::server() + "/web/statement.html");
    EXPECT_EQ(page->shareTitle, "");
    EXPECT_EQ(page->shareIconUrl, "");
    EXPECT_EQ(page->func, "news");
    EXPECT_EQ(page->urlType, 3);
    EXPECT_TRUE(page->ndate);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}
