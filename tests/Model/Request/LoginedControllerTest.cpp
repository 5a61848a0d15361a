#include "Model/Request/LoginedController.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/AppShell.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The app shell's side of the reload: it keeps each synchronisation's completion for the test to
// call, and counts the home screen's reloads.
class FakeShell final : public AppShell {
public:
    void synchroniseChannels(std::function<void(bool stored)> finished) override { pending.push_back(std::move(finished)); }
    void reloadHomeChannels() override { ++homeReloads; }

    std::vector<std::function<void(bool)>> pending;
    int homeReloads = 0;
};

class LoginedControllerTest : public ::testing::Test {
protected:
    void storeUser(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    testsupport::TestProcess process;
};

}

TEST_F(LoginedControllerTest, IsLoggedInAfterAStartWithAStoredUserUntilLogoutClearsTheFlag)
{
    auto& state = LoginedController::shareInstance();
    EXPECT_EQ(&state, &LoginedController::shareInstance());
    EXPECT_FALSE(state.hasLogined());

    // A fresh process that finds a stored user.
    storeUser(42);
    EXPECT_TRUE(state.hasLogined());

    // The flag now holds by itself: logging out removes the user first, then clears the flag.
    ActiveUser::clear();
    EXPECT_TRUE(state.hasLogined());
    state.setLoginedState(false);
    EXPECT_FALSE(state.hasLogined());

    state.setLoginedState(true);
    EXPECT_TRUE(state.hasLogined());
}

TEST_F(LoginedControllerTest, KeepsTheNoAutoLoginChoiceAcrossARelaunch)
{
    auto& state = LoginedController::shareInstance();
    EXPECT_FALSE(state.noLongerAutoLogin());

    state.setNoLongerAutoLogin(true); // a logout
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_TRUE(LoginedController::shareInstance().noLongerAutoLogin());
    EXPECT_EQ(base::UserDefaults::standard().object(LoginedController::kNoLongerAutoLoginKey), base::Value(true)); // a boolean

    LoginedController::shareInstance().setNoLongerAutoLogin(false); // a login
    base::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginedController::shareInstance().noLongerAutoLogin());
}

TEST_F(LoginedControllerTest, ReloadsTheHomeChannelsOnlyAfterTheSynchronisationStoredThem)
{
    auto& state = LoginedController::shareInstance();
    // Without an app shell, the reload does nothing.
    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();

    auto shell = std::make_shared<FakeShell>();
    process.context().install<AppShell>(shell);
    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(shell->pending.size(), 1u);
    shell->pending[0](true);
    EXPECT_EQ(shell->homeReloads, 1);

    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(shell->pending.size(), 2u);
    shell->pending[1](false);
    EXPECT_EQ(shell->homeReloads, 1);

    // The shell is asked again when the synchronisation ends: one gone meanwhile hears nothing.
    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(shell->pending.size(), 3u);
    process.context().install<AppShell>(nullptr);
    shell->pending[2](true);
    EXPECT_EQ(shell->homeReloads, 1);
}
