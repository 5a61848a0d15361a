/*
 * Covers the stored list of users and the parsing of login replies. On the storage side,
 * resetActiveUser writes the list to the user defaults under kStoredUsersKey, and getAllUser and
 * getActiveUser build records from it again, also after the process is relaunched. On the reply
 * side, handleResult fills the request's data and tells the delegate, but leaves the stored list
 * alone. A caller therefore has to store a parsed user itself before getActiveUser can answer it.
 */
#include "Model/Request/LoginHttp.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Users = std::vector<std::shared_ptr<LoginUnit>>;

// Sets uid and auth alone; the remaining fields keep the defaults of a new LoginUnit.
std::shared_ptr<LoginUnit> user(int32_t uid, const std::string& auth = "auth")
{
    auto unit = std::make_shared<LoginUnit>();
    unit->uid = uid;
    unit->auth = auth;
    return unit;
}

// The stored list as the archive's JSON.
nlohmann::json storedArchive()
{
    // The setting holds the JSON text as raw bytes. The parse throws on bytes that are not JSON,
    // so a list has to be stored before this is called.
    auto bytes = base::UserDefaults::standard().data(LoginHttp::kStoredUsersKey);
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// GoogleTest constructs the fixture anew for each test, so each one has its own TestProcess.
// AnswersNobodyForAnAbsentEmptyOrBrokenList relies on that when it expects no user before storing
// one.
class LoginHttpTest : public ::testing::Test {
protected:
    // Starts the next process on a settings file whose user list is `stored`, as an earlier
    // process or an older build left it.
    void relaunchWithStored(base::Value stored)
    {
        // Writes the setting directly instead of through resetActiveUser, which refuses an empty
        // list and takes records only, so that malformed values can be put in place.
        base::UserDefaults::standard().set(LoginHttp::kStoredUsersKey, std::move(stored));
        // The list is flushed to the settings file before the relaunch, which is to find it there.
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(base::UserDefaults::standard().synchronize());
        process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    }
    void relaunchWithStoredArchive(const nlohmann::json& archive)
    {
        std::string text = archive.dump();
        // The JSON goes in as data, the kind of value storedArchive reads, and not as a text.
        relaunchWithStored(base::Value::Data(text.begin(), text.end()));
    }

    testsupport::TestProcess process;
};

// A login reply from tests/data/login.
std::string loginReply(const std::string& name)
{
    return testsupport::fixtureText("login", name);
}

using testsupport::RecordingDelegate;

// Hands the body to a fresh parser as a 2xx reply and records what its delegate heard.
struct Parsed {
    std::shared_ptr<LoginHttp> request = std::make_shared<LoginHttp>();
    // Held here as well as handed to the request, so the recorded outcomes stay readable however
    // the request refers to its delegate.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    explicit Parsed(const std::string& body)
    {
        request->delegate = delegate;
        request->handleResult(body);
    }
    // Compares the whole list of outcomes, so a second notification counts as a failure just as a
    // false one does.
    bool succeeded() const { return delegate->outcomes() == std::vector<bool> { true } && request->resultCode == 0; }
};

}

TEST_F(LoginHttpTest, AnswersTheLastStoredRecordAsTheActiveUserAlsoAfterARestart)
{
    // Order decides who is active: the last record, 42, is the answer of getActiveUser, while
    // getAllUser gives back 7 and 42 in the order they were stored.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user(7, "first"), user(42, "second") }));
    ASSERT_TRUE(base::UserDefaults::standard().synchronize());
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);

    auto active = LoginHttp::getActiveUser();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->uid, 42);
    EXPECT_EQ(active->auth, "second");

    auto all = LoginHttp::getAllUser();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->uid, 7);
    EXPECT_EQ(all[1]->uid, 42);
}

TEST_F(LoginHttpTest, HandsOutCopiesThatChangeNothingUntilTheyAreStored)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user(7), user(42) }));

    // A profile change: take the list, replace its last record, store it again.
    auto all = LoginHttp::getAllUser();
    // Both the edit and the removal below touch the returned copy alone. The stored list still
    // ends with user 42 and an empty nickname, as the next two checks show.
    all.back()->nickname = "新昵称";
    all.pop_back();
    EXPECT_EQ(LoginHttp::getActiveUser()->uid, 42);
    EXPECT_EQ(LoginHttp::getActiveUser()->nickname, "");

    auto changed = user(42);
    changed->nickname = "新昵称";
    // Pushed to the back because the last record is the active user; at the front it would make
    // user 7 active.
    all.push_back(changed);
    ASSERT_TRUE(LoginHttp::resetActiveUser(all));
    EXPECT_EQ(LoginHttp::getActiveUser()->nickname, "新昵称");
    EXPECT_EQ(LoginHttp::getAllUser().front()->uid, 7); // earlier records stay in place
}

