/*
 * Drives article loads against a fake transport, a local database and a screen that writes down
 * what it is told, then compares those lines with the expected order. A load shows the stored copy
 * if there is one, then asks the server, whose reply replaces the article, is stored and sends the
 * counts to the opener. A gate in the reply leads to the login or the profile page instead, and
 * later calls decide whether the article is shown, reloaded or closed. Reads, replies and delays
 * wait until a test runs the queue or advances the clock, so the order of those steps matters.
 */
#include "News/Detail/ArticleLoader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlRow.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/HttpBase.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Util/ReadHandler.h"
#include "Shell/Base/AppState.h"
#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The screen as the loader sees it: every call as one line, in order.
struct RecordingLoaderScreen : ArticleLoader::Screen {
    // Tests compare whole lists, so an extra or misplaced call fails them just as a missing one
    // does.
    std::vector<std::string> heard;
    bool waiting = false;
    std::string error;

    void showWaiting(bool shown) override { waiting = shown; }
    void showError(const std::string& text) override
    {
        // An empty text clears the error. It changes the error field alone, so a retry that clears
        // the message adds no line to the order under test.
        if (!text.empty())
            heard.push_back("error " + text);
        error = text;
    }
    void setPagesHidden(bool hidden) override { heard.push_back(hidden ? "hide pages" : "show pages"); }
    void pushLogin() override { heard.push_back("login"); }
    void pushProfileCompletion() override { heard.push_back("profile"); }
    void showGroupGallery(bool first) override { heard.push_back(first ? "open gallery" : "reload gallery"); }
    void showArticle(const NewsDetailUnit& article, const HttpNewsDetail& request) override
    {
        heard.push_back(std::string("article ") + article.title + (request.fromServer ? " (server)" : " (stored)"));
    }
    void startCommentPage(const std::string& newsid, const std::string& stored) override
    {
        // The brackets make an empty stored text visible: it reads "comment page 7 []", while a
        // stored ["c"] reads "comment page 7 [["c"]]".
        heard.push_back("comment page " + newsid + " [" + stored + "]");
    }
    void loadCommentPage() override { heard.push_back("load comments"); }
    void reportCounts(const std::string& id, const std::string& likes, const std::string& comments) override
    {
        heard.push_back("counts " + id + " " + likes + " " + comments);
    }

    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

// Builds a successful reply for article 7; tests also save the same text as the stored copy. The
// counts go in as JSON numbers, though the screen hears them as text.
std::string articleReply(const std::string& title, int cmtnum, int good, nlohmann::json extra = nlohmann::json::object())
{
    nlohmann::json variable = { { "id", "7" }, { "title", title }, { "ntime", "2016-03-05 08:07:09" }, { "text", "正文" },
        { "cmtnum", cmtnum }, { "remark", { { "good", good } } } };
    // Merges by top-level key: a new key such as picsgroup is added, and one already present would
    // be replaced whole.
    variable.update(extra);
    return nlohmann::json { { "Message", { { "messageval", "succeed" } } }, { "variable", variable } }.dump();
}

struct ArticleLoaderTest : ::testing::Test {
    // Must stay above transport, whose initialiser calls into it: members are built in declaration
    // order.
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport(); // installed before any request
    RecordingLoaderScreen screen;

    // A load: its stored copy, read aside, is handled in a later turn, then the server is asked.
    std::shared_ptr<ArticleLoader> open(ArticleLoader::Inputs inputs = { .strId = "7", .hasOpener = true })
    {
        auto loader = ArticleLoader::create(std::move(inputs), screen);
        loader->getdata();
        process.runUntilIdle();
        return loader;
    }
    // The server answers the latest request, once a load under way has sent it.
    void answer(const std::string& body)
    {
        // Needed after a bare getdata(), whose request goes out in a later turn; without this run
        // there would be no new request to answer.
        process.runUntilIdle();
        // A failed ASSERT leaves just this helper, which has to return void for it; the test body
        // carries on.
        ASSERT_TRUE(process.transport().respondLatest(200, body));
        process.runUntilIdle();
    }
    DataBaseOperations& db() { return DataBaseOperations::shareInst(); }
};

}

TEST_F(ArticleLoaderTest, AStoredCopyShowsAtOnceAndTheOpenerHearsOnlyAfterTheServer)
{
    ASSERT_TRUE(db().addnewDetailInfoAction_aid_content_comment("news", "7", articleReply("旧标题", 3, 1), "[\"c\"]"));
    auto loader = open();

    EXPECT_FALSE(screen.waiting);
    // No counts line here, although the stored copy holds 1 like and 3 comments: counts go out
    // after the server's reply.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "article 旧标题 (stored)", "comment page 7 [[\"c\"]]" }));
    EXPECT_EQ(process.transport().last().url, "http://127.0.0.1:8080/kavu/news.php?m=detail&id=7");

    answer(articleReply("新标题", 12000, 5));
    // Likes come before comments, and 12000 is passed in full. The stored copy has already started
    // the comment page, so this second showing does not start it again.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "article 新标题 (server)", "counts 7 5 12000" }));
    process.advance(1.0);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "load comments" }));
    EXPECT_EQ(ReadHandler::getInstance().readNews(), (std::vector<int32_t> { 7 }));
}

