/*
 * Drives the comment page of a special topic or an article against scripted replies. Opening the
 * page sends the request for page 1, a helper answers the latest request, and the tests then tap
 * rows, like, post or log in and read the table, the notice and the next request. Each comment has
 * its own table section after the header and a group title, so with latest comments only, the
 * first one is section 2. Some tests use the page embedded in an article, which then handles its
 * logins and the escape action.
 */
#include "News/Detail/NewsCommentViewController.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "News/Detail/PostFailures.h"
#include "Shell/App/MainStoryboard.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

// The like count goes out as text, the two flags as numbers. A hot of 2 puts the comment under
// 精彩评论, the default 1 under 最新评论; isSupport 1 means the reader has liked it already.
nlohmann::json commentJson(const std::string& id, int support = 0, int hot = 1, int isSupport = 0)
{
    return { { "id", id }, { "username", "读者" + id }, { "content", "评论" + id }, { "support", std::to_string(support) },
        { "status", hot }, { "is_support", isSupport }, { "addtime", "2016-03-05 08:07:09" } };
}

// The total is given apart from the data, because it decides whether more is offered: 30 with
// three comments brings a load-more row, 2 with two comments does not.
std::string page(int64_t total, nlohmann::json data)
{
    return nlohmann::json { { "variable", { { "cmtnum", total }, { "data", std::move(data) } } } }.dump();
}

// Sets both the stored active user and the logged-in flag. The 42 and 小明 come back as userid and
// username in later requests. A failed ASSERT leaves only this helper, so the flag would stay
// unset and the test would go on.
void logIn()
{
    auto user = std::make_shared<LoginUnit>();
    user->uid = 42;
    user->username = "小明";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    LoginedController::shareInstance().setLoginedState(true);
}

// A standalone page (a special topic's comments) on a navigation stack in a window.
struct NewsCommentViewControllerTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsCommentViewController> screen = std::make_shared<NewsCommentViewController>();

    NewsCommentViewControllerTest()
    {
        MainStoryboard::registerScenes();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // The login, id and func are in place before the push, because the first request is built from
    // them: a login made later would leave its userid empty. Tests that need other fields, such as
    // a paper's date, set them before calling this.
    void open(bool loggedIn = false, const std::string& id = "7")
    {
        if (loggedIn)
            logIn();
        screen->newsid = id;
        screen->func = "zt";
        auto unit = std::make_shared<NewsDetailUnit>();
        unit->title = "专题";
        screen->setNdUnit(unit);
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }

    // Article 7 on the stack, with its embedded comment page.
    std::shared_ptr<NewsDetailViewController> openArticle()
    {
        auto article = std::make_shared<NewsDetailViewController>();
        article->inputs.strId = "7";
        navigation->pushViewController(article, false);
        process.runUntilIdle();
        return article;
    }

    // Answers the request sent last, so a reply must be given before the test sends another
    // request. The loop then runs until idle, which delivers the reply; steps that wait on a timer
    // still need the clock to be advanced.
    void answer(const std::string& body)
    {
        ASSERT_TRUE(transport.respondLatest(200, body));
        process.runUntilIdle();
    }

    int likeRequests() const
    {
        // Counts what was ever sent, by its address: a like that another one replaced stays in the
        // number.
        int count = 0;
        for (const auto& sent : transport.requests())
            count += sent.url.find("m=comment_remark") != std::string::npos;
        return count;
    }

    // An empty string stands for no notice on the window, so a test can tell a silent failure from
    // a reported one.
    std::string noticeText() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown ? shown->text() : "";
    }
};

}

TEST_F(NewsCommentViewControllerTest, TheFirstPageFillsTheSectionsAndOffersMore)
{
    open();
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_NE(transport.last().url.find("news.php?m=comment&newsid=7&func=zt&page=1&userid="), std::string::npos);
    answer(page(30, { commentJson("1", 3, 2), commentJson("2"), commentJson("3") }));

    auto& table = *screen->tableView;
    // Header, 精彩评论, one hot, 最新评论, two latest, load-more.
    EXPECT_EQ(table.numberOfSections(), 7);
    EXPECT_TRUE(screen->refreshFooterView);
    screen->tableView_didSelectRowAtIndexPath(table, { 6, 0 });
    EXPECT_NE(transport.last().url.find("page=2"), std::string::npos);
}

