#pragma once

// A window whose root is a drag-back navigation stack on a plain home screen, an app delegate, a
// fake transport and a manual clock: where the account screens are pushed and driven.

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace accounttest {

// A stored user with an id.
inline std::shared_ptr<LoginUnit> storedUser(int32_t uid)
{
    auto user = std::make_shared<LoginUnit>();
    user->uid = uid;
    user->auth = "auth" + std::to_string(uid);
    return user;
}

// The login reply of the portal for a user.
inline std::string loginReply(int32_t uid, int32_t groupid = 10, int32_t vip = 0, const std::string& avatar = {})
{
    return base::Text::format(R"({"Message":{"messageval":"login_succeed","messagestr":"登录成功"},)"
                              R"("variable":{"member_uid":"%d","groupid":%d,"vip":%d,"avatar":"%s","member_mobile":"13900000009"}})",
        uid, groupid, vip, avatar.c_str());
}

inline const char* kRefusedLogin = R"({"Message":{"messageval":"login_invalid","messagestr":"用户名或密码错误"}})";

struct AccountFixture : ::testing::Test {
    testsupport::TestProcess process { { .systemVersion = "7.1" } };
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ParentController> home = std::make_shared<ParentController>();
    std::shared_ptr<MLNavigationController> navigation = std::make_shared<MLNavigationController>(home);
    testsupport::TouchDriver touches { window };

    AccountFixture()
    {
        AppDelegate::setShared(app);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }
    // A finger's tap in the middle of the view, as the window shows it.
    void tap(const ui::View& view)
    {
        const ui::Rect shown = view.convertRectTo(view.bounds(), nullptr);
        touches.tap({ shown.midX(), shown.midY() });
        process.runUntilIdle();
    }
    // Runs what falls due in the next `seconds` (slides and fades end).
    void settle(double seconds = 1.0) { process.advance(seconds); }
    std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    size_t depth() const { return navigation->viewControllers().size(); }
    // The front-most notice's text, or "".
    std::string notice() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown && shown->isShowing() ? shown->text() : std::string();
    }
    std::vector<int32_t> storedIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& user : LoginHttp::getAllUser())
            ids.push_back(user->uid);
        return ids;
    }
};

}
