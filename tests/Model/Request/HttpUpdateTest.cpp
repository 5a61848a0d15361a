/*
 * Checks how the reply to an update check is divided between the stored settings and the request
 * object, and how its arrival is announced. The tests pass bodies to handleResult and read the
 * settings back, in several cases after a reload so that the values come from the file. The
 * recorder serves as delegate and also receives the notification's name, so one list shows the
 * order of both. Successive replies go to the same request because missing keys follow different
 * rules: switches turn off, dates are removed and the notice stays. A failed reply leaves the
 * earlier results in place.
 */
#include "Model/Request/HttpUpdate.h"

#include "Model/Entity/FlashUnit.h"
#include "Model/Entity/NoticeUnit.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string checkReply(const std::string& name)
{
    return testsupport::fixtureText("update", name);
}

// Records the delegate's calls and the notifications in one sequence: "finished", "failed",
// "HasNewVersionNoti".
class Recorder : public HttpGetDataDelegate {
public:
    std::vector<std::string> events;

    void getdataDidFinished(const std::shared_ptr<HttpBase>&) override { events.push_back("finished"); }
    void getdataDidFailed(const std::shared_ptr<HttpBase>&) override { events.push_back("failed"); }
};

class HttpUpdateTest : public ::testing::Test {
protected:
    HttpUpdateTest()
    {
        request->delegate = recorder;
        // Registration can use observing here because the members are initialised before the
        // constructor body runs. The lambda captures this, so the observation must not outlast the
        // fixture.
        base::NotificationCenter::defaultCenter().addObserver(observing, HttpUpdate::kNewVersionNotification, nullptr,
            [this](const base::Notification& note) {
                // These checks run inside the delivery, so a test that triggers the notification
                // also verifies that it carries no sender and no payload.
                EXPECT_EQ(note.object, nullptr);
                EXPECT_TRUE(note.userInfo.isNull());
                recorder->events.push_back(note.name);
            });
    }

    base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

    testsupport::TestProcess process;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<HttpUpdate> request = std::make_shared<HttpUpdate>();
    // Owns the fixture's observation: declared last, so it ends before the members it writes to.
    std::shared_ptr<int> observing = std::make_shared<int>(0);
};

}

TEST_F(HttpUpdateTest, WritesTheSwitchesAndDatesToTheSettingsFileAndThenAnnouncesTheCheck)
{
    request->handleResult(checkReply("check_full.json"));
    // The delegate hears first, the notification follows. Swapping the two would break this
    // comparison.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "finished", "HasNewVersionNoti" }));

    // Written at once: a relaunch reads them back.
    defaults().reload();
    // Switches are stored as booleans whatever form the server used: "1" and 1 both become true,
    // and "2" becomes a stored false, not a missing key.
    EXPECT_EQ(defaults().object(HttpUpdate::kLatestVersionKey), base::Value("3.2.1"));
    EXPECT_EQ(defaults().object(HttpUpdate::kShowAdKey), base::Value(true)); // "1"
    EXPECT_EQ(defaults().object(HttpUpdate::kCdnKey), base::Value(true)); // 1
    EXPECT_EQ(defaults().object(HttpUpdate::kCommentLoginKey), base::Value(true));
    EXPECT_EQ(defaults().object(HttpUpdate::kUpDownKey), base::Value(false)); // "2"
    EXPECT_EQ(defaults().object(HttpUpdate::kPaperMinDateKey), base::Value("2012-05-01"));
    EXPECT_EQ(defaults().object(HttpUpdate::kPaperMaxDateKey), base::Value("2016-03-05"));

    EXPECT_EQ(request->update_date, 1457136429.0);
    // The element that is not an object is skipped; a null link reads as empty.
    ASSERT_EQ(request->flashArray.size(), 2u);
    EXPECT_EQ(request->flashArray[0]->img, "http://img.test/flash/640x1136.jpg");
    EXPECT_EQ(request->flashArray[0]->url, "http://ad.test/a");
    EXPECT_EQ(request->flashArray[1]->img, "http://img.test/flash/640x960.jpg");
    EXPECT_EQ(request->flashArray[1]->url, "");
    ASSERT_TRUE(request->noticeUnit);
    EXPECT_EQ(request->noticeUnit->aid, 881);
    EXPECT_EQ(request->noticeUnit->img, "http://img.test/notice/881.png");
    EXPECT_FALSE(request->topClass);
}

TEST_F(HttpUpdateTest, ALaterCheckWithoutThoseKeysRemovesTheDatesTurnsSwitchesOffAndKeepsTheNotice)
{
    request->handleResult(checkReply("check_full.json"));
    request->handleResult(checkReply("check_bare.json"));
    // Two events for each of the two replies: the bare reply is a success too and is announced
    // like the full one.
    EXPECT_EQ(recorder->events.size(), 4u);

    defaults().reload();
    for (auto key : { HttpUpdate::kLatestVersionKey, HttpUpdate::kPaperMinDateKey, HttpUpdate::kPaperMaxDateKey })
        EXPECT_TRUE(defaults().object(key).isNull()) << key;
    // Reading with object instead of boolValue tells a stored false from a removed key, which is
    // the difference between switches and dates here.
    for (auto key : { HttpUpdate::kShowAdKey, HttpUpdate::kCdnKey, HttpUpdate::kCommentLoginKey, HttpUpdate::kUpDownKey })
        EXPECT_EQ(defaults().object(key), base::Value(false)) << key;

    // This is 86400 seconds, one day, after the value of the full reply, so it must come from the
    // second one.
    EXPECT_EQ(request->update_date, 1457222829.0);
    EXPECT_TRUE(request->flashArray.empty()); // "flash" is not a list
    ASSERT_TRUE(request->noticeUnit);
    EXPECT_EQ(request->noticeUnit->aid, 881);
}

