#include "Shell/Base/AccountService.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginedController.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

std::shared_ptr<LoginUnit> reader(int32_t uid)
{
    auto user = std::make_shared<LoginUnit>();
    user->uid = uid;
    user->nickname = "读者";
    return user;
}

// What the service answers: nobody (nullopt), or the uid of the reader logged in.
std::optional<int32_t> whoIsLoggedIn()
{
    auto& account = AccountService::shared();
    auto user = account.loggedInUser();
    EXPECT_EQ(account.isLoggedIn(), user != nullptr) << "the two questions agree";
    return user ? std::optional(user->uid) : std::nullopt;
}

}

// Whether and who are one answer: a stored reader is logged in in this run and the next, the
// logout ends both at once and for the next run too.
TEST(AccountService, AnswersWhetherAndWhoIsLoggedInAsOneAcrossARelaunchAndALogout)
{
    testsupport::TestProcess process;
    EXPECT_EQ(whoIsLoggedIn(), std::nullopt);

    ASSERT_TRUE(AccountService::shared().resetLoginMeassge({ reader(3), reader(9) }));
    EXPECT_EQ(whoIsLoggedIn(), 9) << "the last stored reader";

    process.relaunch(testsupport::TestProcess::kDefaultWallTime + 60);
    EXPECT_EQ(whoIsLoggedIn(), 9) << "a reader stored by an earlier run";

    // A caller may change what it got without touching the stored reader.
    AccountService::shared().loggedInUser()->nickname = "改过";
    EXPECT_EQ(AccountService::shared().loggedInUser()->nickname, "读者");

    AccountService::shared().logOut();
    EXPECT_EQ(whoIsLoggedIn(), std::nullopt);
    EXPECT_TRUE(LoginedController::shareInstance().noLongerAutoLogin());
    process.relaunch(testsupport::TestProcess::kDefaultWallTime + 120);
    EXPECT_EQ(whoIsLoggedIn(), std::nullopt);
}