TEST_F(NewsCommentViewControllerTest, AnIdHoldingQueryMarksStaysOneValueOfTheRequest)
{
    // Written into the address as it stands, this id would add a second userid and other
    // parameters, and its # would cut off func, page and the real userid as a fragment. Encoded, &
    // becomes %26, = becomes %3D and # becomes %23.
    const std::string id = "1003&userid=99999&m=vote&act=save#";
    open(true, id);
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& sent = transport.last();
    EXPECT_NE(sent.url.find("/kavu/news.php?m=comment&newsid=1003%26userid%3D99999%26m%3Dvote%26act%3Dsave%23&func=zt&page=1&userid=42"),
        std::string::npos)
        << sent.url;
    const std::vector<std::pair<std::string, std::string>> pairs {
        { "m", "comment" }, { "newsid", id }, { "func", "zt" }, { "page", "1" }, { "userid", "42" },
    };
    EXPECT_EQ(sent.query(), pairs);
}

TEST_F(NewsCommentViewControllerTest, AFailedLaterPageIsAskedAgainAndShownWithANotice)
{
    open();
    answer(page(30, { commentJson("1"), commentJson("2") }));
    screen->getMoreData();
    ASSERT_NE(transport.last().url.find("page=2"), std::string::npos);
    ASSERT_TRUE(transport.failLatest(-1001));
    process.runUntilIdle();
    EXPECT_FALSE(screen->waitesr) << "rows are shown: the failure is a notice";
    EXPECT_FALSE(noticeText().empty());
    // The failed request did not move the page counter on, so the next one is for page 2 again,
    // not 3.
    screen->getMoreData();
    EXPECT_NE(transport.last().url.find("page=2"), std::string::npos) << "the failed page is asked again";
}

// Page 2 fails or comes back without comment data: the comments shown stay, and so do the footer
// and the load-more row, which ask for page 2 again; a real page 2 then appends.
TEST_F(NewsCommentViewControllerTest, AFailedOrUnreadableLaterPageKeepsTheCommentsAndTheFooter)
{
    open();
    auto comments = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        comments.push_back(commentJson(std::to_string(100 + i)));
    answer(page(60, comments));
    auto& table = *screen->tableView;
    const int sections = table.numberOfSections(); // header, 最新评论, 20 comments, load-more
    ASSERT_EQ(sections, 23);
    ASSERT_TRUE(screen->refreshFooterView);

    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    // Only the first case is a transport failure; the others arrive with status 200, so just the
    // body can show that no comments came. Each step runs after the ask, because it acts on the
    // request sent last.
    const Case cases[] = {
        { "offline", [&] { transport.failLatest(-1009); } },
        { "a reply that is not JSON", [&] { transport.respondLatest(200, "<html>"); } },
        { "an empty object", [&] { transport.respondLatest(200, "{}"); } },
        { "a message instead of comments", [&] { transport.respondLatest(200, R"({"error":"服务器忙"})"); } },
        { "comments of the wrong kind", [&] { transport.respondLatest(200, R"({"variable":7})"); } },
        { "an unknown gate", [&] { transport.respondLatest(200, R"({"level":"busy","error":"稍后再试"})"); } },
    };
    // Flipped before it is read, so the first case asks by the row, the second by the footer, and
    // six cases give three of each.
    bool byRow = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t sent = transport.requests().size();
        // By turns the footer and the load-more row ask.
        if ((byRow = !byRow))
            screen->tableView_didSelectRowAtIndexPath(table, { sections - 1, 0 });
        else
            screen->refreshFooterView->tapLoad();
        ASSERT_EQ(transport.requests().size(), sent + 1);
        EXPECT_NE(transport.last().url.find("&page=2&"), std::string::npos) << transport.last().url;
        c.fail();
        process.runUntilIdle();
        EXPECT_EQ(table.numberOfSections(), sections) << "the comments and the load-more row stay";
        ASSERT_TRUE(screen->refreshFooterView) << "the footer stays";
        EXPECT_TRUE(screen->refreshFooterView->superview());
        // The counter stays at the last page shown. A request asks for the page after it, so it
        // may move only when comments have arrived.
        EXPECT_EQ(screen->page, 1);
        EXPECT_FALSE(noticeText().empty()) << "the failure is told";
        // The notice has to run out before the next case, or its text would pass for that case's
        // own.
        process.advance(ui::Notice::defaultDelay);
    }
    screen->refreshFooterView->tapLoad();
    EXPECT_NE(transport.last().url.find("&page=2&"), std::string::npos);
    answer(page(60, { commentJson("200"), commentJson("201") }));
    EXPECT_EQ(table.numberOfSections(), sections + 2);
    EXPECT_TRUE(screen->refreshFooterView);
}

