/*
 * Drives a question channel's list through its bar of two buttons, its rows and its photo gallery,
 * with a fake transport answering the requests and a test clock moving time. The fixture puts the
 * list on screen with its first load still unanswered, so a test that counts or answers later
 * requests has to answer that load first. Button taps go through sendActions, and
 * process.runUntilIdle or process.advance then lets their results arrive before anything is
 * checked. Pushed scenes are looked up on the navigation controller, while the question composer
 * is looked up as the list's presented controller.
 */
#include "News/Lists/HomeTableViewController.h"

#include "Account/LoginViewController.h"
#include "Community/MyQuestionViewController.h"
#include "Community/PostTieViewController.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/LoginedController.h"
#include "News/Lists/ItemlistViewController.h"
#include "News/Lists/QuestionTags.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/PercentActivityView.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/PostTieViewControllerTestApi.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

std::shared_ptr<AskInfoDetailEntity> question(int pictures)
{
    auto entity = std::make_shared<AskInfoDetailEntity>();
    for (int i = 0; i < pictures; ++i)
        entity->imgs.push_back("http://pic/" + std::to_string(i) + ".jpg");
    return entity;
}

// A question channel's list, the root of a drag-back navigation stack on screen.
class QuestionChannel : public ::testing::Test {
protected:
    // The order matters. The transport is fetched and the scenes are registered before the list
    // comes on screen, and the channel is set before the navigation controller takes the list,
    // since the first load and the bar depend on them. The closing runUntilIdle leaves that first
    // request waiting for a reply.
    QuestionChannel()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        window->makeKeyAndVisible();
        list->topForumunit = std::make_shared<NewsCatogoryEntity>();
        list->topForumunit->cid = "40";
        list->topForumunit->style = 2;
        navigation = std::make_shared<MLNavigationController>(list);
        window->setRootViewController(navigation);
        process.runUntilIdle();
    }

    // Searches the bar's direct subviews by exact title and returns null when no button has it.
    // The first test asserts on both titles before it uses a result unchecked.
    std::shared_ptr<ui::Button> barButton(const std::string& title)
    {
        for (const auto& view : list->questionBar->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->title() == title)
                return button;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the process exists before the
    // window and the list and outlives them both.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<HomeTableViewController> list = std::make_shared<HomeTableViewController>();
    // Filled in the constructor body, because it needs the finished list as its root.
    std::shared_ptr<MLNavigationController> navigation;
};

}

TEST_F(QuestionChannel, TheBarLeavesRoomAndLoggedOutBothButtonsOpenTheLoginScene)
{
    ASSERT_TRUE(list->questionBar && list->questionBar->superview());
    // Heights are taken from the list's own view, as the navigation controller may give it less
    // than the window's 568 points. The table must end exactly where the 50 point bar begins.
    const double height = list->view()->frame().height();
    EXPECT_EQ(list->questionBar->frame(), (ui::Rect { 0, height - 50, 320, 50 }));
    EXPECT_EQ(list->tableView->frame().height(), height - 50);

    for (const char* title : { "我来提问", "我的提问" }) {
        auto button = barButton(title);
        ASSERT_TRUE(button) << title;
        button->sendActions(ui::ControlEvent::TouchUpInside);
        process.runUntilIdle();
        // A login scene left on top would satisfy the check for the next button too, so the stack
        // is popped to its root before the loop goes on.
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController())) << title;
        (void)navigation->popToRootViewControllerAnimated(false);
        process.runUntilIdle();
    }

    // The login state lives in a shared instance that the buttons consult when tapped, so the same
    // bar now leads elsewhere without being rebuilt.
    LoginedController::shareInstance().setLoginedState(true);
    barButton("我的提问")->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<MyQuestionViewController>(navigation->topViewController()));
    (void)navigation->popToRootViewControllerAnimated(false);
    process.runUntilIdle();
    barButton("我来提问")->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    // The composer is presented over the list rather than pushed, so
    // navigation->topViewController() would not find it.
    auto composer = std::dynamic_pointer_cast<PostTieViewController>(list->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->postType, 0);
    // This is the cid the fixture gave the channel: the composer has to post into the channel
    // whose bar was tapped.
    EXPECT_EQ(composer->currentCid, "40");
}

