/*
 * Runs ChooseLocationViewController in a window, with a fake transport and the process's
 * background queue, and checks what it asks for, shows and stores. Opening the picker requests the
 * city list and has the cached areas read on the queue; replies and failures pass behind that read
 * before they change the screen. Marking a city may send a county request, and leaving by the
 * right button stores the choice, or a delegate receives it in profile mode. Most tests open the
 * picker, answer a request and run until idle; those about order hold the queue and drive the main
 * loop alone.
 */
#include "Shell/ChooseLocationViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// The three cities are all served, but only 济南市 brings its county along. Marking either of the
// others therefore needs a request.
const char* kCityReply = R"({"status":"success","data":[
    {"id":"531","name":"济南市","is_open":1,"county":[{"id":"53101","name":"历下区","is_open":1}]},
    {"id":"532","name":"青岛市","is_open":1},
    {"id":"533","name":"淄博市","is_open":1}]})";

// Keeps each call as a pair, so a test can check the number of calls as well as the names handed
// over.
struct Opener final : ChoosePersonAreaDelegate {
    std::vector<std::pair<std::string, std::string>> chosen;
    void chooseInfoBack_county(const std::string& city, const std::string& county) override { chosen.emplace_back(city, county); }
};

// The process is declared first because the transport reference is taken from it. Members are
// destroyed in reverse order, so it also outlives the app, the window and the picker.
struct Picker : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(std::make_shared<ParentController>());
    std::shared_ptr<ChooseLocationViewController> picker = std::make_shared<ChooseLocationViewController>();

    Picker()
    {
        // The picker member already exists when this body runs. The current city and county are
        // set here, before open() pushes the picker.
        AppDelegate::setShared(app);
        AppState::shared().city = "济南市";
        AppState::shared().county = "历下区";
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void open()
    {
        // Running until idle lets the cached areas arrive, while the city request stays unanswered
        // until the test answers or fails it.
        navigation->pushViewController(picker, false);
        process.runUntilIdle();
    }
    bool closed() const { return navigation->viewControllers().back() != picker; }
    // 济南 and 青岛 in the area table, without counties, as an earlier visit left them.
    void cacheTwoCities()
    {
        auto& database = DataBaseOperations::shareInst();
        for (const char* name : { "济南市", "青岛市" }) {
            AreaInfoEntity city;
            // One side is a std::string, so the text is compared; two plain char pointers would
            // compare addresses.
            city.aid = name == std::string("济南市") ? "531" : "532";
            city.upid = "17";
            city.name = name;
            city.is_open = 1;
            ASSERT_TRUE(database.addNewAreaInfoAction(city));
        }
    }
    // Holds the background queue until the promise is kept. runUntilIdle waits for the queue's
    // answers, so it is only called once the queue is released.
    std::promise<void> holdQueue()
    {
        // The shared future keeps the lambda copyable. If a test returns early, destroying the
        // promise also makes the future ready, so the queue is not left waiting for good.
        std::promise<void> release;
        process.context().service<base::BackgroundQueue>().post([held = release.get_future().share()] { held.wait(); });
        return release;
    }
    // Runs the main loop until nothing waits on it, without waiting for the queue's answers;
    // false when it does not come to rest.
    bool runMainLoop()
    {
        return process.loop().runUntil([this] { return process.loop().pendingCount() == 0; }, 5.0);
    }
    // Taps go straight to the table's selection handler, in section 0.
    void tapLeft(int row) { picker->tableView_didSelectRowAtIndexPath(*picker->leftTable, { 0, row }); }
    void tapRight(int row) { picker->tableView_didSelectRowAtIndexPath(*picker->rightTable, { 0, row }); }
};

TEST_F(Picker, AsksForTheProvincesCities)
{
    open();
    EXPECT_NE(transport.last().url.find("/kavu/user.php"), std::string::npos);
    EXPECT_EQ(transport.last().method, "POST");
    EXPECT_EQ(transport.last().field("m"), "area");
    // This is the same key under which the city list is cached.
    EXPECT_EQ(transport.last().field("pid"), "17");
    EXPECT_FALSE(transport.last().field("under_account"));
    EXPECT_EQ(picker->titleLabel->text(), "选择地区");
    EXPECT_EQ(picker->rightItemButton->title(), "完成");
    EXPECT_FALSE(picker->rightItemButton->isHidden());
}