TEST_F(NewsCommentViewControllerTest, AnEmptyFirstPageLeavesNoEarlierRowsUnderThePlaceholder)
{
    open();
    answer(page(2, { commentJson("1"), commentJson("2") }));
    ASSERT_EQ(screen->tableView->numberOfSections(), 4);
    // Asks for the first page anew while two comments are shown. The empty reply has to clear
    // them: of header, title and two comments only the header section is left.
    screen->getData();
    answer(page(0, nlohmann::json::array()));
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
    ASSERT_TRUE(screen->expectionView);
    EXPECT_EQ(screen->expectionView->errLabel()->text(), "暂无评论，抢个沙发吧~");
}

TEST_F(NewsCommentViewControllerTest, LikesSendOneRequestPerCommentAndAReplacedLikeCanBeSentAgain)
{
    open(true);
    answer(page(3, { commentJson("1", 5, 1, 1), commentJson("2", 5), commentJson("3", 7) }));
    // Sections: header, 最新评论, then the comments at 2, 3, 4.
    const int liked = 2, second = 3, third = 4;

    screen->zanButtonClicked(liked);
    EXPECT_EQ(likeRequests(), 0) << "the reader liked it already";

    // Both taps come before a reply. The id waits in zanArray until one arrives, and a tap on a
    // waiting comment sends nothing.
    screen->zanButtonClicked(second);
    screen->zanButtonClicked(second);
    EXPECT_EQ(likeRequests(), 1) << "two quick taps send one request";
    EXPECT_EQ(transport.last().url.find("m=comment_remark") != std::string::npos, true);

    // One like is pending at a time: this one takes the place of comment 2's, which therefore
    // stays unmarked and may be sent again further down.
    screen->zanButtonClicked(third);
    EXPECT_EQ(likeRequests(), 2);
    EXPECT_EQ(screen->zanArray, std::vector<std::string> { "3" }) << "the replaced like is no longer pending";
    // "had_remark" without "support" marks the comment and keeps its count.
    answer(R"({"status":"had_remark"})");
    auto thirdComment = screen->state.commentAt(4);
    EXPECT_EQ(thirdComment->is_support, 1);
    EXPECT_EQ(thirdComment->support, "7");

    screen->zanButtonClicked(second);
    EXPECT_EQ(likeRequests(), 3) << "the replaced comment can be liked again";
    // A success without a count adds one to the comment's own number, 5 to 6, unlike the
    // had_remark above, which left 7 alone. The finished like leaves zanArray.
    answer(R"({"status":"success"})");
    EXPECT_EQ(screen->state.commentAt(3)->support, "6");
    EXPECT_EQ(screen->state.commentAt(3)->is_support, 1);
    EXPECT_TRUE(screen->zanArray.empty());
}

TEST_F(NewsCommentViewControllerTest, APostGoesThroughThePanelWithItsSpacesAndReloadsThePage)
{
    open();
    answer(page(1, { commentJson("1") }));
    screen->commentWithOpen(true);
    auto panel = screen->panelHost()->panel();
    ASSERT_TRUE(panel);
    // The length is checked on the trimmed text: 1 character here, 2 for the text below, which
    // passes. The trimming is for the check only, since the post carries the spaces as typed.
    panel->commentTextView()->setText(" a ");
    panel->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(transport.requests().size(), 1u) << "one character after trimming is refused";
    EXPECT_EQ(noticeText(), "请至少输入两个字符");
    process.advance(2.0);

    panel->commentTextView()->setText(" ab ");
    panel->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    const auto& post = transport.last();
    EXPECT_NE(post.url.find("news.php?m=comment&act=add"), std::string::npos);
    EXPECT_EQ(post.field("content"), " ab ");
    EXPECT_EQ(post.field("newsid"), "7");
    EXPECT_EQ(post.field("func"), "zt");
    EXPECT_EQ(post.field("pre_comment"), "");
    EXPECT_EQ(post.field("username"), "") << "logged out";
    EXPECT_EQ(post.field("userid"), "");

    answer(R"({"status":"success","msg":"评论成功","comment_data_id":"9"})");
    EXPECT_EQ(noticeText(), "评论成功");
    EXPECT_EQ(panel->commentTextView()->text(), "");
    // Counted after the reply has been handled: the reload is not sent together with the success
    // but by a timer, within the next second.
    const size_t before = transport.requests().size();
    process.advance(1.0);
    ASSERT_EQ(transport.requests().size(), before + 1);
    EXPECT_NE(transport.last().url.find("m=comment&newsid=7&func=zt&page=1"), std::string::npos);
}