TEST_F(LoginHttpTest, AnswersNobodyForAnAbsentEmptyOrBrokenList)
{
    EXPECT_EQ(LoginHttp::getActiveUser(), nullptr);
    EXPECT_TRUE(LoginHttp::getAllUser().empty());

    // All three are valid JSON without a usable record: an empty array, a lone record that is not
    // wrapped in an array, and an array of a null, a number and a text.
    for (const auto& stored : { nlohmann::json::array(), nlohmann::json { { "$class", "LoginUnit" }, { "uid", 7 } },
             nlohmann::json::array({ nullptr, 5, "text" }) }) {
        relaunchWithStoredArchive(stored);
        EXPECT_EQ(LoginHttp::getActiveUser(), nullptr) << stored;
        EXPECT_TRUE(LoginHttp::getAllUser().empty()) << stored;
    }

    // Bypasses relaunchWithStoredArchive, so here the setting itself is not archive data, whereas
    // the loop above varied the JSON inside it.
    relaunchWithStored("not an archive");
    EXPECT_EQ(LoginHttp::getActiveUser(), nullptr);

    // Logging out removes the key.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user(7) }));
    ActiveUser::clear();
    EXPECT_EQ(LoginHttp::getActiveUser(), nullptr);
    // Looks at the raw setting too, since getActiveUser would also answer nobody for a list that
    // was merely empty.
    EXPECT_TRUE(base::UserDefaults::standard().object(LoginHttp::kStoredUsersKey).isNull());
}

TEST_F(LoginHttpTest, RefusesAnEmptyListAndKeepsTheStoredOne)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user(42) }));
    // The refusal is reported by the return value and leaves user 42 stored, so an empty list is
    // no way to log out; ActiveUser::clear does that.
    EXPECT_FALSE(LoginHttp::resetActiveUser({}));
    ASSERT_TRUE(LoginHttp::getActiveUser());
    EXPECT_EQ(LoginHttp::getActiveUser()->uid, 42);
}

