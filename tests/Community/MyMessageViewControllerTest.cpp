/*
 * Drives the message inbox through whole visits in a simulated process: a fake transport plays the
 * server, and a real navigation controller and window make the screen appear and disappear.
 * Messages get in by two paths, either seeded into the store with reSetMessageArray before the
 * screen opens or delivered as a reply to the fetch that an appearance sends. What comes out is
 * checked in the table and placeholder, in the message store, and in the user defaults that
 * remember the highest message number. Seeding has to come before open(), because the appearance
 * shows the stored rows at once. Message routing and row height are checked directly, without
 * opening the inbox.
 */
#include "Community/MyMessageViewController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/App/ItemRouting.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/SwipeDeleteController.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

// Builds a message without storing it; a test must hand it to reSetMessageArray to make it visible
// to the inbox. With the default userid 0 and no func it counts as a broadcast, which readers 7
// and 9 both see in the clearing test.
std::shared_ptr<MyMessageUnit> message(const std::string& id, const std::string& kind, int32_t userid = 0, const std::string& func = "")
{
    auto kept = std::make_shared<MyMessageUnit>();
    kept->strId = id;
    kept->content = "消息" + id;
    kept->mtype = kind;
    kept->userid = userid;
    kept->func = func;
    // A fixed time lets the routing test compare the article's date with the message's exactly.
    kept->time = base::Date { 1450000000 };
    return kept;
}

// The items are spliced in as they are, so callers pass finished JSON objects separated by commas.
std::string listReply(const std::string& items)
{
    return R"({"Message":{"messagestr":""},"variable":{"list":[)" + items + "]}}";
}

// Member order matters, since members are initialised from top to bottom: fake refers into
// process, and touches takes window, so both sources must be declared first.
struct InboxTest : ::testing::Test {
    // System 7: an alert view confirms the clearing.
    testsupport::TestProcess process { { .systemVersion = "7.1" } };
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<MyMessageViewController> inbox;
    testsupport::TouchDriver touches { window };

    // The scenes must be registered before the inbox is instantiated by its id. Reader 7 is made
    // the active user here, so messages with userid 7 belong to the inbox under test. EXPECT is
    // used because ASSERT returns from the enclosing function, which a constructor does not allow.
    InboxTest()
    {
        MainStoryboard::registerScenes();
        auto user = std::make_shared<LoginUnit>();
        user->uid = 7;
        EXPECT_TRUE(LoginHttp::resetActiveUser({ user }));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto scene = ui::ScreenRegistry::shared().instantiateViewController(MainStoryboard::name, MyMessageViewController::kSceneId);
        // The cast leaves inbox null when the scene yields another type; the first test asserts it
        // before using it.
        inbox = std::dynamic_pointer_cast<MyMessageViewController>(scene.object);
    }
    // Pushes the screen and lets pending work finish. The fetch it starts stays unanswered until
    // the test calls answer(), so checks made directly after open() see the stored messages alone.
    // To open the inbox a second time, pop it first.
    void open()
    {
        navigation->pushViewController(inbox, false);
        process.runUntilIdle();
    }
    // Replies to the most recent request, so call it while the inbox fetch is the last one sent.
    void answer(const std::string& body)
    {
        fake.respondLatest(200, body);
        process.runUntilIdle();
    }
    // Dereferences both inbox and exview, so the tests call it after open().
    bool placeholderShown() const { return !inbox->exview->isHidden(); }
};

}

TEST_F(InboxTest, AnEmptyInboxShowsThePlaceholderUntilTheFetchBringsMessages)
{
    ASSERT_TRUE(inbox) << "a scene of the main storyboard";
    open();
    EXPECT_TRUE(placeholderShown());
    EXPECT_EQ(inbox->exview->errLabel()->text(), "暂无推送消息");
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.last().url, "http://127.0.0.1:8080/kavu/news.php?m=push");
    EXPECT_EQ(fake.last().field("type"), "notice");
    EXPECT_FALSE(fake.last().field("mid")) << "KMID 0 sends no number";
    EXPECT_FALSE(fake.last().field("tp"));

    // The items carry 120 and 119; the number kept for the next fetch is 120.
    answer(listReply(R"({"id":"1","title":"一","m":"news","mid":120},{"id":"2","title":"二","m":"zt","mid":119})"));
    EXPECT_FALSE(placeholderShown());
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 2);
    EXPECT_EQ(base::UserDefaults::standard().integer(HttpMessage::kMidKey), 120);

    // The next appearance sends the number; a first new message below it leaves it.
    navigation->popViewControllerAnimated(false);
    // The pop before this push is what makes it a new appearance, and so a new fetch.
    navigation->pushViewController(inbox, false);
    process.runUntilIdle();
    EXPECT_EQ(fake.last().field("mid"), "120");
    answer(listReply(R"({"id":"3","title":"三","m":"news","mid":90})"));
    EXPECT_EQ(base::UserDefaults::standard().integer(HttpMessage::kMidKey), 120);
    // Two rows from the first reply plus one from the second: a reply is merged into the list and
    // does not replace it.
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 3);

    // A failed fetch changes nothing.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(inbox, false);
    process.runUntilIdle();
    fake.fail(-1001);
    process.runUntilIdle();
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 3);
}