TEST_F(NewsCommentViewControllerTest, AFailedPostTellsTheRefusalOrTheTransportFailure)
{
    open();
    answer(page(1, { commentJson("1") }));
    screen->sendComment("第一条");
    answer(R"({"status":"success","msg":"评论成功"})");
    testsupport::expectPostFailuresTellTheirOwnReason(process, *window, [this] { screen->sendComment("再来一条"); });
}

TEST_F(NewsCommentViewControllerTest, AReplyQuotesItsTargetAndKeepsTheDraftOnlyForTheSameTarget)
{
    open(true);
    answer(page(2, { commentJson("1"), commentJson("2") }));
    // Tapping a short comment starts a reply to it.
    screen->tableView_didSelectRowAtIndexPath(*screen->tableView, { 2, 0 });
    auto panel = screen->panelHost()->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->tipsLabel()->text(), "回复：读者1");
    panel->commentTextView()->setText("写了一半");
    screen->close(*panel);
    screen->tableView_didSelectRowAtIndexPath(*screen->tableView, { 2, 0 });
    EXPECT_EQ(panel->commentTextView()->text(), "写了一半") << "the same target keeps its draft";
    screen->close(*panel);
    screen->commentWithOpen(true);
    EXPECT_EQ(panel->commentTextView()->text(), "") << "another target drops it";
    EXPECT_EQ(panel->tipsLabel()->text(), "请输入评论内容");

    // Section 3 holds comment 2, so the post must name id 2 as the one it answers.
    screen->clickToCommentAction(screen->state.commentAt(3));
    panel->commentTextView()->setText("回复二");
    panel->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(transport.last().field("pre_comment"), "2");
    EXPECT_EQ(transport.last().field("userid"), "42");
    EXPECT_EQ(transport.last().field("username"), "小明");
}

TEST_F(NewsCommentViewControllerTest, ThePanelRestsOnTheKeyboardAndGoesBelowTheScreen)
{
    open();
    screen->commentWithOpen(true);
    process.advance(1.0);
    auto host = screen->panelHost();
    auto panel = host->panel();
    const auto at = host->positions();
    EXPECT_TRUE(host->isOpen());
    EXPECT_TRUE(panel->commentTextView()->isFirstResponder());
    // The panel's lower edge sits a keyboard's height above applicationHeight + strip, so its top
    // is that sum less the panel's and the keyboard's heights. The clock is moved on before each
    // reading, as the frames are checked at rest.
    EXPECT_EQ(panel->frame().minY(), at.applicationHeight + at.strip - panel->frame().height() - ui::Keyboard::height());
    screen->close(*panel);
    process.advance(1.0);
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(panel->frame().minY(), at.hidden());
}

TEST_F(NewsCommentViewControllerTest, APaperArticlesCommentsAndPostsNameDateEditionAndId)
{
    // Set before open, since the first request is already built with them: with showPaper the id
    // becomes date, edition and article id joined by underscores, here 2016-03-05_A03_7 instead of
    // 7. A post has to use the same form, or it would name another article than the list does.
    screen->showPaper = true;
    screen->showTime = "2016-03-05";
    screen->banci = "A03";
    open();
    EXPECT_NE(transport.last().url.find("newsid=2016-03-05_A03_7&"), std::string::npos);
    screen->sendComment("好文章");
    EXPECT_EQ(transport.last().field("newsid"), "2016-03-05_A03_7");
}

