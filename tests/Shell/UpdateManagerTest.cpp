/*
 * Exercises the update manager against a fake transport and a simulated process, reading back what
 * a reply leaves in the channel table, the user defaults, the shared app state and the proxy
 * setting. A test starts a check or a channel synchronisation, answers the pending request by
 * hand, and runs the process until idle before it looks at the result. Waiters and the
 * notification observer append to vectors in the fixture, so the tests compare how often and in
 * what order they were called. The two kinds of request depend on each other: a check reports
 * differently while no channel is stored, so tests about the time stamp synchronise first.
 */
#include "Shell/Base/UpdateManager.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/FlashUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/CategoryReply.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Util/SystemUtils.h"
#include "News/Lists/BupViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/AccelerationClient.h"
#include "platform/ui/Screen.h"
#include "support/FakeTransport.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using base::Json;

namespace {

// Splits at the first slash, so "update/check_full.json" becomes the directory "update" and the
// file "check_full.json". The path needs a slash: without one, both parts would be the whole path.
std::string fixture(std::string_view path)
{
    auto slash = path.find('/');
    return testsupport::fixtureText(path.substr(0, slash), path.substr(slash + 1));
}

// A row of the channel table, as far as the tests compare it.
using Row = std::tuple<std::string, std::string, int32_t>; // cid, name, position

// Keeps the list's order, so a comparison with an expected vector also checks the order of the
// subscription.
std::vector<std::string> cids(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list)
{
    std::vector<std::string> result;
    for (const auto& record : list)
        result.push_back(record->cid);
    return result;
}

// Sets up the process, the transport, the app delegate and the manager for each test, and records
// the callbacks. The member order matters: the process is built first because the transport comes
// from it, and it is destroyed last.
class UpdateManagerTest : public ::testing::Test {
protected:
    UpdateManagerTest()
    {
        // The constructor body runs after the member initialisers at the end of the class, so the
        // delegate and the observation token exist by now.
        AppDelegate::setShared(app);
        // The callback writes to `events` through `this`, so the observation must not outlive the
        // fixture; its owner is the token, which goes before the vectors do.
        base::NotificationCenter::defaultCenter().addObserver(observing, UpdateManager::kCategoryFinishedNotification,
            nullptr, [this](const base::Notification& note) {
                EXPECT_EQ(note.object, nullptr);
                events.push_back("notification");
            });
    }

    // The waiters the tests pass to each check and each synchronisation.
    UpdateManager::Completion onCheck = [this](bool synchronise) { checks.push_back(synchronise); };
    // Records the outcome and, on success, takes a snapshot of the subscription. The snapshot is
    // taken inside the call because a look after the loop is idle could not tell whether the merge
    // came before or after the completion. After "failed" the earlier snapshot stays.
    UpdateManager::Completion onChannels = [this](bool stored) {
        events.push_back(stored ? "stored" : "failed");
        if (!stored)
            return;
        // The merged subscription is in place when the completion runs.
        subscriptionAtCompletion = cids(BupViewController::readSubscribe(0));
    };

    // The next process, on the same home, with this environment; the fake transport stays.
    void relaunch(base::ProcessContext::Environment environment)
    {
        // The environment goes in before the relaunch, so the next process starts with it.
        process.environment() = std::move(environment);
        process.relaunch(testsupport::TestProcess::kDefaultWallTime);
        // The member still holds the manager of the process that ended. Without this, check() and
        // synchronise() would go on using that one.
        manager = UpdateManager::sharedManager();
    }

    // The next manager of the process starts afresh.
    void newManager() { process.context().install<UpdateManager>(nullptr); }
    // Closes the database; the next use opens it again, as after a restart.
    void reopenDatabase() { process.context().install<DataBaseOperations>(nullptr); }

    // Looked up at each call and not kept in a member, because reopenDatabase() drops the instance
    // in the middle of a test.
    static DataBaseOperations& db() { return DataBaseOperations::shareInst(); }
    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

    // Runs one whole check: it sends, answers that newest request with status 200, and lets the
    // loop deliver the reply. The verdict is then the last element of `checks`.
    void check(const std::string& reply)
    {
        manager->needUpdate(onCheck);
        transport->respondLatest(200, reply);
        process.runUntilIdle();
    }

