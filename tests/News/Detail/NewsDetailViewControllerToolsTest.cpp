/*
 * Drives the article screen through a real navigation stack while the server, the share sheet and
 * the clock are test doubles. A test sets the screen's inputs, calls open() to push it, then
 * answer() to feed the reply that fills the tool bar. After that it taps bar buttons or calls the
 * screen's methods and reads the outcome from the bar, the favourites list, the recorded requests,
 * the share recorder or the notice on top. Inputs belong before open(), and a reply needs a load
 * to answer, so that order matters. Login state and favourites live outside the screen, so tests
 * that depend on them set them explicitly.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/VideoCell.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/PlexoPhotoView.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/FakeTransport.h"
#include "support/RecordingServices.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Members are built in declaration order and destroyed in reverse, so process comes first:
// transport is a reference into it, and the recorder, window and screen are made after it and go
// away before it.
struct NewsDetailViewControllerToolsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    testsupport::RecordingServices services;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    NewsDetailViewControllerToolsTest()
    {
        MyCollectUnit::registerArchiveClass();
        MainStoryboard::registerScenes();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Matches the id that answer() puts into the reply. A test wanting another value
        // overwrites it before open().
        screen->inputs.strId = "7";
    }

    // Pushes without animation and drains the queue, so the screen's bar can be used as soon as
    // this returns.
    void open()
    {
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }

    // Taken by value because the defaults are merged into it. With answer({}) the value starts as
    // null and update() turns it into an object.
    void answer(nlohmann::json variable)
    {
        // These four keys replace whatever the test passed under the same name, so a test cannot
        // vary id, title, time or address through this helper.
        variable.update({ { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "url", "http://x/a/7" } },
            true);
        // Unlike the four keys above, share is a mere default: a test that passes 0 keeps its 0.
        if (!variable.contains("share"))
            variable["share"] = 1;
        process.runUntilIdle(); // a load under way asks the server once its stored copy is read
        // A failed assertion here returns from this helper alone; the calling test carries on with
        // its next line.
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    // Dereferences without a check, so call it after open(), once the screen has its bar.
    NoteToolBar& bar() { return *screen->noteToolBar(); }
    static services::ShareResult result(int platform, services::ShareState state)
    {
        services::ShareResult made;
        made.platform = platform;
        made.state = state;
        return made;
    }
    // Changes the shared login controller, not the screen, so it can be called before open() or
    // after the reply has arrived.
    static void logIn(bool in) { LoginedController::shareInstance().setLoginedState(in); }
    // Gives an empty string when no notice is up, so a comparison with an expected text fails
    // instead of dereferencing null.
    std::string topNotice()
    {
        auto notice = ui::Notice::noticeOn(*ui::Application::shared().topWindow());
        return notice ? notice->text() : "";
    }
};

}

// --- The bar ---

TEST_F(NewsDetailViewControllerToolsTest, TheBarSitsAtTheBottomAndFollowsTheArticle)
{
    // The tab container's screens are taller than the screen; the bar stays at the screen's bottom.
    navigation->view()->setFrame({ 0, 0, 320, 1024 });
    open();
    ASSERT_TRUE(screen->noteToolBar());
    EXPECT_EQ(bar().superview().get(), screen->view().get());
    EXPECT_EQ(bar().frame().maxY(), 568); // the screen's bottom
    EXPECT_EQ(bar().state, 1);
    // The bar refers to its delegate weakly, hence the lock(). The cast turns the screen into its
    // delegate base, so both sides are pointers of the same type.
    EXPECT_EQ(bar().delegate.lock().get(), static_cast<NoteToolBarDelegate*>(screen.get()));

    // Every key here moves a control away from its usual look: 100000 is one past the largest
    // count shown in full, share 0 disables the button, and the nested remark "good" marks the
    // article as liked.
    answer({ { "cmtnum", 100000 }, { "comment", 1 }, { "share", 0 }, { "remark", { { "remark", "good" } } } });
    EXPECT_EQ(bar().commentNumLabel->text(), "99999+");
    EXPECT_FALSE(bar().shareButton->isEnabled());
    EXPECT_FALSE(bar().commentview->isHidden());
    EXPECT_EQ(bar().goodButton->image(), ui::Image::named("detail_good_al"));
}

// The buttons that act on the article are disabled, while going back stays enabled so the reader
// can leave.
TEST_F(NewsDetailViewControllerToolsTest, AnArticleWithoutAnIdCannotBeActedOn)
{
    screen->inputs.strId = "";
    open();
    for (const auto& button : { bar().collectButton, bar().goodButton, bar().shareButton, bar().commentButton, bar().commentBtn })
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(bar().gobackButton->isEnabled());
}

TEST_F(NewsDetailViewControllerToolsTest, APaperArticleHidesShareEvenWhenTheReplyAllowsIt)
{
    screen->inputs.showPaper = true;
    screen->inputs.funcString = "paper";
    screen->inputs.paperTime = "2016-03-05";
    screen->inputs.paperbanci = "A3";
    open();
    // The reply permits sharing on purpose: the button must stay hidden because of the paper
    // inputs, not because of the server.
    answer({ { "share", 1 }, { "comment", 1 } });
    EXPECT_TRUE(bar().shareButton->isHidden());
    EXPECT_EQ(bar().commentview->frame(), (ui::Rect { 55, 9, 160, 30 }));
    // The entry ends before the favourite, which sits beside the like and the right button with
    // no empty slot for the share button.
    EXPECT_LE(bar().commentview->frame().maxX(), bar().collectButton->frame().minX());
    // Equal edges mean no gaps. The entry ends at 55 + 160 = 215, for which
    // NoteToolBar::trailingButtonFrames(320, 215, 3) gives buttons 34 wide at 218, 252 and 286,
    // the last ending at 320.
    EXPECT_EQ(bar().collectButton->frame().maxX(), bar().goodButton->frame().minX());
    EXPECT_EQ(bar().goodButton->frame().maxX(), bar().rightButton->frame().minX());
    EXPECT_EQ(bar().rightButton->frame().maxX(), 320);
}

TEST_F(NewsDetailViewControllerToolsTest, TheCommentButtonsAskForALoginWhenTheArticleDoes)
{
    open();
    answer({ { "cmtlogin", 1 } });
    // Logging out after the reply shows that the login state is looked at when the button is
    // tapped.
    logIn(false);
    bar().commentButton->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(login);
    // The comment button leaves the login type at 0, whereas adding a favourite sets 7.
    EXPECT_EQ(screen->loader()->gotoLoginType(), 0);
}

// --- Favourites ---

TEST_F(NewsDetailViewControllerToolsTest, ALoggedOutReaderNeverSeesAFavouriteAndAddingAsksForALogin)
{
    logIn(false);
    auto stored = std::make_shared<MyCollectUnit>();
    // The stored entry carries this article's own address, so the list alone would call it a
    // favourite; being logged out has to override that.
    stored->collectUrl = screen->detailAddress();
    (void)MyCollectUnit::reSetCollectArray({ stored });
    open();
    answer({});
    EXPECT_FALSE(screen->isCollectOrNot());

    screen->collect();
    process.runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back()));
    EXPECT_EQ(screen->loader()->gotoLoginType(), 7);
    // Still the one entry from the setup: asking for a login neither adds a second one nor removes
    // the first.
    EXPECT_EQ(MyCollectUnit::getAllCollect().size(), 1u);
}

TEST_F(NewsDetailViewControllerToolsTest, TheFavouriteButtonAddsFirstAndRemovesTheArticle)
{
    logIn(true);
    auto other = std::make_shared<MyCollectUnit>();
    // An unrelated entry shows two things: a new favourite goes in front of it, and removal leaves
    // it alone.
    other->collectUrl = "http://elsewhere";
    (void)MyCollectUnit::reSetCollectArray({ other });
    // The list item the screen was opened from supplies the favourite's picture, checked below as
    // picurl.
    screen->inputs.newsunit = std::make_shared<NewsUnit>();
    screen->inputs.newsunit->thumbImgaeUrl = "http://x/t.jpg";
    open();
    answer({ { "cmtnum", 3 } });

    bar().collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    // The list is read without draining the queue, so the tap has to store the favourite before it
    // returns.
    auto list = MyCollectUnit::getAllCollect();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->collectUrl, screen->detailAddress());
    EXPECT_EQ(list[0]->picurl, "http://x/t.jpg");
    EXPECT_TRUE(screen->isCollectOrNot());
    EXPECT_EQ(bar().collectButton->image(), ui::Image::named("detail_collect_yes"));
    EXPECT_EQ(topNotice(), "收藏成功");

    // The same button now takes the removal path, because the article is already in the list.
    bar().collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    list = MyCollectUnit::getAllCollect();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->collectUrl, "http://elsewhere");
    EXPECT_EQ(bar().collectButton->image(), ui::Image::named("detail_collect_no"));
    EXPECT_EQ(topNotice(), "取消收藏");
}

// Favourites are keyed by detailAddress(), so the same id 7 opened from topic 12 counts as a
// different favourite than the one opened from a plain list.
TEST_F(NewsDetailViewControllerToolsTest, AnArticleFromATopicHasItsOwnIdentity)
{
    logIn(true);
    auto fromList = std::make_shared<NewsDetailViewController>();
    fromList->inputs.strId = "7";
    screen->inputs.fromSubject = true;
    screen->inputs.subid = "12";
    EXPECT_NE(screen->detailAddress(), fromList->detailAddress());
    EXPECT_NE(screen->detailAddress().find("&src=zt&srcid=12"), std::string::npos);
}

// --- Sharing ---

TEST_F(NewsDetailViewControllerToolsTest, ASuccessfulShareAsksForTheRewardByThePlatformsName)
{
    open();
    answer({ { "description", "" } });
    screen->share();
    ASSERT_EQ(services.share->pending().size(), 1u);
    const auto& sheet = services.share->pending()[0];
    EXPECT_EQ(sheet.content.description, "http://x/a/7"); // an empty abstract shares the address
    // The same platforms in the same order as indices 0 to 6 of WebPageRules::sheetItem.
    EXPECT_EQ(sheet.sheetPlatforms, (std::vector<int> { 1, 24, 22, 23, 2, 19, 18 }));
    ASSERT_EQ(sheet.sheetItems.size(), 1u);
    EXPECT_EQ(sheet.sheetItems[0].title, "复制链接");

    // Counting from here proves that a success makes exactly one request, however many the load
    // made.
    const size_t before = transport.requests().size();
    // Platform 22 must come out as "weixisession" in the reward request.
    services.share->answer(result(22, services::ShareState::Success));
    process.runUntilIdle();
    ASSERT_EQ(transport.requests().size(), before + 1);
    const auto& reward = transport.last();
    EXPECT_EQ(reward.method, "POST");
    EXPECT_NE(reward.url.find("/kavu/user.php"), std::string::npos);
    EXPECT_EQ(reward.field("m"), "integral");
    EXPECT_EQ(reward.field("act"), "share");
    EXPECT_EQ(reward.field("share_type"), "weixisession");
    EXPECT_EQ(reward.field("func"), "news");
    EXPECT_EQ(topNotice(), "分享成功");

    // An unknown platform sends an empty name; a cancel asks nothing.
    screen->share();
    services.share->answer(result(99, services::ShareState::Success));
    process.runUntilIdle();
    EXPECT_EQ(transport.last().field("share_type"), "");
    const size_t afterSecond = transport.requests().size();
    screen->share();
    // Platform 1 is one the sheet offers, so the missing request is due to the cancel and not to
    // the platform.
    services.share->answer(result(1, services::ShareState::Cancel));
    process.runUntilIdle();
    EXPECT_EQ(transport.requests().size(), afterSecond);
}

TEST_F(NewsDetailViewControllerToolsTest, ANullAbstractKeepsThePreviousDescription)
{
    open();
    answer({ { "description", "摘要" } });
    screen->share();
    // Starts a second load, which gives the next answer() a request to reply to. The first share
    // is left unanswered, so two sheets are pending at the end.
    screen->getdata();
    answer({ { "description", nullptr } });
    screen->share();
    ASSERT_EQ(services.share->pending().size(), 2u);
    EXPECT_EQ(services.share->pending()[1].content.description, "摘要");
}

TEST_F(NewsDetailViewControllerToolsTest, AnArticleFromAFavouriteSharesTheFavouriteButCopiesItsOwnAddress)
{
    // The favourite's title, address and picture all differ from the reply's, so each expectation
    // tells which source was used.
    screen->inputs.collectUnit = std::make_shared<MyCollectUnit>();
    screen->inputs.collectUnit->collectUrl = "http://x/detail?id=7";
    screen->inputs.collectUnit->title = "收藏标题";
    screen->inputs.collectUnit->shareUrl = "http://x/share/7";
    screen->inputs.collectUnit->picurl = "http://x/fav.jpg";
    screen->inputs.collecturl = screen->inputs.collectUnit->collectUrl;
    open();
    answer({ { "description", "摘要" } });
    screen->share();
    const auto& sheet = services.share->pending().at(0);
    EXPECT_EQ(sheet.content.title, "收藏标题");
    EXPECT_EQ(sheet.content.url, "http://x/share/7");
    EXPECT_EQ(sheet.content.imageUrl, "http://x/fav.jpg");
    sheet.sheetItems.at(0).tapped();
    EXPECT_EQ(ui::Pasteboard::general().string(), "http://x/a/7");
    EXPECT_EQ(topNotice(), "复制成功");
}

TEST_F(NewsDetailViewControllerToolsTest, APaperArticleSendsPaperWithItsReward)
{
    screen->inputs.showPaper = true;
    screen->inputs.funcString = "paper";
    open();
    answer({});
    // Called directly, past the share sheet, with the platform name already resolved. The func
    // field follows the screen's inputs: "paper" here, "news" for an ordinary article.
    screen->shareFeedbackAction("qq");
    EXPECT_EQ(transport.last().field("func"), "paper");
    EXPECT_EQ(transport.last().field("share_type"), "qq");
}
