/*
 * Checks what an article screen does with the server's reply: filling its header and table,
 * telling its opener the counts, listing related articles and sending the reader to complete a
 * profile. The fixture pushes the screen for article 7 and lets its request go out, so a test
 * begins with a load waiting for answer() or for a reply of its own. Results are then read from
 * the views, the navigation stack, the opener's record and shared stores such as ReadHandler and
 * AppState. The loop must run until idle after a reply or a stack change before the outcome is
 * checked.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "Account/AddInfoViewController.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/ReadHandler.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/ReloadNewsInfoDelegate.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/NewsCellParts.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Stands in for the screen that opened the article and keeps each report as one string of id,
// likes and comments, so a test can compare the whole sequence, including its length.
struct Opener : ReloadNewsInfoDelegate {
    std::vector<std::string> heard;
    void reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& good, const std::string& cmt) override
    {
        heard.push_back(id + " " + good + " " + cmt);
    }
};

struct NewsDetailViewControllerTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport(); // installed before any request
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    // The screen's inputs hold the delegate weakly, so the fixture has to keep the opener alive
    // for reports to arrive.
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    NewsDetailViewControllerTest()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->inputs.strId = "7";
        screen->inputs.delegate = opener;
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }

    // Fills in the fields the tests share, overwriting any of the same name, and replies to the
    // newest request. The text is left to the caller, since some tests need an empty body and
    // others a filled one.
    void answer(nlohmann::json variable)
    {
        variable.update({ { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "src", "晚报" } });
        ASSERT_TRUE(process.transport().respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }
};

}

TEST_F(NewsDetailViewControllerTest, TheArticleFillsTheHeaderAndTheTableSections)
{
    // Until the reply arrives the table has no sections at all; afterwards it has all seven.
    EXPECT_EQ(screen->tableview->numberOfSections(), 0);
    answer({ { "cmtnum", 10000 }, { "text", "" }, { "remark", { { "good", 4 } } },
        { "relation", { { { "m", "news" }, { "id", "55" }, { "title", "相关" }, { "cmtnum", "3" } } } } });

    EXPECT_EQ(screen->tableview->numberOfSections(), 7);
    // The label caps the count, so 10000 reads "9999+", and the time below loses its seconds.
    EXPECT_EQ(screen->titleCoverView->commentLabel->text(), "9999+");
    EXPECT_EQ(screen->titleCoverView->timeLabelInGrayView->text(), "2016-03-05 08:07");
    EXPECT_EQ(screen->titleCoverView->topBigTitleLabel->text(), "标题");
    // No text: the body row takes no room.
    EXPECT_EQ(screen->tableview->rectForRowAtIndexPath({ 2, 1 }).height(), 0);
    // The opener hears once, and gets the comment count as it came, 10000, not the capped text of
    // the label.
    EXPECT_EQ(opener->heard, (std::vector<std::string> { "7 4 10000" }));
}

TEST_F(NewsDetailViewControllerTest, ARelatedRowIsMarkedReadAndOpensItsArticle)
{
    answer({ { "cmtnum", 1 }, { "text", "正文" },
        { "relation", { { { "m", "news" }, { "id", "55" }, { "title", "相关" }, { "cmtnum", "3" } } } } });
    // Related articles start at row 1 of section 6, so this is the first of them, id 55.
    screen->tableView_didSelectRowAtIndexPath(*screen->tableview, { 6, 1 });

    auto opened = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(opened);
    ASSERT_NE(opened, screen);
    EXPECT_EQ(opened->inputs.strId, "55");
    EXPECT_EQ(opened->inputs.funcString, "news");
    // The opened article gets no delegate: the first screen's opener is not handed on to it.
    EXPECT_TRUE(opened->inputs.delegate.expired());
    auto read = ReadHandler::getInstance().readNews();
    ASSERT_TRUE(read);
    // The reply carries the id as the string "55", while the read list holds it as a number.
    EXPECT_NE(std::find(read->begin(), read->end(), 55), read->end());
}

// The profile completion: a completed profile reloads the article once; a later return (from
// another screen pushed over it) keeps the article instead of closing it.
TEST_F(NewsDetailViewControllerTest, ACompletedProfileReloadsAndLaterReturnsKeepTheArticle)
{
    AppDelegate::setShared(std::make_shared<AppDelegate>());
    // This level in place of an article makes the screen push the profile form on top of itself.
    ASSERT_TRUE(process.transport().respondLatest(200, R"({"level": "no_rights"})"));
    process.runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<AddInfoViewController>(navigation->viewControllers().back()));

    // The flag must be set before the pop, because the article screen looks at it when it comes
    // back into view.
    AppState::shared().setInfoCommit(true);
    (void)navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    // The return uses the flag up, so it cannot cause another reload later.
    EXPECT_FALSE(AppState::shared().infoCommit());
    // Replies to the load that the return started.
    answer({ { "cmtnum", 1 }, { "text", "正文" } });

    // A second trip away and back, now with the flag down: the screen must neither close nor leave
    // the stack.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    (void)navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().back(), screen);
}

// Related articles are the lists' one-picture rows: the title beside the picture (or across the
// row without one), the date as the lists show it, the comment count and the read colour.
TEST_F(NewsDetailViewControllerTest, RelatedArticlesAreOnePictureRowsWithTheListsDateAndCount)
{
    // Marks 55 as read before the rows are built, while 56 stays unread, so the two rows must
    // differ in title colour.
    ReadHandler::getInstance().addReadNews(55);
    const std::string time = "2016-03-05 08:07:09";
    answer({ { "text", "正文" },
        { "relation",
            { { { "m", "news" }, { "id", "55" }, { "title", "有图" }, { "thumb", "http://x/t.jpg" }, { "inputtime", time }, { "cmtnum", "10000" } },
                { { "m", "news" }, { "id", "56" }, { "title", "无图" }, { "inputtime", time }, { "cmtnum", "9999" } } } } });
    struct Case {
        int row;
        bool picture;
        std::string count;
        double dateX, commentX;
        bool read;
    };
    // The rows cover both sides of the cap: 10000 becomes "9999+" and 9999 stays as it is. A
    // picture moves the date and the comment mark right by the same 95 points, from 95 to 190 and
    // from 10 to 105.
    for (const Case& c : { Case { 1, true, "9999+", 190, 105, true }, Case { 2, false, "9999", 95, 10, false } }) {
        auto cell = std::dynamic_pointer_cast<HomeCell>(screen->tableView_cellForRowAtIndexPath(*screen->tableview, { 6, c.row }));
        ASSERT_TRUE(cell) << c.row;
        EXPECT_EQ(cell->image1->isHidden(), !c.picture) << c.row;
        EXPECT_EQ(cell->titleView->text(), c.picture ? "有图" : "无图");
        EXPECT_EQ(cell->titleView->textColor(), NewsCellParts::titleColor(c.read)) << c.row;
        // The expected text comes from the function that formats dates for the lists, so the test
        // holds whatever that format is.
        EXPECT_EQ(cell->dateLabel->text(), DataTime::getPostBarTimeAction(time)) << c.row;
        EXPECT_EQ(cell->cmtLabel->text(), c.count) << c.row;
        EXPECT_EQ(cell->dateImg->frame().minX(), c.dateX) << c.row;
        EXPECT_EQ(cell->cmtImgView->frame().minX(), c.commentX) << c.row;
        EXPECT_FALSE(cell->cmtImgView->isHidden()) << c.row;
        EXPECT_TRUE(cell->goodLabel->isHidden()) << c.row;
        // The height is the same with and without a picture.
        EXPECT_EQ(screen->tableview->rectForRowAtIndexPath({ 6, c.row }).height(), 87);
    }
}