// Covers the height formula first, on a message that is never stored, and then a deletion that
// must reach both the table and the store.
TEST_F(InboxTest, RowsAreAsHighAsTheirTextAndDeletingTheLastShowsThePlaceholder)
{
    auto one = message("1", "news");
    one->content = "一条很长的消息，足够折成两行以上的文字，用来检查行高的计算规则是否与标题的高度一致";
    // The text is measured at a width of 294, which is 26 less than the 320 point screen, and 46
    // is added for the rest of the row. A change to the cell's margins or title font has to be
    // matched in rowHeight, or long titles no longer fit.
    EXPECT_EQ(MyMessageViewController::rowHeight(*one),
        SystemUtils::heightForString_withFont_withWidth(one->content, ui::Font::boldSystemFont(17), 294) + 46);

    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ message("1", "news") }));
    open();
    // No reply has been given yet, so this row can come from the store alone.
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 1) << "shown from the store at once";
    inbox->swipe->setEditing(true, { 0, 0 });
    inbox->swipe->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // The placeholder is checked after 0.3 seconds of simulated time, which leaves the deletion
    // room to finish.
    process.advance(0.3);
    EXPECT_TRUE(placeholderShown());
    // Checks the store as well as the screen: a row removed from the table alone would be back at
    // the next opening.
    EXPECT_TRUE(MyMessageUnit::filterUserMsg(7).empty());
}

// Clearing has two effects. The reader's own messages are deleted from the store, while a
// broadcast stays there for others and is merely hidden from this reader.
TEST_F(InboxTest, ClearingAllKeepsOtherReadersMessages)
{
    // One message for each case: "1" belongs to reader 7, "2" to reader 9, and "3" is a broadcast.
    // Reader 7 therefore starts with two rows, "1" and "3".
    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ message("1", "news", 7, "notice"), message("2", "news", 9, "notice"), message("3", "news") }));
    open();
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 2) << "the reader's notice and the broadcast";
    inbox->navRightAction();
    ASSERT_EQ(ui::Application::shared().visibleAlerts().size(), 1u);
    // Index 1 is the confirming button. The placeholder is checked right after the click, without
    // running the process, so the clearing must take effect synchronously.
    ui::Application::shared().visibleAlerts().front()->clickButtonAtIndex(1);
    EXPECT_TRUE(placeholderShown());
    auto left = MyMessageUnit::getAllMessage();
    ASSERT_EQ(left.size(), 2u) << "user 9's notice and the broadcast other readers share";
    EXPECT_EQ(left[0]->strId, "2");
    EXPECT_EQ(left[1]->strId, "3");
    // Reader 9 still gets "2" and "3", so hiding the broadcast is recorded per reader and not on
    // the message as a whole.
    EXPECT_EQ(MyMessageUnit::filterUserMsg(9).size(), 2u);

    // The server lists the broadcast again: it does not come back into this reader's inbox.
    navigation->popViewControllerAnimated(false);
    open();
    answer(listReply(R"({"id":"3","title":"消息3","m":"news","mid":130})"));
    EXPECT_TRUE(placeholderShown());
    // The repeated "3" is recognised by its id: it adds no second copy, and the store stays at two
    // messages.
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), 2u);
}

