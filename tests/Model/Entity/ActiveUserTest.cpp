/*
 * Checks what ActiveUser does with a stored user list that is of the wrong kind or only partly
 * readable. Each case stores a value, relaunches the process and asks for the active user, which
 * must log a message and move the original value aside. A second relaunch then lists the users, to
 * show what was stored again and that the message does not come back.
 */
#include "Model/Entity/ActiveUser.h"

#include "Model/Entity/LoginUnit.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/UserDefaults.h"
#include "support/KeptAside.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

// The JSON text of one archived user with only its uid set; the class is registered before the
// archiver runs.
std::string userRecord(int32_t uid)
{
    LoginUnit::registerArchiveClass();
    LoginUnit user;
    user.uid = uid;
    return base::Json::dump(base::KeyedArchiver::record(&user));
}

base::Value::Data dataOf(const std::string& text) { return base::Value::Data(text.begin(), text.end()); }

using testsupport::keptAside;

}

TEST(ActiveUser, AStoredUserListOfTheWrongKindOrReadInPartIsKeptAsideAndSaidSo)
{
    // Four entries, of which only users 3 and 7 can be read.
    const std::string partial = "[" + userRecord(3) + R"(,"x",{"$class":"Nothing known"},)" + userRecord(7) + "]";
    const std::string lastUnreadable = "[" + userRecord(3) + ",5]";
    struct Case {
        const char* what;
        base::Value stored;
        std::string keptText;
        // The last entry decides: a list ending in user 7 logs in 7, while one ending in the
        // number 5 logs in nobody and keeps no users, although user 3 was readable.
        int32_t loggedIn; // 0: nobody
        std::vector<int32_t> users; // the list stored again, oldest first
    } cases[] = {
        { "a number", base::Value(7), "7", 0, {} },
        { "a text", base::Value("用户"), R"("用户")", 0, {} },
        { "a list read in part", base::Value(dataOf(partial)), partial, 7, { 3, 7 } },
        { "a list whose last user cannot be read", base::Value(dataOf(lastUnreadable)), lastUnreadable, 0, {} },
    };
    for (const auto& c : cases) {
        testsupport::TestProcess process;
        auto& defaults = base::UserDefaults::standard();
        defaults.set(ActiveUser::kStoredUsersKey, c.stored);
        // Writes the value out before the relaunch, so that the new process finds it.
        ASSERT_TRUE(defaults.synchronize());
        process.relaunch(1450086400.0);

        testing::internal::CaptureStderr();
        auto user = ActiveUser::get();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(user ? user->uid : 0, c.loggedIn) << c.what;
        EXPECT_NE(said.find("moved the unreadable login record under LOGIN_MEASSGE aside"), std::string::npos) << c.what << ": " << said;
        const auto kept = keptAside();
        // Stops the test here if nothing was kept, since begin() of an empty map must not be
        // dereferenced.
        ASSERT_EQ(kept.size(), 1u) << c.what;
        EXPECT_EQ(kept.begin()->second, c.keptText) << c.what;

        // The next process reads what could be read, without a word.
        process.runUntilIdle();
        process.relaunch(1450086500.0);
        testing::internal::CaptureStderr();
        std::vector<int32_t> users;
        for (const auto& stored : ActiveUser::all())
            users.push_back(stored->uid);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(users, c.users) << c.what;
    }
}
