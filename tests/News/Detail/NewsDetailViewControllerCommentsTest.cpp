/*
 * Follows comments through the article page: posting, replying, closing the panel, and carrying
 * the comment count to the header and the bar. open() shows the article and answers its request,
 * after which the article has a comment page that sends its own load a little later. Tests let
 * that load go out with process.advance(), and since respondLatest() answers the newest request,
 * the moment of advancing decides which request gets the reply. Posts go through the article's
 * sendComment(), even when the reply was begun on the comment page.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "News/Detail/PostFailures.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// process is declared first so that it outlives the window and controllers, and so that transport
// can refer into it.
struct ArticleCommentsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    // A helper and not part of the constructor, because the paper fields have to be in the inputs
    // before the push. It runs the process twice: once to let the article request go out, once to
    // let the reply reach the page.
    void open(bool paper = false)
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->inputs.strId = "7";
        if (paper) {
            screen->inputs.showPaper = true;
            screen->inputs.funcString = "paper";
            screen->inputs.paperTime = "2016-03-05";
            screen->inputs.paperbanci = "A01";
        }
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "cmtnum", 2 }, { "text", "正文" } };
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    // Gives an empty text when no notice is on the window, so a missing notice fails a comparison
    // instead of dereferencing null.
    std::string noticeText() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown ? shown->text() : "";
    }
};

}

TEST_F(ArticleCommentsTest, TheCommentPageStartsAfterTheArticleWithItsHeaderAndId)
{
    open();
    auto page = screen->commentPage;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->newsid, "7");
    ASSERT_TRUE(page->titleCoverView);
    EXPECT_EQ(page->titleCoverView->frame().width(), 320);
    // Counted after open(), so the single new request shows that the comment page's first load
    // waits until the article has been answered.
    const size_t before = transport.requests().size();
    process.advance(1.0);
    ASSERT_EQ(transport.requests().size(), before + 1);
    EXPECT_NE(transport.last().url.find("news.php?m=comment&newsid=7&func=news&page=1"), std::string::npos);
}

TEST_F(ArticleCommentsTest, APostReloadsThePageAndAFailureNeverRepeatsAnEarlierMessage)
{
    open();
    // Sent now so that it isn't mistaken for the reload counted after the post.
    process.advance(1.0); // the comment page's first load, left unanswered
    screen->sendComment("好文章");
    EXPECT_EQ(transport.last().field("content"), "好文章");
    EXPECT_EQ(transport.last().field("newsid"), "7");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success","msg":"评论成功","comment_data_id":"c9"})"));
    process.runUntilIdle();
    EXPECT_EQ(noticeText(), "评论成功");
    EXPECT_EQ(screen->commentPage->latestCommentId, "c9");
    // The reload also waits for time to pass, so the count is taken before advancing.
    const size_t before = transport.requests().size();
    process.advance(1.0);
    ASSERT_EQ(transport.requests().size(), before + 1);
    EXPECT_NE(transport.last().url.find("m=comment&newsid=7"), std::string::npos);

    // A success notice has already been shown on this page, so a failure that reused the earlier
    // message would be caught here.
    testsupport::expectPostFailuresTellTheirOwnReason(process, *window, [this] { screen->sendComment("再评一条"); });
}

TEST_F(ArticleCommentsTest, APaperArticlePostsDateEditionAndId)
{
    open(true);
    EXPECT_EQ(screen->commentPage->func, "paper");
    screen->sendComment("好文章");
    // For a paper article the id is joined from paperTime, paperbanci and strId, in that order,
    // with underscores.
    EXPECT_EQ(transport.last().field("newsid"), "2016-03-05_A01_7");
    EXPECT_EQ(transport.last().field("func"), "paper");
}

TEST_F(ArticleCommentsTest, AReplyFromTheCommentPageOpensTheArticlesPanelForThatComment)
{
    open();
    auto reply = std::make_shared<NewsCommentUnit>();
    reply->sortid = "c3";
    reply->username = "老街坊";
    // Set by hand, as no login takes place in this test.
    screen->commentPage->isLogin = true;
    screen->commentPage->clickToCommentAction(reply);
    ASSERT_TRUE(screen->panelHost());
    EXPECT_TRUE(screen->panelHost()->isOpen());
    EXPECT_EQ(screen->panelHost()->panel()->tipsLabel()->text(), "回复：老街坊");
    screen->sendComment("同意");
    // The article remembers which comment the panel was opened for, so sendComment() needs only
    // the text and adds the comment's sortid itself.
    EXPECT_EQ(transport.last().field("pre_comment"), "c3");
}

// Escape in the window is the open panel's close: the article stays and so does the draft.
TEST_F(ArticleCommentsTest, EscapeClosesAnOpenPanelAndKeepsItsDraft)
{
    open();
    EXPECT_FALSE(screen->accessibilityPerformEscape()) << "no panel open: the stack goes back";
    screen->openCommentView();
    auto host = screen->panelHost();
    ASSERT_TRUE(host && host->isOpen());
    auto text = host->panel()->commentTextView();
    ASSERT_TRUE(text->isFirstResponder());
    text->insertText("很好");

    // True means the escape was used up by closing the panel; once it is closed, the next call
    // below returns false again.
    EXPECT_TRUE(screen->accessibilityPerformEscape());
    EXPECT_FALSE(host->isOpen());
    EXPECT_FALSE(text->isFirstResponder());
    // isOpen() is already false here, but the panel's position is compared only after a second, to
    // give it time to reach its hidden place.
    process.advance(1.0);
    EXPECT_EQ(host->panel()->frame().minY(), host->positions().hidden());
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(text->text(), "很好");
    EXPECT_FALSE(screen->accessibilityPerformEscape());

    screen->openCommentView();
    EXPECT_EQ(text->text(), "很好");
}

// The comment page's reply after a post brings the new count: the header and the bar both show
// it, each by its own rule.
TEST_F(ArticleCommentsTest, TheCommentPagesCountReachesTheHeaderAndTheBar)
{
    open();
    ASSERT_EQ(screen->noteToolBar()->commentNumLabel->text(), "2");
    // Lets the comment page's load go out, so that the reply below answers it and not an earlier
    // request.
    process.advance(1.0);
    nlohmann::json comment { { "id", "c1" }, { "username", "读者" }, { "content", "评论" }, { "support", "0" },
        { "status", 1 }, { "is_support", 0 }, { "addtime", "2016-03-05 08:07:09" } };
    ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", { { "cmtnum", 5 }, { "data", { comment } } } } }.dump()));
    process.runUntilIdle();
    EXPECT_EQ(screen->titleCoverView->commentLabel->text(), "5");
    EXPECT_EQ(screen->noteToolBar()->commentNumLabel->text(), "5");

    // Above 9999 the two differ: the header shortens 10000 to "9999+", while the bar shows it in
    // full.
    screen->updateCommentsNumber(10000);
    EXPECT_EQ(screen->titleCoverView->commentLabel->text(), "9999+");
    EXPECT_EQ(screen->noteToolBar()->commentNumLabel->text(), "10000");
}
