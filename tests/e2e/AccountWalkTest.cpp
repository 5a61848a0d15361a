// The program's account walk in-process against the demo server: the login screen from the left
// drawer, an empty form and a refused login, a new number registered and logged in, and the
// article for complete profiles read after the profile was completed. The settings walk edits a
// subscriber's profile, changes the password by code, opens the person centre, logs out and resets
// a forgotten password from the login screen.

#include "DemoWalk.h"
#include "ExpectedFacts.h"


#include <algorithm>
#include <filesystem>

using AccountWalk = DemoWalk;

TEST_F(AccountWalk, RegistersANewReaderAndCompletesTheProfileForTheGatedArticle)
{
    auto run = walk("account");
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    const auto find = [&](std::string_view name) {
        return std::find_if(run.steps.begin(), run.steps.end(), [&](const Walk::Step& step) { return step.name == name; });
    };
    for (const char* name : { "login screen", "empty fields", "refused login", "registration code", "registered", "gated article",
             "profile area", "profile completed" }) {
        auto step = find(name);
        ASSERT_NE(step, run.steps.end()) << name;
        EXPECT_EQ(step->result, Walk::Step::Result::Passed) << step->name << ": " << step->shown;
        EXPECT_TRUE(std::filesystem::exists(step->picture)) << name;
    }
    // Nothing is sent for the empty form (the step passes only then); the refused login keeps the form.
    walkfacts::expect(run.steps, {
                                     { "empty fields", "notice", "注册手机号不能为空" },
                                     { "refused login", "notice", "用户名或密码错误" },
                                     { "refused login", "button", "点击登录" },
                                 });
    // The code button counts down from 120 once the code was sent.
    const auto countdown = find("registration code")->facts.texts.at("code button");
    EXPECT_TRUE(countdown.starts_with("11")) << find("registration code")->shown;
    EXPECT_NE(find("profile completed")->facts.texts.at("article").find("会员专稿"), std::string::npos) << find("profile completed")->shown;
}

TEST_F(AccountWalk, EditsTheSubscribersSettingsChangesAndResetsThePasswordAndLogsOut)
{
    auto run = walk("settings");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 27u) << testing::PrintToString(shown);
    EXPECT_EQ(server->refusedCount(), 0);
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