    // Runs one whole synchronisation. The completion passed here is not called for every reply:
    // one without channels leaves `events` with the notification alone.
    void synchronise(const std::string& reply)
    {
        manager->updateTopForumsData(onChannels);
        transport->respondLatest(200, reply);
        process.runUntilIdle();
    }

    // Reads position 1, the channels, before position 0, the menu entries, and keeps the
    // database's order within each. Expected tables have to be written in that order.
    static std::vector<Row> table()
    {
        std::vector<Row> rows;
        for (int position : { 1, 0 }) {
            for (const auto& c : db().getNewsCatogoryAction(position))
                rows.emplace_back(c->cid, c->typeName, position);
        }
        return rows;
    }

    // First member, since the initialiser of the transport uses it, and so the last to be
    // destroyed.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::FakeTransport> transport = process.sharedTransport();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<UpdateManager> manager = UpdateManager::sharedManager();
    // One element for each call of `onCheck`, true when the check asks for a synchronisation. The
    // size therefore shows whether a waiter was called twice or not at all.
    std::vector<bool> checks;
    // Shared by the completion and the notification observer, which makes their relative order
    // visible: "stored" comes before "notification".
    std::vector<std::string> events;
    std::vector<std::string> subscriptionAtCompletion;
    // Owns the fixture's observation: declared last, so it ends before the members it writes to.
    std::shared_ptr<int> observing = std::make_shared<int>(0);
};

// What channels/class_full.json leaves in the table, in the order of table(): three channels, then
// two menu entries.
const std::vector<Row> kFullTable {
    { "1", "头条", 1 }, { "2", "本地", 1 }, { "3", "问政", 1 }, { "90", "报纸", 0 }, { "91", "活动", 0 }
};

}

TEST_F(UpdateManagerTest, IsOneInstanceForTheProcessEvenWhenFirstAskedFromTwoThreads)
{
    // Clears the instance the fixture already asked for, so the two threads meet while none exists
    // and one of them has to create it.
    newManager();
    std::shared_ptr<UpdateManager> first;
    std::shared_ptr<UpdateManager> second;
    std::thread a([&] { first = UpdateManager::sharedManager(); });
    std::thread b([&] { second = UpdateManager::sharedManager(); });
    // Both joins come before the comparison: each thread writes its own variable, and the join
    // makes that write visible here.
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(UpdateManager::sharedManager(), first);
}