TEST_F(Picker, AFirstVisitOfflineShowsTheConnectionFailureAndItsRetryAsksAgain)
{
    open();
    ASSERT_TRUE(picker->waitview);
    EXPECT_TRUE(picker->waitview->isRolling());
    transport.fail(-1009);
    process.runUntilIdle();
    EXPECT_FALSE(picker->waitview);
    ASSERT_TRUE(picker->waitviewrequestfail);
    EXPECT_EQ(picker->waitviewrequestfail->superview(), picker->view());
    EXPECT_EQ(picker->waitviewrequestfail->errLabel()->text(), "连接失败，请检查网络");
    EXPECT_TRUE(picker->leftTable->isHidden());

    // The failure view goes and the loading view returns within the tap itself, before the loop
    // runs. The second request is the retry.
    picker->waitviewrequestfail->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(picker->waitviewrequestfail);
    EXPECT_TRUE(picker->waitview->isRolling());
    EXPECT_EQ(transport.requests().size(), 2u);
    transport.respondLatest(200, kCityReply);
    process.runUntilIdle();
    EXPECT_FALSE(picker->leftTable->isHidden());
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 3);
    // 济南市 is the current city and thus marked, so the right table shows its one county.
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
}

TEST_F(Picker, OfflineWithCachedCitiesKeepsTheListsAndShowsANotice)
{
    cacheTwoCities();
    open();
    // With cities to show, the loading view gives way to the smaller activity view, which leaves
    // the lists in sight.
    EXPECT_FALSE(picker->waitview);
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(picker->percentActiveView);
    EXPECT_EQ(picker->percentActiveView->superview(), picker->view());

    transport.fail(-1009);
    process.runUntilIdle();
    // The activity view is detached but still held by the picker, so its missing superview is the
    // sign that it has gone.
    EXPECT_FALSE(picker->percentActiveView->superview());
    EXPECT_FALSE(picker->waitviewrequestfail);
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().topWindow());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "连接失败，请检查网络");
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 2);
}

// The cached lists are read, and a reply read and stored, on the background queue, in that order:
// while the queue is held, the reply is heard and the main loop is free, and nothing changes.
TEST_F(Picker, TheListsAreReadAndStoredOffTheMainLoopTheCachedOnesFirst)
{
    cacheTwoCities();
    auto release = holdQueue();
    // open() cannot be used here: it runs until idle and would wait for a queue that is being
    // held.
    navigation->pushViewController(picker, false);
    // The reply arrives with the queue still blocked, so its reading and storing can only come
    // after the cached read, which was posted first.
    ASSERT_TRUE(transport.respondLatest(200, kCityReply));
    ASSERT_TRUE(runMainLoop()) << "the main loop is free while the queue is held";
    EXPECT_TRUE(picker->model->leftArray.empty());
    EXPECT_TRUE(picker->leftTable->isHidden());
    EXPECT_FALSE(picker->waitview) << "not even the loading view before the cache is read";
    // This read is made directly by the test, not through the held queue, so it sees the two
    // cached rows.
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("17").size(), 2u) << "not stored yet";

    release.set_value();
    process.runUntilIdle();
    EXPECT_FALSE(picker->leftTable->isHidden());
    // The count is 3 and not 5, because the reply replaces the cached rows 济南市 and 青岛市 instead of
    // following them.
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 3) << "the reply replaced the cached cities";
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(picker->model->findArea);
    ASSERT_TRUE(picker->percentActiveView) << "the cached cities were drawn first";
    EXPECT_FALSE(picker->percentActiveView->superview());
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("17").size(), 3u);
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("531").size(), 1u);
}

// A failure heard while the cached cities are still being read waits for them: it then finds
// cities to keep, and shows the notice rather than the connection-failure view.
TEST_F(Picker, AFailureIsHeardBehindTheCachedCities)
{
    cacheTwoCities();
    auto release = holdQueue();
    navigation->pushViewController(picker, false);
    // Handled at once, the failure would find no city listed and bring up the connection-failure
    // view, since the cached rows are not in the model yet.
    ASSERT_TRUE(transport.failLatest(-1009));
    ASSERT_TRUE(runMainLoop());
    EXPECT_FALSE(picker->waitviewrequestfail);
    release.set_value();
    process.runUntilIdle();
    EXPECT_FALSE(picker->waitviewrequestfail);
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 2);
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().topWindow());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "连接失败，请检查网络");
}