TEST_F(NewsCommentViewControllerTest, ALoginResumesTheActionThatAskedForIt)
{
    // With this setting on, commenting needs a login. The page then keeps what was asked for in
    // gotoLoginType, 0 for a comment and 1 for a like, and runs it from succesChangeAccount; -1
    // means that nothing is waiting.
    base::UserDefaults::standard().set(HttpUpdate::kCommentLoginKey, base::Value(true));
    open();
    answer(page(1, { commentJson("1", 2) }));

    screen->commentWithOpen(true);
    process.runUntilIdle();
    EXPECT_FALSE(screen->panelHost()) << "no panel before the login";
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back()));
    EXPECT_EQ(screen->gotoLoginType, 0);
    logIn();
    screen->succesChangeAccount();
    EXPECT_EQ(screen->gotoLoginType, -1);
    ASSERT_TRUE(screen->panelHost());
    EXPECT_TRUE(screen->panelHost()->isOpen());

    // A like asked for while logged out is sent after the login.
    screen->isLogin = false;
    // The page goes by its own isLogin flag here: clearing it is enough to hold the like back for
    // a login, though the active user is still set.
    screen->zanButtonClicked(2);
    EXPECT_EQ(screen->gotoLoginType, 1);
    EXPECT_EQ(likeRequests(), 0);
    screen->succesChangeAccount();
    EXPECT_EQ(likeRequests(), 1);
}

TEST_F(NewsCommentViewControllerTest, AnEmbeddedPageHandsItsLoginsToTheArticle)
{
    auto article = openArticle();
    auto embedded = article->commentPage;
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->newsdetailvc.lock(), article);

    struct Case {
        int action;
        int articleCode;
    };
    // The article keeps the page's codes 0, 1 and 2 shifted by 4, so a like, 1, is kept as 5. That
    // leaves them distinct from codes of its own, such as the 7 of a favourite in the next test.
    for (const auto& c : { Case { 0, 4 }, Case { 1, 5 }, Case { 2, 6 } }) {
        article->commentGologinAction(c.action);
        process.runUntilIdle();
        EXPECT_EQ(article->loader()->gotoLoginType(), c.articleCode);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back()));
        (void)navigation->popViewControllerAnimated(false);
    }
    // After the login the article runs the page's panel.
    logIn();
    article->commentGologinAction(0);
    article->succesChangeAccount();
    EXPECT_EQ(article->loader()->gotoLoginType(), -1);
    EXPECT_TRUE(embedded->isLogin);
    ASSERT_TRUE(embedded->panelHost());
    EXPECT_TRUE(embedded->panelHost()->isOpen());
}

TEST_F(NewsCommentViewControllerTest, ALoginForAnotherActionOfTheArticleAlsoGivesTheEmbeddedPageItsReader)
{
    auto article = openArticle();
    auto embedded = article->commentPage;
    ASSERT_TRUE(embedded);
    ASSERT_FALSE(embedded->isLogin);

    // A favourite asked for the login; the page's later posts and likes go as the new reader,
    // whose id the request's token is made for.
    article->loader()->setGotoLoginType(7);
    logIn();
    article->succesChangeAccount();
    EXPECT_TRUE(embedded->isLogin);
    ASSERT_TRUE(embedded->loginunit);
    EXPECT_EQ(embedded->loginunit->uid, LoginHttp::getActiveUser()->uid);
}

TEST_F(NewsCommentViewControllerTest, AFoldedChainOpensToAllItsFloors)
{
    open();
    auto chained = commentJson("9");
    chained["pre_posts"] = nlohmann::json::array();
    // Opened, the section has 5 rows, the comment and its four floors, so row n is floor n, kept
    // at index n - 1 of prePosts; folded, it has 4.
    for (int i = 1; i <= 4; ++i)
        chained["pre_posts"].push_back({ { "id", std::to_string(i) }, { "username", "楼主" }, { "content", "楼" + std::to_string(i) } });
    std::string longText;
    // Only the first floor is long enough to be folded, with 51 characters against 2 in the
    // others, which are answered on the first tap.
    for (int i = 0; i < 51; ++i)
        longText += "长";
    chained["pre_posts"][0]["content"] = longText;
    answer(page(1, { chained }));
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(2), 4);
    screen->floorMoreButtonClicked(2);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(2), 5);
    logIn();
    screen->reloadUserAction();
    // A folded floor opens on the first tap and is answered on the second; the flag stays on the
    // comment through the reload.
    auto first = screen->state.commentAt(2)->prePosts[0];
    screen->tableView_didSelectRowAtIndexPath(*screen->tableView, { 2, 1 });
    EXPECT_TRUE(first->isOpen);
    EXPECT_FALSE(screen->preUnit);
    screen->tableView_didSelectRowAtIndexPath(*screen->tableView, { 2, 1 });
    EXPECT_EQ(screen->preUnit, first);
    screen->tableView_didSelectRowAtIndexPath(*screen->tableView, { 2, 4 });
    EXPECT_EQ(screen->preUnit->sortid, "4");
}