TEST_F(UpdateManagerTest, SendsTheCheckWithTheCommonParametersAndReusesItsRequest)
{
    manager->needUpdate(onCheck);
    ASSERT_EQ(transport->requests().size(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, ApiConfig::apiUrl("news.php?m=check&city="));
    // Checks that the common fields are present, not what they hold, since values such as the time
    // differ from run to run.
    for (const char* field : { "sign", "v", "city", "county", "userid", "auth", "session", "token", "time" })
        EXPECT_TRUE(sent.field(field)) << field;

    auto request = manager->httpupdate.shared();
    ASSERT_TRUE(request);
    transport->respondLatest(200, fixture("update/check_full.json"));
    process.runUntilIdle();
    manager->needUpdate(onCheck);
    EXPECT_EQ(manager->httpupdate.shared(), request);
    // The count goes from 1 to 2 while the request object stays the same: the object is reused,
    // and a second message is still sent.
    EXPECT_EQ(transport->requests().size(), 2u);
}

TEST_F(UpdateManagerTest, ChoosesTheLaunchAdByTheScreenHeight)
{
    // The height has to be exactly 568 for the 640x1136 picture. A shorter screen, a taller one
    // and even 568.0000001 all get 640x960, so a comparison with a tolerance would fail the last
    // row.
    for (auto [height, expected] : std::vector<std::pair<double, std::string>> {
             { 568, "http://img.test/flash/640x1136.jpg" },
             { 480, "http://img.test/flash/640x960.jpg" },
             { 667, "http://img.test/flash/640x960.jpg" },
             { 568.0000001, "http://img.test/flash/640x960.jpg" } }) {
        SCOPED_TRACE(height);
        // The screen size belongs to the process environment, so each height needs a process of
        // its own.
        relaunch({ .screenSize = std::pair(320.0, height) });
        check(fixture("update/check_full.json"));
        ASSERT_TRUE(manager->flashUnit);
        EXPECT_EQ(manager->flashUnit->img, expected);
    }

    // One picture chooses none, and keeps what an earlier check chose.
    auto chosen = manager->flashUnit;
    check(fixture("update/check_bare.json"));
    // Compares pointers: the same unit is kept, not an equal one built anew.
    EXPECT_EQ(manager->flashUnit, chosen);
    // A fresh manager has no earlier choice to keep, so the single picture must leave `flashUnit`
    // null here.
    newManager();
    manager = UpdateManager::sharedManager();
    check(R"({"variable":{"flash":[{"img":"http://img.test/one.jpg"}]}})");
    EXPECT_FALSE(manager->flashUnit);
}

TEST_F(UpdateManagerTest, AsksForASynchronisationWhenTheChannelTimeStampChanged)
{
    // Channels have to be stored first. With an empty table each check would answer true, whatever
    // its time stamp.
    synchronise(fixture("channels/class_full.json"));
    check(fixture("update/check_full.json"));
    check(fixture("update/check_full.json"));
    // The first check finds no stored stamp and answers true, then stores 1457136429. The second
    // brings the same stamp and answers false.
    EXPECT_EQ(checks, (std::vector<bool> { true, false }));
    EXPECT_FALSE(manager->topClassNeedUpdate);

    // Written at once, so a later process compares with it.
    defaults().reload();
    EXPECT_EQ(defaults().doubleValue(UpdateManager::kUpdateKey), 1457136429.0);
    // This reply carries 1457222829, which differs from the stored 1457136429, so the answer is
    // true and the new stamp replaces the old one.
    check(fixture("update/check_bare.json"));
    EXPECT_EQ(checks.back(), true);
    EXPECT_TRUE(manager->topClassNeedUpdate);
    EXPECT_EQ(defaults().doubleValue(UpdateManager::kUpdateKey), 1457222829.0);

    // A first check whose reply has no time stamp matches the absent stored value.
    defaults().remove(UpdateManager::kUpdateKey);
    check(R"({"variable":{}})");
    EXPECT_EQ(checks.back(), false);
}

TEST_F(UpdateManagerTest, WithNoChannelStoredEveryCheckAsksForASynchronisation)
{
    // Whatever the time stamp says, also when it matches the stored one: a first run whose
    // channels never came has no other way into the app.
    const char* replies[] = {
        R"({"variable":{}})",
        R"({"variable":{"update_class":"soon"}})",
        R"({"variable":{"update_class":null}})",
        R"({"variable":{"update_class":1457222829}})",
    };
    for (const char* reply : replies) {
        defaults().set(UpdateManager::kUpdateKey, Json::doubleValue(*Json::parse(reply), "update_class"));
        checks.clear();
        check(reply);
        EXPECT_EQ(checks, (std::vector<bool> { true })) << reply;
        EXPECT_TRUE(manager->topClassNeedUpdate) << reply;
    }

    // Once channels are stored, a stamp that did not change says they are current.
    synchronise(fixture("channels/class_full.json"));
    checks.clear();
    // The last reply of the loop already stored 1457222829, and the table now has channels, so the
    // same stamp means no change.
    check(R"({"variable":{"update_class":1457222829}})");
    EXPECT_EQ(checks, (std::vector<bool> { false }));
}

TEST_F(UpdateManagerTest, RoutesTheTrafficThroughTheProxyAsTheCheckSays)
{
    relaunch({ .accelerationProxy = "http://127.0.0.1:8123" });
    auto& acceleration = services::AccelerationClient::shared();
    // Starting the client does not touch the transport; the route changes when a check's reply
    // says so.
    acceleration.start();
    EXPECT_FALSE(transport->proxy()) << "direct until a check switches the proxy on";

    check(fixture("update/check_full.json")); // "cdn": 1
    EXPECT_TRUE(acceleration.isProxyEnabled());
    // The address is the one given in the environment above. The reply only switches its use on or
    // off.
    EXPECT_EQ(transport->proxy(), std::optional<std::string>("http://127.0.0.1:8123"));

    // A readable reply without "cdn" switches the proxy off. A failed check is different and
    // leaves the proxy as it was, which the next test covers.
    check(fixture("update/check_bare.json")); // no "cdn"
    EXPECT_FALSE(acceleration.isProxyEnabled());
    EXPECT_FALSE(transport->proxy());
}

TEST_F(UpdateManagerTest, AFailedOrUnreadableCheckAsksForASynchronisationAndKeepsWhatItHad)
{
    // With channels stored and the stamp known, a true in the loop below can come only from the
    // failure and not from an empty table.
    synchronise(fixture("channels/class_full.json"));
    check(fixture("update/check_full.json"));
    auto chosen = manager->flashUnit;
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(services::AccelerationClient::shared().isProxyEnabled());
    checks.clear();

    // Each answer is a function because it has to run after needUpdate() has sent the request it
    // answers. The last two arrive with status 200, so a good status alone does not make a check
    // readable.
    const std::vector<std::pair<const char*, std::function<void()>>> failures {
        { "offline", [&] { transport->failLatest(-1009); } },
        { "time-out", [&] { transport->failLatest(-1001); } },
        { "not JSON", [&] { transport->respondLatest(200, "<html>502 Bad Gateway</html>"); } },
        { "no variable", [&] { transport->respondLatest(200, fixture("update/no_variable.json")); } },
    };
    for (const auto& [what, answer] : failures) {
        SCOPED_TRACE(what);
        checks.clear();
        manager->needUpdate(onCheck);
        answer();
        process.runUntilIdle();
        EXPECT_EQ(checks, (std::vector<bool> { true }));
        EXPECT_EQ(manager->flashUnit, chosen);
        // The stamp of the last good check stays, so the next readable reply is still compared
        // with it.
        EXPECT_EQ(defaults().doubleValue(UpdateManager::kUpdateKey), 1457136429.0);
        EXPECT_TRUE(services::AccelerationClient::shared().isProxyEnabled());
    }

    // A waiter is told once: a second check's reply under way tells nobody again.
    checks.clear();
    manager->needUpdate(onCheck);
    manager->needUpdate();
    // Index size - 2 is the older of the two requests, the one sent with the waiter. Its stamp is
    // unchanged, so the waiter hears false; the failure of the newer request would have told it
    // true, and the single false shows that it was not called again.
    transport->respondTo(transport->requests().size() - 2, 200, fixture("update/check_full.json"));
    transport->failLatest(-1009);
    process.runUntilIdle();
    EXPECT_EQ(checks, (std::vector<bool> { false }));

    // Without a waiter the check still runs and nothing is called.
    checks.clear();
    manager->needUpdate();
    transport->respondLatest(200, fixture("update/check_bare.json"));
    process.runUntilIdle();
    manager->needUpdate();
    transport->failLatest(-1009);
    process.runUntilIdle();
    // The stored stamp proves that the first check without a waiter was handled, and that the
    // failure after it changed nothing.
    EXPECT_EQ(defaults().doubleValue(UpdateManager::kUpdateKey), 1457222829.0);
    EXPECT_TRUE(checks.empty());
}

TEST_F(UpdateManagerTest, ASynchronisationReplacesTheChannelTableSetsTheCityAndAnnouncesIt)
{
    // Whatever was there before goes.
    const std::vector<std::pair<const char*, int32_t>> before { { "1", 1 }, { "8", 1 }, { "90", 0 }, { "99", 0 } };
    // Ids 1 and 90 also occur in the reply, 8 and 99 do not. The name "stale" shows whether a row
    // with a returning id was really replaced, and the other two whether rows missing from the
    // reply are removed.
    for (auto [cid, position] : before) {
        NewsCatogoryEntity stale;
        stale.cid = cid;
        stale.typeName = "stale";
        stale.position = position;
        db().addNewNewsCatogoryAction(stale);
    }

    manager->updateTopForumsData(onChannels);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, ApiConfig::apiUrl("news.php?m=class"));
    EXPECT_TRUE(sent.field("sign") && sent.field("token")) << "the common parameters travel with it";
    // The request itself carries the limit on the size of the reply's body.
    EXPECT_EQ(sent.maxBodyBytes, ApiConfig::maxChannelReplyBytes);
    // Sending must not call the completion or post the notification; both wait for the reply.
    EXPECT_TRUE(events.empty()) << "nothing happens before the reply";
    transport->respondLatest(200, fixture("channels/class_full.json"));
    process.runUntilIdle();

    EXPECT_EQ(table(), kFullTable) << "the element that is not an object is skipped";
    auto channels = db().getNewsCatogoryAction(1);
    ASSERT_EQ(channels.size(), 3u);
    const auto& local = *channels[1];
    EXPECT_EQ(local.icon, "http://img.test/icons/local.png");
    EXPECT_EQ(local.icon_selected, "http://img.test/icons/local_s.png");
    EXPECT_EQ(local.area, "532");
    EXPECT_EQ(local.disporder, 1);
    EXPECT_EQ(local.is_menu, 1);
    EXPECT_EQ(local.style, 3);
    // `hidden` is kept as text while `is_menu` is a number, hence the two kinds of comparison.
    EXPECT_EQ(channels[2]->hidden, "1");
    EXPECT_EQ(channels[2]->is_menu, 0);

    // The completion runs before the notification is posted, so an observer of the notification
    // finds the waiters already told.
    EXPECT_EQ(events, (std::vector<std::string> { "stored", "notification" }));
    EXPECT_EQ(AppState::shared().city, "青岛市");
    EXPECT_EQ(AppState::shared().county, "市南区");
    EXPECT_TRUE(AppState::shared().categoryLoaded);
    for (const char* cid : { "1", "2", "3" })
        EXPECT_TRUE(db().isExistsLastCategoryAction(cid)) << "the channels are now known: " << cid;

    // The table holds exactly the reply after a restart too.
    reopenDatabase();
    EXPECT_EQ(table(), kFullTable);
}

TEST_F(UpdateManagerTest, ASynchronisationMergesTheStoredSubscriptionBeforeItsCompletion)
{
    synchronise(fixture("channels/class_full.json"));
    // Channel 3 has `is_menu` 0 and stays out of the default subscription.
    EXPECT_EQ(subscriptionAtCompletion, (std::vector<std::string> { "1", "2" })) << "the default subscription";

    // The reader's own list: the local channel first, then a channel the server has dropped.
    auto local = db().getNewsCatogoryAction(1)[1];
    auto gone = std::make_shared<NewsCatogoryEntity>();
    gone->cid = "77";
    BupViewController::saveSubscribeForum_forumdatatype({ local, gone }, 0);

    // The server renames the local channel and adds a default channel.
    std::string reply = fixture("channels/class_full.json");
    reply.replace(reply.find("本地"), std::string("本地").size(), "青岛");
    reply.replace(reply.find(R"("id": "3")"), std::string(R"("id": "3")").size(), R"("id": "4")");
    // The search text includes the style only to find the right entry. The length replaced is that
    // of the `is_menu` part, so the style itself stays in the reply.
    reply.replace(reply.find(R"("is_menu": "0", "style": "2")"), std::string(R"("is_menu": "0")").size(),
        R"("is_menu": "1")");
    synchronise(reply);

    // Traced from the saved list 2, 77: the dropped 77 goes, the new default channel 4 is put in
    // front, and 2 stays. Channel 1 does not come back, although it was in the default
    // subscription, because the reader's list no longer had it and it is not new.
    EXPECT_EQ(subscriptionAtCompletion, (std::vector<std::string> { "4", "2" }));
    auto list = BupViewController::readSubscribe(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->typeName, "青岛");
    // `events` is not cleared between the two synchronisations, so both pairs show.
    EXPECT_EQ(events, (std::vector<std::string> { "stored", "notification", "stored", "notification" }));
}

TEST_F(UpdateManagerTest, AReplyWithoutChannelsKeepsThemAndReplacesTheMenuEntries)
{
    synchronise(fixture("channels/class_full.json"));
    events.clear();
    // Differs from the county the first reply set, so a later change by either reply would be
    // seen.
    AppState::shared().county = "黄岛区";

    // Twice: the menu entries must not pile up.
    synchronise(fixture("channels/class_menus_only.json"));
    synchronise(fixture("channels/class_menus_only.json"));

    // The three channels stay as they were. Of the menu entries, 90 gets its new name, 91 is gone
    // and 92 is added, each once although the reply came twice.
    EXPECT_EQ(table(), (std::vector<Row> { { "1", "头条", 1 }, { "2", "本地", 1 }, { "3", "问政", 1 },
                           { "90", "数字报", 0 }, { "92", "问答", 0 } }));
    auto kept = db().getNewsCatogoryAction(1);
    EXPECT_EQ(kept[1]->icon, "http://img.test/icons/local.png");
    EXPECT_EQ(kept[1]->style, 3);
    // The notification is posted for such a reply, but the completions are not called: they stay
    // with the manager until a later synchronisation stores channels or fails.
    EXPECT_EQ(events, (std::vector<std::string> { "notification", "notification" })) << "no channels stored";
    EXPECT_EQ(AppState::shared().city, "济南市") << "an empty city";
    EXPECT_EQ(AppState::shared().county, "黄岛区") << "a county that is not a text";

    // Neither channels nor menu entries: the table stays, the rest still happens.
    AppState::shared().city = "青岛市";
    synchronise(R"({"variable":{"class_news":"none","city":null}})");
    // Three channels and two menu entries, as before: a reply without a menu list does not empty
    // the menu.
    EXPECT_EQ(table().size(), 5u);
    EXPECT_EQ(AppState::shared().city, "青岛市");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(UpdateManagerTest, EntriesWithoutAnIdAndANameAsSaneTextsAreSkippedAndOnlySuchEntriesKeepTheTable)
{
    const std::string menus = R"("left_menus": [{"id": "90", "typename": "报纸"}, {"id": "91", "typename": "活动"}])";
    // An entry needs an id and a name that are both non-empty texts without a null character. A
    // number such as 6 is not converted. The id may have 64 characters, as the pair of 64 and 65
    // nines shows, and a name of 4 << 20 = 4,194,304 characters is too long. A bad `disporder`
    // does not cost an entry its place: channel 5 is stored with "x" there.
    struct Case {
        const char* name;
        std::string channels;
        std::vector<Row> table;
        std::vector<std::string> events;
    } cases[] = {
        { "no usable channel", R"([{"typename": "空"}, {"id": null, "typename": "空"}, {"id": {}, "typename": "空"}, {"id": ""},
            {"id": "7"}, {"id": "7", "typename": ""}, {"id": 6, "typename": "六"}, {"id": "6", "typename": 6},
            {"id": "6", "typename": "六\u0000"}, {"id": "6\u0000", "typename": "六"}, {"id": "6", "typename": ["六"]},
            {"id": ")" + std::string(65, '9') + R"(", "typename": "长"}, {"id": "8", "typename": ")" + std::string(4 << 20, 'x') + R"("}])",
            kFullTable, { "failed" } }, // refused whole: its menus do not replace the stored ones either
        { "some usable", R"([{"typename": "空"}, {"id": "5", "typename": "新", "disporder": "x"}, {"id": 6, "typename": "六"},
            {"id": ")" + std::string(64, '9') + R"(", "typename": "长"}])",
            { { "5", "新", 1 }, { std::string(64, '9'), "长", 1 }, { "90", "报纸", 0 }, { "91", "活动", 0 } },
            { "stored", "notification" } },
    };
    for (const auto& c : cases) {
        // Each case starts from the full table, so an unchanged table in the first one means that
        // the stored channels were kept.
        synchronise(fixture("channels/class_full.json"));
        events.clear();

        synchronise(R"({"variable": {"class_news": )" + c.channels + ", " + menus + "}}");

        // With a usable entry in the list the bad ones are dropped and the rest replaces the
        // table. With none, the whole reply counts as failed, its menu entries included.
        EXPECT_EQ(table(), c.table) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST_F(UpdateManagerTest, AReplyOfMoreChannelsThanTheLimitIsRefusedAndChangesNoStoredChannel)
{
    // Builds `count` channels with distinct ids from 100 upwards, so 101 of them run from 100 to
    // 200.
    auto entries = [](size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i)
            list += (i ? "," : "") + std::string(R"({"id": ")") + std::to_string(100 + i) + R"(", "typename": "频道"})";
        return "[" + list + "]";
    };
    const std::string menus = R"("left_menus": [{"id": "92", "typename": "新菜单"}], "city": "远城")";
    const size_t limit = CategoryReply::kMaxChannels;
    EXPECT_EQ(limit, 100u);
    // One above the limit tests the boundary, 1000 a list far beyond it. Both are refused whole
    // and not cut down to the first hundred.
    for (size_t count : { limit + 1, size_t(1000) }) {
        synchronise(fixture("channels/class_full.json"));
        events.clear();
        // Emptied so that the reply's city would show if any part of the refused reply were
        // applied.
        AppState::shared().city.clear();

        synchronise(R"({"variable": {"class_news": )" + entries(count) + ", " + menus + "}}");

        EXPECT_EQ(table(), kFullTable) << count;
        EXPECT_EQ(events, std::vector<std::string> { "failed" }) << count;
        // Too many channels count as an unreadable reply, which is why the completion hears
        // "failed" and no notification follows.
        EXPECT_FALSE(manager->lastTopForumsOutcome().readable) << count;
        EXPECT_EQ(AppState::shared().city, "") << count;
    }

    // As many as the limit is a channel list.
    synchronise(R"({"variable": {"class_news": )" + entries(limit) + ", " + menus + "}}");
    const auto stored = db().getNewsCatogoryAction(1);
    ASSERT_EQ(stored.size(), limit);
    // The ids start at 100, so the last of 100 channels is 100 + 100 - 1 = 199: the whole list is
    // stored, in order.
    EXPECT_EQ(stored.back()->cid, std::to_string(100 + limit - 1));
}

TEST_F(UpdateManagerTest, AReplyOfTooManyMenuEntriesBringsInTheFirstThousand)
{
    // Ids m0 to m1499. Menu entries beyond their limit are cut off, unlike channels, where an
    // excess refuses the reply.
    std::string list;
    for (int i = 0; i < 1500; ++i)
        list += (i ? "," : "") + std::string(R"({"id": "m)") + std::to_string(i) + R"(", "typename": "菜单"})";
    synchronise(R"({"variable": {"class_news": [{"id": "1", "typename": "头条"}], "left_menus": [)" + list + "]}}");

    const auto stored = db().getNewsCatogoryAction(0);
    ASSERT_EQ(stored.size(), CategoryReply::kMaxEntries);
    EXPECT_EQ(stored.front()->cid, "m0");
    EXPECT_EQ(stored.back()->cid, "m999");
}

TEST_F(UpdateManagerTest, AChannelListThatCannotBeStoredWhollyKeepsThePreviousTable)
{
    synchronise(fixture("channels/class_full.json"));
    events.clear();
    // The database refuses one row of the next list.
    ASSERT_TRUE(db().inDatabase([](SqlDatabase& sql) {
        ASSERT_TRUE(sql.executeUpdate("create trigger refuse before insert on NewsCatogoryTable when new.cid = '4' "
                                      "begin select raise(abort, 'refused'); end"));
    }));
    std::string reply = fixture("channels/class_full.json");
    reply.replace(reply.find(R"("id": "3")"), std::string(R"("id": "3")").size(), R"("id": "4")");
    synchronise(reply);

    // Channels 1 and 2 of the new list are acceptable to the database, yet the old table must be
    // whole: the replacement counts completely or not at all.
    EXPECT_EQ(table(), kFullTable);
    EXPECT_FALSE(db().isExistsLastCategoryAction("4")) << "no merge for channels that were not stored";
    // The reply was readable, so the notification is still posted. That sets it apart from an
    // unreadable reply, which calls the completion with false and posts nothing.
    EXPECT_EQ(events, (std::vector<std::string> { "notification" })) << "no completion: nothing was stored";
}

TEST_F(UpdateManagerTest, AFailedOrUnreadableChannelReplyChangesNothingButTellsTheCompletion)
{
    synchronise(fixture("channels/class_full.json"));
    events.clear();
    // Neither value is what the first synchronisation left, so a failed reply that wrote to the
    // shared state would be noticed.
    AppState::shared().city = "烟台市";
    AppState::shared().categoryLoaded = false;

    // All but the first arrive with status 200. The "a list" case holds a well-formed "variable"
    // inside an array and is still refused: the outermost value must be an object.
    const std::vector<std::pair<const char*, std::function<void()>>> failures {
        { "offline", [&] { transport->failLatest(-1009); } },
        { "not JSON", [&] { transport->respondLatest(200, fixture("channels/class_not_json.html")); } },
        { "variable not an object",
            [&] { transport->respondLatest(200, fixture("channels/class_no_variable.json")); } },
        { "a bare value", [&] { transport->respondLatest(200, R"("variable")"); } },
        { "a list", [&] { transport->respondLatest(200, R"([{"variable":{"class_news":[{"id":"9"}]}}])"); } },
        { "empty", [&] { transport->respondLatest(200, ""); } },
    };
    for (const auto& [what, answer] : failures) {
        SCOPED_TRACE(what);
        events.clear();
        manager->updateTopForumsData(onChannels);
        answer();
        process.runUntilIdle();
        EXPECT_EQ(table(), kFullTable);
        EXPECT_EQ(events, (std::vector<std::string> { "failed" })) << "no notification, the completion told";
        EXPECT_EQ(AppState::shared().city, "烟台市");
        EXPECT_FALSE(AppState::shared().categoryLoaded);
    }
}

TEST_F(UpdateManagerTest, OnlyTheLaterOfTwoSynchronisationsStartedInARowIsHandled)
{
    // Without waiters: a reply without channels would leave them waiting for the pair below.
    manager->updateTopForumsData();
    manager->updateTopForumsData();
    EXPECT_EQ(manager->topForumsRequestCount(), 2);
    // The second synchronisation does not take the first request off the transport. Both can still
    // be answered, so the manager itself has to tell their replies apart.
    ASSERT_EQ(transport->pendingCount(), 2u);

    // The later answers first; the earlier one's reply, arriving after, is ignored.
    transport->respondTo(1, 200, fixture("channels/class_menus_only.json"));
    process.runUntilIdle();
    // This reply would bring in three channels; the table below without them shows that it was
    // ignored.
    transport->respondTo(0, 200, fixture("channels/class_full.json"));
    process.runUntilIdle();

    EXPECT_EQ(events, (std::vector<std::string> { "notification" }));
    EXPECT_EQ(table(), (std::vector<Row> { { "90", "数字报", 0 }, { "92", "问答", 0 } }));
    EXPECT_EQ(AppState::shared().city, "济南市");

    // The same the other way round.
    events.clear();
    manager->updateTopForumsData();
    manager->updateTopForumsData(onChannels);
    // Indexes count all requests of the test, answered ones included, so this pair is 2 and 3. The
    // replaced request answers first this time, and its reply must be ignored although the later
    // one is still open.
    transport->respondTo(2, 200, fixture("channels/class_menus_only.json"));
    transport->respondTo(3, 200, fixture("channels/class_full.json"));
    process.runUntilIdle();
    // Handling both replies would give a second "notification".
    EXPECT_EQ(events, (std::vector<std::string> { "stored", "notification" }));
    EXPECT_EQ(table(), kFullTable);
}

TEST_F(UpdateManagerTest, ASynchronisationWithoutAnAppDelegateStillStoresTheChannels)
{
    // Removes the delegate the fixture installed, so the synchronisation has to finish without
    // one.
    process.context().install<AppDelegate>(nullptr);
    manager->updateTopForumsData();
    transport->respondLatest(200, fixture("channels/class_full.json"));
    process.runUntilIdle();
    EXPECT_EQ(table(), kFullTable);
    // No completion was passed, which leaves the notification as the sole event.
    EXPECT_EQ(events, (std::vector<std::string> { "notification" }));
}

TEST_F(UpdateManagerTest, EveryCallerOfASynchronisationIsToldOnceAndAReplacedOneHandsItsWaitersOn)
{
    std::vector<std::string> told;
    manager->updateTopForumsData([&](bool stored) { told.push_back(std::string("home ") + (stored ? "yes" : "no")); });
    manager->updateTopForumsData([&](bool stored) { told.push_back(std::string("drawer ") + (stored ? "yes" : "no")); });
    // The first request is never answered at this point. Its waiter is told through the second
    // one, ahead of that one's own waiter, in the order they asked.
    transport->respondTo(1, 200, fixture("channels/class_full.json"));
    process.runUntilIdle();
    EXPECT_EQ(told, (std::vector<std::string> { "home yes", "drawer yes" }));

    // The next synchronisation tells only its own waiter, here of a failure.
    told.clear();
    manager->updateTopForumsData([&](bool stored) { told.push_back(std::string("app ") + (stored ? "yes" : "no")); });
    transport->failLatest(-1009);
    // The late reply to the very first request, replaced long ago, must neither tell "home" and
    // "drawer" again nor turn the failure into a success.
    transport->respondTo(0, 200, fixture("channels/class_full.json"));
    process.runUntilIdle();
    EXPECT_EQ(told, (std::vector<std::string> { "app no" }));
}