TEST_F(Picker, DoneStoresTheCityWithoutItsSuffixAndTheCountyOfThatCity)
{
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    picker->rightbuttonClicked();
    EXPECT_TRUE(closed());
    // The full name stays in AppState, while the stored default loses its suffix: 济南市 becomes 济南.
    // Code that compares the two has to allow for this.
    EXPECT_EQ(AppState::shared().city, "济南市");
    EXPECT_EQ(AppState::shared().county, "历下区");
    EXPECT_TRUE(AppState::shared().reloadCategory());
    defaults.reload();
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "济南");
    EXPECT_EQ(defaults.string(Gps::kCurrentSubLocationKey), "历下区");
    EXPECT_TRUE(defaults.boolValue(ChooseLocationViewController::kLocationCityChooseKey));
}

TEST_F(Picker, DoneAfterMarkingAnotherCityRemovesTheOldCounty)
{
    // An old county is stored beforehand so that its removal can be seen.
    defaults.set(Gps::kCurrentSubLocationKey, "历下区");
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    tapLeft(1);
    EXPECT_EQ(transport.last().field("pid"), "532");
    // The county request for 青岛市 is still unanswered; finishing does not wait for it.
    picker->rightbuttonClicked();
    EXPECT_EQ(AppState::shared().city, "青岛市");
    EXPECT_EQ(AppState::shared().county, "");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    // The key is removed, not set to an empty text.
    EXPECT_TRUE(defaults.object(Gps::kCurrentSubLocationKey).isNull());
}

TEST_F(Picker, ASlowCountyReplyForACityLeftIsNeverApplied)
{
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    tapLeft(1); // 青岛: its counties are asked for
    // The index of the request just sent, kept so that it can be answered after a newer one: the
    // cities are 0, 青岛市 is 1 and 淄博市 will be 2.
    const size_t qingdao = transport.requests().size() - 1;
    tapLeft(2); // 淄博
    EXPECT_EQ(transport.last().field("pid"), "533");
    transport.respondTo(qingdao, 200, R"({"status":"success","data":[{"id":"53201","name":"市南区","is_open":1}]})");
    process.runUntilIdle();
    // 淄博市 is marked and its counties are not known yet, so its list stays empty rather than
    // showing 市南区.
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 0);
    transport.respondLatest(200, R"({"status":"success","data":[{"id":"53301","name":"张店区","is_open":1}]})");
    process.runUntilIdle();
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
}

// A county reply is read for the city it was asked for: heard after the reader went back to a
// city whose counties are known, it neither replaces them nor is lost.
TEST_F(Picker, ACountyReplyHeardAfterMarkingAnotherCityGoesUnderItsOwnCity)
{
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    tapLeft(1); // 青岛: its counties are asked for
    tapLeft(0); // back to 济南, whose county came with the cities
    // The tap back to 济南市 sends nothing, so the request for 青岛市 is still the latest and the next
    // answer goes to it.
    EXPECT_EQ(transport.requests().size(), 2u);
    transport.respondLatest(200, R"({"status":"success","data":[{"id":"53201","name":"市南区","is_open":1},{"id":"53202","name":"崂山区","is_open":1}]})");
    process.runUntilIdle();
    // One row means that 济南市 keeps its own county; the reply's two would have shown as 2.
    ASSERT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
    EXPECT_EQ(picker->model->counties()[0]->name, "历下区");
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("531").size(), 1u);
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("532").size(), 2u);
    tapLeft(1);
    // The late reply was kept under 532, so this tap fills the right table without a third
    // request.
    EXPECT_EQ(transport.requests().size(), 2u) << "青岛's counties are known";
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 2);
}

TEST_F(Picker, ProfileModeHandsTheChoiceBackAndStoresNothing)
{
    auto opener = std::make_shared<Opener>();
    // The mode is set before opening, because the request's under_account field and the hidden
    // right button are already decided once the picker is open.
    picker->choosePersonArea = true;
    picker->delegate = opener;
    open();
    EXPECT_EQ(transport.last().field("under_account"), "1");
    EXPECT_TRUE(picker->rightItemButton->isHidden());
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    // The handler is called directly, past the hidden button, to show that it does nothing in this
    // mode.
    picker->rightbuttonClicked();
    EXPECT_FALSE(closed()) << "no 完成 in profile mode";
    // Tapping a county ends the choice in this mode. The city is handed over with its suffix, and
    // neither the stored city nor the reload flag is touched.
    tapRight(0);
    EXPECT_TRUE(closed());
    ASSERT_EQ(opener->chosen.size(), 1u);
    EXPECT_EQ(opener->chosen[0], (std::pair<std::string, std::string> { "济南市", "历下区" }));
    EXPECT_TRUE(defaults.object(LeftDrawerViewController::kSelectedCityKey).isNull());
    EXPECT_FALSE(AppState::shared().reloadCategory());
}

}