// A text "1", a 1.0 and a JSON true count as one as well; other values, null included, turn the
// switch off.
TEST_F(HttpUpdateTest, ReadsEachSwitchAsOnExactlyForTheIntegerOne)
{
    struct Case {
        const char* value;
        bool on;
    };
    // The cases that turn the switch on come first, so "2" meets a stored true and really has to
    // switch it off.
    for (auto [value, on] : { Case { R"("1")", true }, Case { "1", true }, Case { "1.0", true }, Case { "true", true },
             Case { R"("2")", false }, Case { "0", false }, Case { R"("yes")", false }, Case { "null", false } }) {
        // The value is spliced in as raw JSON, so R"("1")" sends a quoted text and "1" a number.
        request->handleResult(std::string(R"({"variable": {"showad": )") + value + "}}");
        EXPECT_EQ(defaults().boolValue(HttpUpdate::kShowAdKey), on) << value;
    }
}

TEST_F(HttpUpdateTest, FailsAReplyWithoutVariableAndStoresNothing)
{
    request->handleResult(checkReply("check_full.json"));
    // Drops the two events of the successful reply, so that the final comparison counts just the
    // failures.
    recorder->events.clear();
    const auto before = defaults().object(HttpUpdate::kLatestVersionKey);

    // "variable" has to be an object at the top level: an empty list in its place fails, and so
    // does a good object wrapped in a list.
    for (const std::string& body : { checkReply("no_variable.json"), std::string(R"({"variable": []})"), std::string(),
             std::string("<html>502</html>"), std::string(R"([{"variable": {}}])") }) {
        request->handleResult(body);
        EXPECT_EQ(request->resultCode, -1) << body;
        EXPECT_EQ(request->errorMsg, "数据请求失败") << body;
    }
    // The 5 is the number of bodies in the loop above and has to change with it.
    EXPECT_EQ(recorder->events, std::vector<std::string>(5, "failed")); // and no notification
    EXPECT_EQ(defaults().object(HttpUpdate::kLatestVersionKey), before);
    EXPECT_EQ(defaults().object(HttpUpdate::kShowAdKey), base::Value(true));
    EXPECT_EQ(defaults().object(HttpUpdate::kPaperMinDateKey), base::Value("2012-05-01"));
    EXPECT_EQ(request->flashArray.size(), 2u);
}

TEST_F(HttpUpdateTest, KeepsTheNoticeWhenALaterReplysNoticeIsNotAnObject)
{
    request->handleResult(checkReply("check_full.json"));
    for (const char* notice : { "null", "[]", R"("")", "0" }) {
        request->handleResult(std::string(R"({"variable": {"notice": )") + notice + "}}");
        // A notice of the wrong kind does not fail the reply; it is passed over and notice 881
        // remains.
        EXPECT_EQ(request->resultCode, 0) << notice;
        ASSERT_TRUE(request->noticeUnit) << notice;
        EXPECT_EQ(request->noticeUnit->aid, 881) << notice;
    }

    // A new notice replaces it, its fields read one by one.
    request->handleResult(R"({"variable": {"notice": {"id": 902}}})");
    EXPECT_EQ(request->noticeUnit->aid, 902);
    // The new notice has no "img" and ends up with an empty one, not the picture of 881: the old
    // notice is replaced as a whole, not merged.
    EXPECT_EQ(request->noticeUnit->img, "");
}

// The printed paper's date picker opens on these two days: only a day is stored, as the text the
// server gave; a value of another kind or a day that is no day of the calendar leaves the stored
// day as it was.
TEST_F(HttpUpdateTest, StoresThePapersDatesOnlyWhenTheyAreDays)
{
    struct Case {
        const char* value;
        const char* stored;
    };
    // A whole number such as 20160306 is accepted and stored as text, but one with a fraction is
    // not. The two large negative numbers lie near the lower end of the 64-bit range and must be
    // refused like other non-days. 2016 is a leap year, yet February still ends on the 29th, so
    // "2016-02-30" is refused; so are months and days without their leading zero.
    const Case cases[] = {
        { R"("2016-03-06")", "2016-03-06" },
        { R"("20160306")", "20160306" },
        { "20160306", "20160306" },
        { "-9.2e18", "2016-03-05" },
        { "-9223372036854775807", "2016-03-05" },
        { "20160306.5", "2016-03-05" },
        { R"("2016-02-30")", "2016-03-05" },
        { R"("2016-3-6")", "2016-03-05" },
        { R"("2016-03-06 10:00:00")", "2016-03-05" },
        { R"("tomorrow")", "2016-03-05" },
        { R"("")", "2016-03-05" },
        { "true", "2016-03-05" },
        { "[]", "2016-03-05" },
        { R"({"day": "2016-03-06"})", "2016-03-05" },
    };
    for (const auto& c : cases) {
        // Puts both days back to 2016-03-05 before each case. Otherwise a day stored by the case
        // before could hide a wrong result in this one.
        request->handleResult(R"({"variable": {"paper_min_date": "2016-03-05", "paper_max_date": "2016-03-05"}})");
        request->handleResult(std::string(R"({"variable": {"paper_min_date": )") + c.value + R"(, "paper_max_date": )" + c.value + "}}");
        // A refused day does not fail the reply, so the stored values are the sole sign of it.
        EXPECT_EQ(request->resultCode, 0) << c.value;
        defaults().reload();
        EXPECT_EQ(defaults().object(HttpUpdate::kPaperMinDateKey), base::Value(c.stored)) << c.value;
        EXPECT_EQ(defaults().object(HttpUpdate::kPaperMaxDateKey), base::Value(c.stored)) << c.value;
    }
}
