#include "Model/Request/LoginedController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class LoginedControllerTest : public ::testing::Test {
protected:
    LoginedControllerTest() { LoginedController::resetForTesting(); }
    ~LoginedControllerTest() override { LoginedController::resetForTesting(); }

    void storeUser(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    testsupport::TempHome home;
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
    base::UserDefaults::standard().remove(LoginHttp::kStoredUsersKey);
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
    base::UserDefaults::standard().reload();
    LoginedController::resetForTesting();
    EXPECT_TRUE(LoginedController::shareInstance().noLongerAutoLogin());
    EXPECT_EQ(base::UserDefaults::standard().object(LoginedController::kNoLongerAutoLoginKey), base::Value(true)); // a boolean

    LoginedController::shareInstance().setNoLongerAutoLogin(false); // a login
    base::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginedController::shareInstance().noLongerAutoLogin());
}

TEST_F(LoginedControllerTest, ReloadsTheHomeChannelsOnlyAfterTheSynchronisationStoredThem)
{
    auto& state = LoginedController::shareInstance();
    // Unwired, the reload does nothing.
    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();

    std::vector<std::function<void(bool)>> pending;
    int syncs = 0;
    int homeReloads = 0;
    state.setChannelSync([&](std::function<void(bool)> finished) {
        ++syncs;
        pending.push_back(std::move(finished));
    });

    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(syncs, 1);
    // The home screen may be wired in while the synchronisation runs.
    state.setHomeChannelsReload([&] { ++homeReloads; });
    pending[0](true);
    EXPECT_EQ(homeReloads, 1);

    state.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(syncs, 2);
    pending[1](false);
    EXPECT_EQ(homeReloads, 1);
}