// The two ways out differ on purpose in this test: after the back button both messages are still
// unread, and after the drag the count is 0.
TEST_F(InboxTest, LeavingByTheDragBackMarksEveryMessageReadAndTheBackButtonDoesNot)
{
    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ message("1", "news"), message("2", "zt") }));
    open();
    inbox->backButtonClicked();
    // One simulated second lets the pop finish before the unread count is read.
    process.advance(1);
    EXPECT_EQ(MyMessageUnit::getNotReadMessageNum(), 2);

    navigation->pushViewController(inbox, false);
    process.runUntilIdle();
    // Drags 180 points to the right at constant height, starting 20 points from the left edge,
    // which the navigation controller takes as the gesture to go back.
    touches.pan({ 20, 300 }, { 200, 300 });
    process.advance(1);
    // Proves that the drag really left the screen; without it, the unread count below would say
    // nothing about leaving.
    EXPECT_NE(navigation->topViewController(), inbox);
    EXPECT_EQ(MyMessageUnit::getNotReadMessageNum(), 0);
}

// The first part asks ItemRouting for the target screen of each kind without showing it; the
// second taps a real row to check that opening also marks the message read.
TEST_F(InboxTest, AMessageOpensByItsKindAndIsMarkedRead)
{
    auto notice = message("5", "news", 7, "notice");
    auto target = ItemRouting::forMessage(*notice, notice->content, {}, true);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(target.screen);
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->inputs.openedFromMyMsg);
    // The two flags tell the article screen where it was opened from: "news" sets openedFromMyMsg,
    // and "msg" sets openedFromSystemMsg on the same screen class.
    EXPECT_FALSE(article->inputs.openedFromSystemMsg);
    ASSERT_TRUE(article->inputs.newsunit);
    EXPECT_EQ(article->inputs.newsunit->ndate, notice->time);

    auto system = std::dynamic_pointer_cast<NewsDetailViewController>(ItemRouting::forMessage(*message("6", "msg"), "", {}, true).screen);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->inputs.openedFromSystemMsg);
    EXPECT_TRUE(std::dynamic_pointer_cast<SpecialViewController>(ItemRouting::forMessage(*message("7", "zt"), "", {}, true).screen));

    // A "web" message needs a url. Without one the target has no screen, so callers must be ready
    // for a null screen.
    auto web = message("", "web");
    EXPECT_FALSE(ItemRouting::forMessage(*web, web->content, {}, true).screen) << "no address, nothing to open";
    web->url = "http://127.0.0.1:8080/web/a.html";
    auto page = ItemRouting::forMessage(*web, web->content, {}, true);
    ASSERT_TRUE(std::dynamic_pointer_cast<CustomWebViewController>(page.screen));
    EXPECT_EQ(page.clickLog->title, web->content);

    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ message("8", "news") }));
    open();
    // Calls the table's delegate method directly; the second that follows lets the push finish
    // before the top screen is read.
    inbox->tableView_didSelectRowAtIndexPath(*inbox->tableview, { 0, 0 });
    process.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()));
    EXPECT_EQ(MyMessageUnit::getNotReadMessageNum(), 0);
}

// The inbox allows one fetch at a time, and both outcomes of a fetch, a reply and a failure, must
// lift that block.
TEST_F(InboxTest, AnAppearanceWhileTheFetchIsUnderWayStartsNoSecondOne)
{
    // Counts just the requests for the push list, so other traffic cannot disturb the numbers.
    auto pushes = [&] {
        return int(std::count_if(fake.requests().begin(), fake.requests().end(),
            [](const auto& request) { return request.url.find("m=push") != std::string::npos; }));
    };
    open();
    ASSERT_EQ(pushes(), 1);
    // A screen opened over the inbox and closed again before the reply came, again and again.
    for (int i = 0; i < 3; ++i) {
        // Covering the inbox and uncovering it makes it appear again without its being recreated,
        // so the block has to live as long as the screen.
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
    }
    EXPECT_EQ(pushes(), 1) << "the fetch under way refreshes the rows";
    fake.respond(200, listReply(R"({"id":"1","title":"一","m":"news","mid":120})"));
    process.runUntilIdle();
    EXPECT_EQ(inbox->tableview->numberOfRowsInSection(0), 1);

    // Once it answered, the next appearance fetches again; so it does after a failure.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    // The answered fetch was the first, so this appearance sends the second.
    ASSERT_EQ(pushes(), 2);
    fake.fail(-1001);
    process.runUntilIdle();
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    // If a failure left the block in place, this count would stay at 2 and the inbox would stop
    // refreshing.
    EXPECT_EQ(pushes(), 3);
}