TEST_F(ArticleLoaderTest, WithoutACopyOrANetworkTheErrorShowsAndTheCommentPageStillStartsOneSecondLater)
{
    auto loader = open();
    EXPECT_TRUE(screen.waiting);
    ASSERT_TRUE(process.transport().failLatest(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();

    EXPECT_FALSE(screen.waiting);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "error 抱歉，无法与服务端连接", "comment page 7 []" }));
    // 0.9 seconds stays short of the delay and the next 0.1 completes it, so both a missing and a
    // longer delay would fail.
    process.advance(0.9);
    EXPECT_TRUE(screen.take().empty());
    process.advance(0.1);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "load comments" }));

    // The retry loads again; the comment page is not started a second time.
    loader->getdata();
    process.runUntilIdle();
    EXPECT_EQ(screen.error, "");
    answer(articleReply("标题", 1, 0));
    process.advance(2);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "article 标题 (server)", "counts 7 0 1" }));
}

TEST_F(ArticleLoaderTest, AFailureLeavesAStoredArticleWithoutAnError)
{
    ASSERT_TRUE(db().addnewDetailInfoAction_aid_content_comment("news", "7", articleReply("旧标题", 3, 1), std::nullopt));
    auto loader = open();
    screen.take();
    ASSERT_TRUE(process.transport().failLatest(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    EXPECT_EQ(screen.error, "");
    EXPECT_EQ(loader->article()->title, "旧标题");
}

// A gate before any article is shown must not overwrite the opener's counts with zeros; once an
// article is on screen the counts follow every server reply, gates included.
TEST_F(ArticleLoaderTest, TheLoginGateReportsCountsOnlyWithAnArticleOnScreenAndResumesByReloading)
{
    auto loader = open();
    answer(R"({"level": "need_login"})");
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "login", "hide pages" }));
    // Code 8 marks the login as the article's own gate; loginSucceeded() turns it into
    // ReloadArticle and sets the code back to -1.
    EXPECT_EQ(loader->gotoLoginType(), 8);

    EXPECT_EQ(loader->loginSucceeded(), ArticleLoader::Resume::ReloadArticle);
    EXPECT_EQ(loader->gotoLoginType(), -1);
    // The test makes no getdata() call after the login: loginSucceeded() has itself started the
    // load answered here.
    answer(articleReply("标题", 4, 2));
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "show pages", "article 标题 (server)", "comment page 7 []", "counts 7 2 4" }));

    // The reply was stored: the next load shows it at once.
    loader->getdata();
    answer(R"({"level": "need_login"})");
    // The gate reply has no counts of its own, so 2 and 4 are those of the stored article shown
    // just before it. The comment page is not started again.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "article 标题 (stored)", "login", "hide pages", "counts 7 2 4" }));
}

TEST_F(ArticleLoaderTest, BackingOutOfTheLoginClosesTheArticle)
{
    auto loader = open();
    AppState state;
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Show);
    answer(R"({"level": "need_login"})");
    loader->loginFailed();
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Close);
}

// After one completed profile, later returns (from a link, the login, the gallery) show the
// article again instead of closing it.
TEST_F(ArticleLoaderTest, ACompletedProfileReloadsOnceAndLaterReturnsKeepTheArticle)
{
    auto loader = open();
    AppState state;
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Show);
    answer(R"({"level": "no_rights"})");
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "profile" }));
    EXPECT_TRUE(loader->goCommitInfo());

    // Stands for a completed profile. appearing() uses the mark up: it answers Reload, clears the
    // mark and starts the load answered below.
    state.setInfoCommit(true);
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Reload);
    EXPECT_FALSE(state.infoCommit());
    answer(articleReply("标题", 1, 0));
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Show);
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Show);
}

TEST_F(ArticleLoaderTest, BackingOutOfTheProfileCompletionClosesTheArticle)
{
    auto loader = open();
    AppState state;
    (void)loader->appearing(state);
    answer(R"({"level": "no_rights"})");
    // infoCommit was not set, so this return counts as giving up; that mark is what separates this
    // case from the completed one.
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Close);
}

TEST_F(ArticleLoaderTest, APictureGroupOpensTheGalleryOnceAndReturningFromItClosesTheArticle)
{
    const nlohmann::json group = { { "picsgroup", { { { "url", "http://img.test/1.jpg" }, { "alt", "一" } } } } };
    ASSERT_TRUE(db().addnewDetailInfoAction_aid_content_comment("news", "7", articleReply("组图", 0, 0, group), std::nullopt));
    auto loader = open();
    answer(articleReply("组图", 0, 0, group));
    // The stored copy opens the gallery and the server's reply reloads it, with no article line
    // for either. The zeros are the reply's real counts, so they are reported.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "open gallery", "comment page 7 []", "reload gallery", "counts 7 0 0" }));
    EXPECT_TRUE(loader->showGroupPics());
    AppState state;
    state.inGroupPic = true;
    EXPECT_EQ(loader->appearing(state), ArticleLoader::Appearance::Close);
}