TEST_F(LoginHttpTest, KeepsEveryFieldButThePasswordAndTheReadAccess)
{
    // Each field below gets a value other than zero, false or empty, which is what a key absent
    // from the archive reads as. A field lost on the way to the archive and back would therefore
    // fail its check.
    auto unit = std::make_shared<LoginUnit>();
    unit->username = "13800000000";
    unit->nickname = "读者";
    unit->phone = "13800000000";
    unit->uid = 42;
    unit->thirdpart = 19;
    unit->formhash = "fh";
    unit->password = "s3cret-typed";
    unit->groupid = 3;
    unit->uploadhash = "uh";
    unit->rightUntiArray = { user(1) };
    unit->auth = "a1b2";
    unit->openid = "oid";
    unit->modify = true;
    unit->isBindedWithPhone = true;
    unit->isBindedWithSina = true;
    unit->isBindedWithQQ = true;
    unit->isBindedWithWX = true;
    unit->isBindedWithMail = true;
    unit->vip = 1;
    unit->avatar = "http://img.test/a.jpg";
    unit->gender = 2;
    unit->qqnickname = "qq";
    unit->sinanickname = "sina";
    unit->wxNickName = "wx";
    unit->mailName = "mail";
    unit->integral = "120";
    unit->modifyPasswd = true;
    unit->newpm = true;
    unit->city = "济南";
    unit->realname = "张三";
    unit->address = "经十路";
    unit->cardId = "3701";
    unit->birth = "1990-01-01";
    unit->city_name = "济南市";
    unit->county_name = "历下区";
    unit->department = "编辑部";
    unit->job = "记者";
    unit->is_subcriber = true;
    unit->readaccess = 5;
    ASSERT_TRUE(LoginHttp::resetActiveUser({ unit }));

    // The record's keys as the stored list holds them; the typed password is nowhere in it.
    auto bytes = base::UserDefaults::standard().data(LoginHttp::kStoredUsersKey);
    // Searches the whole archive text, so the password would be found under another key or in a
    // nested record too. It has no characters that JSON escapes, so a plain search is enough.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("s3cret-typed"), std::string::npos);
    const auto record = storedArchive().at(0);
    // The key stays in the record with an empty text; it is the value that is dropped.
    EXPECT_EQ(record.at("password"), "");
    // The field modify is archived under the key "usernameModified", and the check for "modify"
    // below makes sure it is not written a second time under its own name.
    EXPECT_EQ(record.at("usernameModified"), true);
    EXPECT_EQ(record.at("gender"), 2);
    EXPECT_FALSE(record.contains("modify"));
    EXPECT_FALSE(record.contains("readaccess"));
    // The record above sets 39 fields; leaving out readaccess and adding "$class" gives 39 again.
    // This number has to change when a field joins or leaves the archive.
    EXPECT_EQ(record.size(), 39u); // "$class" and the 38 archived keys

    auto back = LoginHttp::getActiveUser();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->password, "");
    // The 5 set above was never archived, so after a restart the value is 0 until something sets
    // it again.
    EXPECT_EQ(back->readaccess, 0);
    EXPECT_EQ(back->username, unit->username);
    EXPECT_EQ(back->nickname, unit->nickname);
    EXPECT_EQ(back->phone, unit->phone);
    EXPECT_EQ(back->uid, 42);
    EXPECT_EQ(back->thirdpart, 19);
    EXPECT_EQ(back->formhash, "fh");
    EXPECT_EQ(back->groupid, 3);
    EXPECT_EQ(back->uploadhash, "uh");
    ASSERT_EQ(back->rightUntiArray.size(), 1u);
    // The cast yields null for another type, so the nested record has to come back as a LoginUnit
    // with its own uid.
    EXPECT_EQ(std::dynamic_pointer_cast<LoginUnit>(back->rightUntiArray[0])->uid, 1);
    EXPECT_EQ(back->auth, "a1b2");
    EXPECT_EQ(back->openid, "oid");
    EXPECT_TRUE(back->modify);
    EXPECT_TRUE(back->isBindedWithPhone);
    EXPECT_TRUE(back->isBindedWithSina);
    EXPECT_TRUE(back->isBindedWithQQ);
    EXPECT_TRUE(back->isBindedWithWX);
    EXPECT_TRUE(back->isBindedWithMail);
    EXPECT_EQ(back->vip, 1);
    EXPECT_EQ(back->avatar, unit->avatar);
    EXPECT_EQ(back->gender, 2);
    EXPECT_EQ(back->qqnickname, "qq");
    EXPECT_EQ(back->sinanickname, "sina");
    EXPECT_EQ(back->wxNickName, "wx");
    EXPECT_EQ(back->mailName, "mail");
    EXPECT_EQ(back->integral, "120");
    EXPECT_TRUE(back->modifyPasswd);
    EXPECT_TRUE(back->newpm);
    EXPECT_EQ(back->city, "济南");
    EXPECT_EQ(back->realname, "张三");
    EXPECT_EQ(back->address, "经十路");
    EXPECT_EQ(back->cardId, "3701");
    EXPECT_EQ(back->birth, "1990-01-01");
    EXPECT_EQ(back->city_name, "济南市");
    EXPECT_EQ(back->county_name, "历下区");
    EXPECT_EQ(back->department, "编辑部");
    EXPECT_EQ(back->job, "记者");
    EXPECT_TRUE(back->is_subcriber);

    // The in-memory record keeps what was typed for the login in progress.
    EXPECT_EQ(unit->password, "s3cret-typed");
}

TEST_F(LoginHttpTest, ReadsAbsentOrWrongKindKeysAsZeroFalseOrEmpty)
{
    // Two values stand for a missing gender: -1 in a new record and 0 in one read from an archive
    // without the key, as checked further down.
    EXPECT_EQ(LoginUnit().gender, -1); // a new record: gender not given

    // A record stored by an older build: only some keys, one of the wrong kind, and a password.
    relaunchWithStoredArchive(nlohmann::json::array({ {
        { "$class", "LoginUnit" },
        { "uid", 42 },
        { "groupid", "3" },
        { "password", "old-secret" },
        { "newpm", 1 },
    } }));
    auto back = LoginHttp::getActiveUser();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, 42);
    EXPECT_EQ(back->groupid, 0); // a text never reads as a number
    // Stored as the number 1: a flag accepts a number, although a number does not accept a text.
    EXPECT_TRUE(back->newpm);
    EXPECT_EQ(back->gender, 0); // absent from the archive
    EXPECT_EQ(back->auth, "");
    EXPECT_FALSE(back->modify);
    EXPECT_TRUE(back->rightUntiArray.empty());
    // The archive did hold "old-secret"; reading ignores it, so it does not get back into memory.
    EXPECT_EQ(back->password, "");

    // Storing the list again leaves the old password behind.
    ASSERT_TRUE(LoginHttp::resetActiveUser(LoginHttp::getAllUser()));
    EXPECT_EQ(storedArchive().at(0).at("password"), "");
}

