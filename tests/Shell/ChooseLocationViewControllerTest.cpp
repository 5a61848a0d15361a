#include "Shell/ChooseLocationViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppState.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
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

namespace {

const char* kCityReply = R"({"status":"success","data":[
    {"id":"531","name":"济南市","is_open":1,"county":[{"id":"53101","name":"历下区","is_open":1}]},
    {"id":"532","name":"青岛市","is_open":1},
    {"id":"533","name":"淄博市","is_open":1}]})";

struct Opener final : ChoosePersonAreaDelegate {
    std::vector<std::pair<std::string, std::string>> chosen;
    void chooseInfoBack_county(const std::string& city, const std::string& county) override { chosen.emplace_back(city, county); }
};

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
        AppDelegate::setShared(app);
        AppState::shared().city = "济南市";
        AppState::shared().county = "历下区";
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void open()
    {
        navigation->pushViewController(picker, false);
        process.runUntilIdle();
    }
    bool closed() const { return navigation->viewControllers().back() != picker; }
    void tapLeft(int row) { picker->tableView_didSelectRowAtIndexPath(*picker->leftTable, { 0, row }); }
    void tapRight(int row) { picker->tableView_didSelectRowAtIndexPath(*picker->rightTable, { 0, row }); }
};

TEST_F(Picker, AsksForTheProvincesCities)
{
    open();
    EXPECT_NE(transport.last().url.find("/kavu/user.php"), std::string::npos);
    EXPECT_EQ(transport.last().method, "POST");
    EXPECT_EQ(transport.last().field("m"), "area");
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

    picker->waitviewrequestfail->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(picker->waitviewrequestfail);
    EXPECT_TRUE(picker->waitview->isRolling());
    EXPECT_EQ(transport.requests().size(), 2u);
    transport.respondLatest(200, kCityReply);
    process.runUntilIdle();
    EXPECT_FALSE(picker->leftTable->isHidden());
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 3);
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
}

TEST_F(Picker, OfflineWithCachedCitiesKeepsTheListsAndShowsANotice)
{
    auto& database = DataBaseOperations::shareInst();
    for (const char* name : { "济南市", "青岛市" }) {
        AreaInfoEntity city;
        city.aid = name == std::string("济南市") ? "531" : "532";
        city.upid = "17";
        city.name = name;
        city.is_open = 1;
        ASSERT_TRUE(database.addNewAreaInfoAction(city));
    }
    open();
    EXPECT_FALSE(picker->waitview);
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(picker->percentActiveView);
    EXPECT_EQ(picker->percentActiveView->superview(), picker->view());

    transport.fail(-1009);
    process.runUntilIdle();
    EXPECT_FALSE(picker->percentActiveView->superview());
    EXPECT_FALSE(picker->waitviewrequestfail);
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().topWindow());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "连接失败，请检查网络");
    EXPECT_EQ(picker->leftTable->numberOfRowsInSection(0), 2);
}

TEST_F(Picker, DoneStoresTheCityWithoutItsSuffixAndTheCountyOfThatCity)
{
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    picker->rightbuttonClicked();
    EXPECT_TRUE(closed());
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
    defaults.set(Gps::kCurrentSubLocationKey, "历下区");
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    tapLeft(1);
    EXPECT_EQ(transport.last().field("pid"), "532");
    picker->rightbuttonClicked();
    EXPECT_EQ(AppState::shared().city, "青岛市");
    EXPECT_EQ(AppState::shared().county, "");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    EXPECT_TRUE(defaults.object(Gps::kCurrentSubLocationKey).isNull());
}

TEST_F(Picker, ASlowCountyReplyForACityLeftIsNeverApplied)
{
    open();
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    tapLeft(1); // 青岛: its counties are asked for
    const size_t qingdao = transport.requests().size() - 1;
    tapLeft(2); // 淄博
    EXPECT_EQ(transport.last().field("pid"), "533");
    transport.respondTo(qingdao, 200, R"({"status":"success","data":[{"id":"53201","name":"市南区","is_open":1}]})");
    process.runUntilIdle();
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 0);
    transport.respondLatest(200, R"({"status":"success","data":[{"id":"53301","name":"张店区","is_open":1}]})");
    process.runUntilIdle();
    EXPECT_EQ(picker->rightTable->numberOfRowsInSection(0), 1);
}

TEST_F(Picker, ProfileModeHandsTheChoiceBackAndStoresNothing)
{
    auto opener = std::make_shared<Opener>();
    picker->choosePersonArea = true;
    picker->delegate = opener;
    open();
    EXPECT_EQ(transport.last().field("under_account"), "1");
    EXPECT_TRUE(picker->rightItemButton->isHidden());
    transport.respond(200, kCityReply);
    process.runUntilIdle();
    picker->rightbuttonClicked();
    EXPECT_FALSE(closed()) << "no 完成 in profile mode";
    tapRight(0);
    EXPECT_TRUE(closed());
    ASSERT_EQ(opener->chosen.size(), 1u);
    EXPECT_EQ(opener->chosen[0], (std::pair<std::string, std::string> { "济南市", "历下区" }));
    EXPECT_TRUE(defaults.object(LeftDrawerViewController::kSelectedCityKey).isNull());
    EXPECT_FALSE(AppState::shared().reloadCategory());
}

}