TEST_F(ArticleLoaderTest, EveryLoginCodeResumesItsOwnActionAndOthersNone)
{
    using R = ArticleLoader::Resume;
    // Code 8 is covered by the login gate test. -1 is the resting value, while 10 and 100 lie
    // outside the codes that have an action.
    const std::vector<std::pair<int, R>> cases = { { 0, R::OpenCommentPanel }, { 1, R::LikeHotComment },
        { 2, R::ReplyHotComment }, { 3, R::SendRemark }, { 4, R::PageCommentPanel }, { 5, R::PageLike },
        { 6, R::PageReply }, { 7, R::AddFavourite }, { 9, R::SendVote }, { -1, R::None }, { 10, R::None }, { 100, R::None } };
    for (auto [code, resume] : cases) {
        SCOPED_TRACE(code);
        auto loader = ArticleLoader::create({ .strId = "7" }, screen);
        loader->setGotoLoginType(code);
        EXPECT_EQ(loader->loginSucceeded(), resume);
        EXPECT_EQ(loader->gotoLoginType(), -1);
    }
    auto loader = ArticleLoader::create({ .strId = "7" }, screen);
    loader->setGotoLoginType(3);
    // A failed login drops the waiting action: code 3 would have given SendRemark, but a later
    // success finds nothing to resume.
    loader->loginFailed();
    EXPECT_EQ(loader->loginSucceeded(), R::None);
}

// Without a stored copy, each first-page reply of the comment page used to insert another row.
TEST_F(ArticleLoaderTest, TheArticleAndTheCommentPageKeepOneStoredRow)
{
    auto loader = open();
    answer(articleReply("标题", 1, 0));
    // The second save must replace the first, and the reload after it must change the article
    // column while leaving the comments at [2].
    loader->doSaveWorkAfterDetailCommentRequested("[1]");
    loader->doSaveWorkAfterDetailCommentRequested("[2]");
    loader->getdata();
    answer(articleReply("新标题", 1, 0));

    // Starts at -1, so a query that never reaches the callback cannot pass for a count.
    long long rows = -1;
    (void)db().inDatabase([&](SqlDatabase& database) {
        (void)database.executeQuery("select count(*) as n from DetailInfo", {}, [&](const SqlRow& row) { rows = row.intForColumn("n"); });
    });
    EXPECT_EQ(rows, 1);
    auto stored = db().getDetailAction_aid("news", "7");
    EXPECT_EQ(stored["commentjson"], "[2]");
    EXPECT_EQ(nlohmann::json::parse(stored["contentjson"])["variable"]["title"], "新标题");
}

TEST_F(ArticleLoaderTest, TheCommentPageCountReachesTheOpenerOnlyWithAnArticle)
{
    auto loader = open();
    // With no article loaded the count goes nowhere. Afterwards the new count, 10000, is sent
    // together with the 3 likes from the reply.
    loader->updateCommentsNumber(9);
    EXPECT_TRUE(screen.take().empty());
    answer(articleReply("标题", 1, 3));
    screen.take();
    loader->updateCommentsNumber(10000);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "counts 7 3 10000" }));
}

// A load started again before its stored copy was read (a retry, a login) shows the copy once
// and asks the server once; a loader gone meanwhile hears nothing and asks nothing.
TEST_F(ArticleLoaderTest, AStoredCopyStillBeingReadIsDroppedByALaterLoadOrTheLoadersEnd)
{
    ASSERT_TRUE(db().addnewDetailInfoAction_aid_content_comment("news", "7", articleReply("旧标题", 3, 1), std::nullopt));
    // open() would run the queue and finish the read; here the second getdata() has to arrive
    // while the first read is still pending.
    auto loader = ArticleLoader::create({ .strId = "7" }, screen);
    loader->getdata();
    EXPECT_TRUE(loader->readingStoredCopy());
    loader->getdata();
    process.runUntilIdle();
    EXPECT_FALSE(loader->readingStoredCopy());
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "show pages", "article 旧标题 (stored)", "comment page 7 []" }));
    EXPECT_EQ(transport.requests().size(), 1u);

    auto gone = ArticleLoader::create({ .strId = "7" }, screen);
    gone->getdata();
    // Releases the test's only reference while the read is pending, so the later turn finds no
    // loader to report to.
    gone.reset();
    process.runUntilIdle();
    EXPECT_TRUE(screen.take().empty());
    EXPECT_EQ(transport.requests().size(), 1u);
}

TEST_F(ArticleLoaderTest, ANullIdAsksWithAnEmptyId)
{
    // A JSON null becomes an empty id, and the request is still sent with nothing after "id=".
    // Numbers and strings both come out as bare text, strings without their quotes.
    auto loader = open({ .strId = ArticleLayout::idText(nlohmann::json(nullptr)) });
    EXPECT_EQ(process.transport().last().url, "http://127.0.0.1:8080/kavu/news.php?m=detail&id=");
    EXPECT_EQ(ArticleLayout::idText(nlohmann::json(81234)), "81234");
    EXPECT_EQ(ArticleLayout::idText(nlohmann::json("12")), "12");
}