TEST_F(LoginHttpTest, FillsTheUserFromASuccessfulReplyWithoutStoringIt)
{
    Parsed parsed(loginReply("success.json"));
    ASSERT_TRUE(parsed.succeeded());
    auto& user = *parsed.request->data;
    EXPECT_EQ(user.username, "13800000000");
    EXPECT_EQ(user.nickname, "读者甲");
    EXPECT_EQ(user.phone, "13800000000");
    EXPECT_EQ(user.uid, 42);
    EXPECT_EQ(user.thirdpart, 0); // the login screen sets it
    EXPECT_EQ(user.formhash, "f0rmh4sh");
    EXPECT_EQ(user.password, "");
    EXPECT_EQ(user.groupid, 10);
    EXPECT_EQ(user.uploadhash, "upl0ad");
    EXPECT_EQ(user.auth, "a1b2c3");
    // This flag and modifyPasswd are inverted: they are set when the server's value is not 1. Here
    // 1 gives false, the "modifypass" of 0 below gives true, and an absent key gives true as well.
    EXPECT_FALSE(user.modify); // "modify" 1
    EXPECT_TRUE(user.isBindedWithPhone);
    EXPECT_FALSE(user.isBindedWithSina);
    EXPECT_TRUE(user.isBindedWithQQ); // any value but 0
    EXPECT_FALSE(user.isBindedWithWX);
    EXPECT_TRUE(user.isBindedWithMail);
    EXPECT_EQ(user.vip, 1);
    EXPECT_EQ(user.avatar, "http://img.test/avatar/42.jpg");
    EXPECT_EQ(user.gender, 2);
    EXPECT_EQ(user.qqnickname, "qq昵称");
    EXPECT_EQ(user.sinanickname, "微博昵称");
    EXPECT_EQ(user.wxNickName, "微信昵称");
    EXPECT_EQ(user.integral, ""); // not taken from the login reply
    EXPECT_TRUE(user.modifyPasswd); // "modifypass" 0
    EXPECT_TRUE(user.newpm);
    EXPECT_EQ(user.city, "青岛");
    EXPECT_EQ(user.realname, "张三");
    EXPECT_EQ(user.address, "香港中路");
    EXPECT_EQ(user.cardId, "370202199001011234");
    EXPECT_EQ(user.birth, "1990-01-01");
    EXPECT_EQ(user.city_name, "青岛市");
    EXPECT_EQ(user.county_name, "市南区");
    EXPECT_EQ(user.department, "编辑部");
    EXPECT_EQ(user.job, "记者");
    EXPECT_TRUE(user.is_subcriber);
    // Taken from the reply although it is left out of the archive, so the parsed user has it and a
    // stored copy reads 0.
    EXPECT_EQ(user.readaccess, 2);

    EXPECT_EQ(LoginHttp::getActiveUser(), nullptr); // the login screen stores the user
}

// In a login reply a number sent as a text still counts. The stored archive is stricter: there the
// text "3" for groupid reads as 0.
TEST_F(LoginHttpTest, ReadsNumbersSentAsTextsAndZeroTextsAsNone)
{
    Parsed parsed(loginReply("numbers_as_texts.json"));
    ASSERT_TRUE(parsed.succeeded());
    auto& user = *parsed.request->data;
    EXPECT_EQ(user.username, "13800000000");
    EXPECT_EQ(user.uid, 42);
    EXPECT_EQ(user.groupid, 10);
    EXPECT_FALSE(user.modify);
    EXPECT_TRUE(user.isBindedWithPhone);
    EXPECT_FALSE(user.isBindedWithSina);
    EXPECT_TRUE(user.isBindedWithWX);
    EXPECT_EQ(user.vip, 1);
    EXPECT_EQ(user.gender, 1);
    EXPECT_FALSE(user.modifyPasswd);
    EXPECT_FALSE(user.newpm);
    EXPECT_EQ(user.cardId, ""); // the number 0
    EXPECT_EQ(user.birth, ""); // the text "0"
    EXPECT_TRUE(user.is_subcriber);
    EXPECT_EQ(user.readaccess, 3);
}

