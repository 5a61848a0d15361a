#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/DetailTitleView.h"
#include "News/Detail/NewsCommentViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct ArticleCommentsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    void open(bool paper = false)
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->strId = "7";
        if (paper) {
            screen->showPaper = true;
            screen->funcString = "paper";
            screen->paperTime = "2016-03-05";
            screen->paperbanci = "A01";
        }
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "cmtnum", 2 }, { "text", "正文" } };
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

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
    const size_t before = transport.requests().size();
    process.advance(1.0);
    ASSERT_EQ(transport.requests().size(), before + 1);
    EXPECT_NE(transport.last().url.find("news.php?m=comment&newsid=7&func=news&page=1"), std::string::npos);
}

TEST_F(ArticleCommentsTest, APostReloadsThePageAndAFailureNeverRepeatsAnEarlierMessage)
{
    open();
    process.advance(1.0); // the comment page's first load, left unanswered
    screen->sendComment("好文章");
    EXPECT_EQ(transport.last().field("content"), "好文章");
    EXPECT_EQ(transport.last().field("newsid"), "7");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success","msg":"评论成功","comment_data_id":"c9"})"));
    process.runUntilIdle();
    EXPECT_EQ(noticeText(), "评论成功");
    EXPECT_EQ(screen->commentPage->latestCommentId, "c9");
    const size_t before = transport.requests().size();
    process.advance(1.0);
    ASSERT_EQ(transport.requests().size(), before + 1);
    EXPECT_NE(transport.last().url.find("m=comment&newsid=7"), std::string::npos);

    struct Case {
        const char* reply; // null: the transfer fails
        const char* shown; // null: the failure's own text
    };
    const Case cases[] = {
        { nullptr, nullptr },
        { "<html>", nullptr },
        { R"({"status":"error","msg":"请稍后再评论"})", "请稍后再评论" },
    };
    for (const auto& c : cases) {
        process.advance(2.5);
        screen->sendComment("再评一条");
        if (c.reply)
            ASSERT_TRUE(transport.respondLatest(200, c.reply));
        else
            ASSERT_TRUE(transport.failLatest(-1001));
        process.runUntilIdle();
        const std::string shown = noticeText();
        EXPECT_FALSE(shown.empty());
        EXPECT_NE(shown, "评论成功");
        if (c.shown) {
            EXPECT_EQ(shown, c.shown);
        }
    }
}

TEST_F(ArticleCommentsTest, APaperArticlePostsDateEditionAndId)
{
    open(true);
    EXPECT_EQ(screen->commentPage->func, "paper");
    screen->sendComment("好文章");
    EXPECT_EQ(transport.last().field("newsid"), "2016-03-05_A01_7");
    EXPECT_EQ(transport.last().field("func"), "paper");
}

TEST_F(ArticleCommentsTest, AReplyFromTheCommentPageOpensTheArticlesPanelForThatComment)
{
    open();
    auto reply = std::make_shared<NewsCommentUnit>();
    reply->sortid = "c3";
    reply->username = "老街坊";
    screen->commentPage->isLogin = true;
    screen->commentPage->clickToCommentAction(reply);
    ASSERT_TRUE(screen->panelHost());
    EXPECT_TRUE(screen->panelHost()->isOpen());
    EXPECT_EQ(screen->panelHost()->panel()->tipsLabel()->text(), "回复：老街坊");
    screen->sendComment("同意");
    EXPECT_EQ(transport.last().field("pre_comment"), "c3");
}