TEST_F(QuestionChannel, OpeningOneTextLeavesTheOtherClosed)
{
    // Opening the answer of row 1 and then the content of row 0 shows that the two flags are
    // separate and kept per row. A mix-up of either the rows or the texts would set one of the
    // flags expected to be false.
    list->listArray = { question(0), question(0) };
    list->answerMoreButtonClicked(1);
    auto second = std::get<std::shared_ptr<AskInfoDetailEntity>>(list->listArray[1]);
    EXPECT_TRUE(second->isAnswerOpen);
    EXPECT_FALSE(second->isContentOpen);
    list->contentMoreButtonClicked(0);
    auto first = std::get<std::shared_ptr<AskInfoDetailEntity>>(list->listArray[0]);
    EXPECT_TRUE(first->isContentOpen);
    EXPECT_FALSE(first->isAnswerOpen);
}

TEST_F(QuestionChannel, ARowPictureOpensTheGalleryAtItsIndexWithoutDragBackUntilItCloses)
{
    EXPECT_EQ(QuestionTags::picture(2, 1), 180007);
    // The rows hold 1, 0 and 3 pictures, so the count of 3 below can come from neither of the
    // other rows. The list remembers row and index in showImgRow and showImgIndex.
    list->listArray = { question(1), question(0), question(3) };
    list->picButtonClicked(2, 1);
    EXPECT_EQ(list->showImgRow, 2);
    EXPECT_EQ(list->showImgIndex, 1);
    // Opening takes time on the test clock, so half a second passes before the gallery is looked
    // for on the stack.
    process.advance(0.5);
    process.runUntilIdle();
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->topViewController());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(list->numberOfPhotos(), 3);
    EXPECT_FALSE(navigation->canDragBack);

    // Closing goes through the gallery's callback to the list, which pops the gallery and gives
    // drag-back to the navigation again. No fake image view is at hand here, hence the null.
    list->photoDidClicked_photoIndex_fakeImgView(*gallery, 1, nullptr);
    process.runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_TRUE(navigation->canDragBack);
}

TEST_F(QuestionChannel, InASingleListTheBarSitsAtTheBottomOfTheScreen)
{
    // This screen holds a list of its own in contentNewsView, so the bar and table checked below
    // belong to that embedded list and not to the fixture's one.
    auto screen = std::make_shared<ItemlistViewController>();
    screen->categoryEntity = list->topForumunit;
    navigation->pushViewController(screen, false);
    process.runUntilIdle();
    auto embedded = screen->contentNewsView;
    ASSERT_TRUE(embedded->questionBar && embedded->questionBar->superview());
    // The embedded list need not start at the window's origin, so the bar is converted to window
    // coordinates before comparing: 568 - 50 = 518.
    const auto bar = embedded->questionBar->convertRectTo(embedded->questionBar->bounds(), window.get());
    EXPECT_EQ(bar, (ui::Rect { 0, 518, 320, 50 }));
    EXPECT_EQ(embedded->tableView->frame().height(), embedded->view()->frame().height() - 50);
}

TEST_F(QuestionChannel, ASentQuestionReloadsTheListUnderTheProgressStrip)
{
    // Answers the load begun by the fixture, so that the single extra request counted below can be
    // nothing but the reload.
    ASSERT_TRUE(process.transport().respondLatest(200, R"({"variable":{"list":[]}})"));
    process.runUntilIdle();
    LoginedController::shareInstance().setLoginedState(true);
    barButton("我来提问")->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    auto composer = std::dynamic_pointer_cast<PostTieViewController>(list->presentedViewController());
    ASSERT_TRUE(composer);
    // Counted after the composer is up, so a request made by opening it would not be taken for the
    // reload.
    const size_t sent = process.transport().requests().size();

    // Calls the composer's success step directly, without filling in a question or answering a
    // post. The next test goes the whole way through the post button.
    composer->senderPosted();
    process.advance(1.0);
    EXPECT_FALSE(list->presentedViewController());
    // The reload asks for page 1 and is left unanswered, which is why the progress strip is still
    // in place at the end.
    ASSERT_EQ(process.transport().requests().size(), sent + 1);
    EXPECT_EQ(process.transport().last().url, list->listAddress(1));
    EXPECT_TRUE(list->percentActiveView && list->percentActiveView->superview()) << "the progress strip";
}