TEST_F(LoginHttpTest, LeavesNullFieldsAtTheirDefaultsAndFillsAbsentOnesByTheirOwnRules)
{
    // The located city is set before parsing so that a null city and an absent one can be told
    // apart: the first leaves the field empty, the second takes this value.
    base::UserDefaults::standard().set(LoginHttp::kLocalCityKey, "烟台");

    Parsed nulls(loginReply("nulls.json"));
    ASSERT_TRUE(nulls.succeeded());
    auto& cleared = *nulls.request->data;
    EXPECT_EQ(cleared.uid, 0);
    EXPECT_EQ(cleared.gender, -1);
    // A null bypasses the "not 1" rule and leaves the default false, while an absent key ends up
    // true, as the next reply shows.
    EXPECT_FALSE(cleared.modify);
    EXPECT_FALSE(cleared.modifyPasswd);
    EXPECT_FALSE(cleared.isBindedWithPhone);
    EXPECT_EQ(cleared.city, ""); // a null city is not an absent one
    EXPECT_EQ(cleared.nickname, "");
    EXPECT_FALSE(cleared.is_subcriber);

    // Absent keys: the flags of "not 1" are set, the city is the located one.
    Parsed absent(R"({"Message": {"messageval": "succeed"}, "variable": {"member_uid": 7, "gender": ""}})");
    ASSERT_TRUE(absent.succeeded());
    auto& user = *absent.request->data;
    EXPECT_EQ(user.uid, 7);
    EXPECT_TRUE(user.modify);
    EXPECT_TRUE(user.modifyPasswd);
    EXPECT_EQ(user.city, "烟台");
    EXPECT_EQ(user.cardId, "");
    EXPECT_EQ(user.birth, "");
    EXPECT_EQ(user.gender, -1); // an empty text is no gender

    // Without "variable" every field keeps the new record's default.
    Parsed bare(R"({"Message": {"messageval": "succeed"}})");
    // The verdict rests on "messageval", so a reply without user data still succeeds; a caller may
    // get a record with uid 0.
    ASSERT_TRUE(bare.succeeded());
    EXPECT_EQ(bare.request->data->uid, 0);
    EXPECT_EQ(bare.request->data->gender, -1);
}

TEST_F(LoginHttpTest, FailsARefusedOrUnreadableReplyAndKeepsThePreviousUser)
{
    struct Case {
        const char* name;
        std::string body;
        const char* errorMsg;
    };
    // When "Message" is an object, the error text is its "messagestr", even if that is absent and
    // leaves the text empty. The general text appears where there is no such object to read.
    const Case cases[] = {
        { "refused", loginReply("refused.json"), "密码错误，请重新输入" },
        { "succeed only as a text elsewhere", R"({"Message": {"messageval": "failed", "messagestr": "succeed"}})", "succeed" },
        { "no messageval", R"({"Message": {"messagestr": "账号已锁定"}})", "账号已锁定" },
        { "no messagestr", R"({"Message": {"messageval": "locked"}})", "" },
        { "no Message", R"({"variable": {"member_uid": 42}})", "数据请求失败" },
        { "Message not an object", R"({"Message": "login_succeed"})", "数据请求失败" },
        { "not JSON", loginReply("not_json.html"), "数据请求失败" },
        { "an array", R"([{"Message": {"messageval": "login_succeed"}}])", "数据请求失败" },
        { "empty", "", "数据请求失败" },
    };
    for (const auto& c : cases) {
        auto request = std::make_shared<LoginHttp>();
        auto delegate = std::make_shared<RecordingDelegate>();
        request->delegate = delegate;
        // Starts with a good login so that there is a previous user to keep. Its "login_succeed"
        // is accepted just as the plain "succeed" of the test above is.
        request->handleResult(R"({"Message": {"messageval": "login_succeed"}, "variable": {"member_uid": 42}})");
        ASSERT_TRUE(request->data) << c.name;

        request->handleResult(c.body);
        EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, false })) << c.name;
        EXPECT_EQ(request->resultCode, -1) << c.name;
        EXPECT_EQ(request->errorMsg, c.errorMsg) << c.name;
        // The earlier user is still there after a failure, so a caller must judge by resultCode or
        // the delegate's outcome and not by whether data is set.
        ASSERT_TRUE(request->data) << c.name;
        EXPECT_EQ(request->data->uid, 42) << c.name;
    }
}