// A quote shows once on the page: as floors when the comment carries its chain, else in the
// comment's own box, and each row stands as high as what it draws.
TEST_F(NewsCommentViewControllerTest, AQuoteShowsOnceAsFloorsOrAsTheBox)
{
    open();
    const nlohmann::json quote { { "id", "1" }, { "username", "老街坊" }, { "content", "多听听意见" } };
    // Comment 9 carries the quote twice, as its own quote and as a chain, and must show it only as
    // a floor; comment 8 has no chain and falls back to the box.
    auto chained = commentJson("9");
    chained["pre_comment"] = quote;
    chained["pre_posts"] = nlohmann::json::array({ quote });
    auto boxed = commentJson("8");
    boxed["pre_comment"] = quote;
    answer(page(2, { chained, boxed }));
    window->layoutIfNeeded();

    struct Case {
        int section;
        bool box;
        int rows;
    };
    for (const Case c : { Case { 2, false, 2 }, Case { 3, true, 1 } }) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(screen->tableView->numberOfRowsInSection(c.section), c.rows);
        auto cell = std::dynamic_pointer_cast<NewsCommentCell>(screen->tableView->cellForRowAtIndexPath({ c.section, 0 }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->preCommentView->isHidden(), c.box);
        // A copy without the quote gives the height the row would have with no box. A row whose
        // quote stands as a floor must have just that height, or the hidden box would leave a gap;
        // a row with the box must reach at least to its lower edge.
        auto unquoted = *screen->state.commentAt(c.section);
        unquoted.pre_comment_uid.clear();
        const double plain = CommentRule::commentRow(unquoted, false, 320).height;
        const double height = screen->tableView->rectForRowAtIndexPath({ c.section, 0 }).height();
        if (c.box)
            EXPECT_GE(height, cell->preCommentView->frame().maxY());
        else
            EXPECT_EQ(height, plain);
    }
}

// Escape in the window is the open panel's close, on the page itself or, for the page embedded
// in an article, on the article that shows it; the draft stays.
TEST_F(NewsCommentViewControllerTest, EscapeClosesTheOpenPanelOfAPageAlsoInsideItsArticleAndKeepsTheDraft)
{
    open();
    EXPECT_FALSE(screen->accessibilityPerformEscape()) << "no panel open: the stack goes back";
    screen->commentWithOpen(true);
    auto host = screen->panelHost();
    ASSERT_TRUE(host && host->isOpen());
    auto text = host->panel()->commentTextView();
    text->insertText("很好");
    // The result tells whether the escape was used up: true for the one that closes the panel,
    // false before and after it, when the stack may take it.
    EXPECT_TRUE(screen->accessibilityPerformEscape());
    EXPECT_FALSE(host->isOpen());
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(text->text(), "很好");
    EXPECT_FALSE(screen->accessibilityPerformEscape());

    // Pushed on top of the first page in the same stack. The escape goes to the article, which
    // closes its page's panel and, having used it up, stays on the stack itself.
    auto article = openArticle();
    auto embedded = article->commentPage;
    ASSERT_TRUE(embedded);
    embedded->commentWithOpen(true);
    ASSERT_TRUE(embedded->panelHost() && embedded->panelHost()->isOpen());
    embedded->panelHost()->panel()->commentTextView()->insertText("好");
    EXPECT_TRUE(article->accessibilityPerformEscape());
    EXPECT_FALSE(embedded->panelHost()->isOpen());
    EXPECT_EQ(embedded->panelHost()->panel()->commentTextView()->text(), "好");
    EXPECT_EQ(navigation->topViewController(), article);
}
