#pragma once

// Runs the app's launch as a process would, on a manual clock, a fake transport and a temporary
// home, and lets a test end that "process" and start another on the same home.

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/LoginedController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/ApplicationMain.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"
#include "platform/services/AccelerationClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/ShareClient.h"
#include "platform/services/UserNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/Window.h"
#include "support/AppDelegateTestApi.h"
#include "support/FakeTransport.h"
#include "support/RecordingServices.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class LaunchFixture : public ::testing::Test {
protected:
    // 14 December 2015, mid-morning in China.
    static constexpr double kFirstWallTime = 1450060000.0;

    LaunchFixture() = default;

    ~LaunchFixture() override { endProcess(); }

    // Runs the launch of the current process.
    std::shared_ptr<AppDelegate> launch(const AppDelegate::LaunchOptions& options = std::nullopt)
    {
        app = ApplicationMain::start(options);
        return app;
    }

    // Ends the current process cleanly and launches a new one on the same home, at a wall time.
    std::shared_ptr<AppDelegate> relaunch(double wallTime, const AppDelegate::LaunchOptions& options = std::nullopt)
    {
        endProcess();
        startProcess(wallTime);
        return launch(options);
    }

    // Ends the process: the delegate hears the termination (which writes the settings), then
    // everything that lives for a process ends with its context.
    void endProcess()
    {
        if (app && process.isRunning())
            ApplicationMain::terminate();
        app.reset();
        process.end();
    }

    // Starts the next process on the same home, with fresh recording service clients.
    void startProcess(double wallTime)
    {
        process.start(wallTime);
        recorders.emplace();
    }

    base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    // The delegate's life-cycle state, which only tests read.
    testsupport::AppDelegateTestApi inside() const { return testsupport::AppDelegateTestApi(*app); }
    std::shared_ptr<ui::ViewController> root() const { return app && app->window() ? app->window()->rootViewController() : nullptr; }
    void advance(double seconds) { process.advance(seconds); }
    void runUntilIdle() { process.runUntilIdle(); }
    void setState(ui::ApplicationState state) { ui::Application::shared().setApplicationState(state); }

    testsupport::TestProcess process { kFirstWallTime };
    std::optional<testsupport::RecordingServices> recorders { std::in_place };
    std::shared_ptr<testsupport::FakeTransport> transport = process.sharedTransport();
    std::shared_ptr<AppDelegate> app;
};
