/*
 * Reads the delegate's members through a reference, so each call gives the value at that moment
 * and the delegate must outlive this object.
 */
#pragma once

#include "Shell/App/AppDelegate.h"

#include <cstdint>

namespace testsupport {

// The delegate's life-cycle state that only tests read.
//
//     testsupport::AppDelegateTestApi inside(*app);
//     EXPECT_TRUE(inside.enterBackGround());
class AppDelegateTestApi {
public:
    explicit AppDelegateTestApi(AppDelegate& app)
        : m_app(app)
    {
    }

    // These return copies, so a value kept by a test does not follow later changes.
    bool appLaunchByRemotepush() const { return m_app.m_appLaunchByRemotepush; }
    bool deallMessage() const { return m_app.m_deallMessage; }
    bool enterBackGround() const { return m_app.m_enterBackGround; }
    uint32_t beepSound() const { return m_app.m_beepSound; }

private:
    AppDelegate& m_app;
};

}