// The server took the question: its notice stays on the window for its whole time, whatever the
// list's reload brings, and the list keeps the rows it showed. Once that notice is gone, a
// failed load tells of itself again.
TEST_F(QuestionChannel, TheNoticeOfASentQuestionStaysWhateverTheReloadBrings)
{
    // Three rows are loaded first, so that a failed reload has something it could wrongly clear.
    auto asked = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        asked.push_back({ { "question", "问" + std::to_string(i) }, { "content", "描述" } });
    const std::string firstPage
        = nlohmann::json { { "data", { { "data", asked }, { "pages", 1 }, { "cats", nlohmann::json::array() } } } }.dump();
    ASSERT_TRUE(process.transport().respondLatest(200, firstPage)); // kept as the list's offline copy
    process.runUntilIdle();
    ASSERT_EQ(list->listArray.size(), 3u);
    LoginedController::shareInstance().setLoginedState(true);

    // Each reload function answers whichever request was sent last, so it must be called while the
    // list's own request is the latest one. The table covers two unusable replies with status 200,
    // a 500 and two transport errors.
    struct Case {
        const char* name;
        std::function<void(testsupport::FakeTransport&)> reload;
    };
    const Case cases[] = {
        { "a reply that is not JSON", [](testsupport::FakeTransport& fake) { fake.respondLatest(200, "<html>"); } },
        { "a reply without questions", [](testsupport::FakeTransport& fake) { fake.respondLatest(200, R"({"data":7})"); } },
        { "a server error", [](testsupport::FakeTransport& fake) { fake.respondLatest(500, "oops"); } },
        { "offline", [](testsupport::FakeTransport& fake) { fake.failLatest(net::UrlError::NotConnectedToInternet); } },
        { "timed out", [](testsupport::FakeTransport& fake) { fake.failLatest(net::UrlError::TimedOut); } },
    };
    // The cases share one list, so each round must end with the composer gone, the three rows in
    // place and the notices expired, or the next round starts from the wrong state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        barButton("我来提问")->sendActions(ui::ControlEvent::TouchUpInside);
        // The test clock runs on for a second so that the presentation has finished before the
        // fields are filled in.
        process.advance(1.0);
        auto composer = std::dynamic_pointer_cast<PostTieViewController>(list->presentedViewController());
        ASSERT_TRUE(composer);
        testsupport::PostTieViewControllerTestApi inside(*composer);
        inside.subjectTextView()->setText("路灯不亮");
        inside.contentTextView()->setText("小区门口");
        inside.postButton()->sendActions(ui::ControlEvent::TouchUpInside);
        process.runUntilIdle();
        // Confirms that the post is the latest request before respondLatest is used. Otherwise the
        // success reply could go to another request.
        ASSERT_EQ(process.transport().last().field("m"), "question");
        ASSERT_TRUE(process.transport().respondLatest(200, R"({"status":0,"msg":"提问成功"})"));
        process.runUntilIdle();
        // The reply to the post makes the list reload at once, so from here the latest request is
        // the reload, and that is what c.reload answers.
        ASSERT_EQ(process.transport().last().url, list->listAddress(1)) << "the reload";
        // The notice is kept by pointer, so that the check after the reload can tell this very
        // notice from a new one with the same text.
        auto sent = ui::Notice::noticeOn(*window);
        ASSERT_TRUE(sent && sent->isShowing());

        c.reload(process.transport());
        process.runUntilIdle();
        EXPECT_TRUE(sent->isShowing());
        EXPECT_EQ(sent->text(), "提问成功");
        EXPECT_EQ(ui::Notice::noticeOn(*window), sent) << "nothing over it";
        EXPECT_FALSE(list->hud && list->hud->isShowing()) << "no notice of the list over it";
        EXPECT_EQ(list->listArray.size(), 3u) << "the rows shown stay";
        // The notice's whole time has now passed on the test clock. Had the failed reload
        // restarted it or put another in its place, the checks before and after this step would
        // differ.
        process.advance(ui::Notice::defaultDelay);
        EXPECT_FALSE(sent->isShowing()) << "gone in its own time";
        EXPECT_FALSE(list->presentedViewController());

        // A later failure of the list is told again.
        list->getData();
        // The same failure now answers an ordinary load, with no sent notice on the window, and
        // this time the list's own hud has to appear.
        c.reload(process.transport());
        process.runUntilIdle();
        EXPECT_TRUE(list->hud && list->hud->isShowing());
        // Lets the hud run out, because the next round expects no notice of the list while its
        // question is being sent.
        process.advance(ui::Notice::defaultDelay);
    }
}
