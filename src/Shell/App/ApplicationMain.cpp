#include "Shell/App/ApplicationMain.h"

#include "Shell/App/MainStoryboard.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationNotifications.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

std::shared_ptr<AppDelegate> ApplicationMain::start(const AppDelegate::LaunchOptions& launchOptions)
{
    MainStoryboard::registerScenes();

    auto delegate = std::make_shared<AppDelegate>();
    AppDelegate::setShared(delegate);
    // The model reaches the shell through it (the channel reload after a VIP login or logout).
    base::ProcessContext::current().install<AppShell>(delegate);

    // The window comes first, with a plain first screen that the launch replaces.
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(std::make_shared<ui::ViewController>());
    delegate->setWindow(window);

    auto& application = ui::Application::shared();
    using Handler = void (AppDelegate::*)(ui::Application&);
    const std::pair<const char*, Handler> events[] = {
        { ui::ApplicationWillResignActiveNotification, &AppDelegate::applicationWillResignActive },
        { ui::ApplicationDidEnterBackgroundNotification, &AppDelegate::applicationDidEnterBackground },
        { ui::ApplicationWillEnterForegroundNotification, &AppDelegate::applicationWillEnterForeground },
        { ui::ApplicationDidBecomeActiveNotification, &AppDelegate::applicationDidBecomeActive },
    };
    std::weak_ptr<AppDelegate> weak = delegate;
    for (const auto& [name, handler] : events) {
        base::NotificationCenter::defaultCenter().addObserver(delegate, name, nullptr, [weak, handler](const base::Notification&) {
            if (auto self = weak.lock())
                ((*self).*handler)(ui::Application::shared());
        });
    }

    delegate->application_didFinishLaunchingWithOptions(application, launchOptions);
    window->makeKeyAndVisible();
    // The app becomes active in the run loop's next turn, as on the device: work the launch
    // posted for now (an address the app was opened with) still finds it launching.
    base::RunLoop::main().post([] { ui::Application::shared().setApplicationState(ui::ApplicationState::Active); });
    return delegate;
}

void ApplicationMain::terminate()
{
    auto delegate = AppDelegate::shared();
    if (!delegate)
        return;
    delegate->applicationWillTerminate(ui::Application::shared());
    // The platform writes the settings when the process ends.
    (void)base::UserDefaults::standard().synchronize();
    for (const char* name : { ui::ApplicationWillResignActiveNotification, ui::ApplicationDidEnterBackgroundNotification,
             ui::ApplicationWillEnterForegroundNotification, ui::ApplicationDidBecomeActiveNotification })
        base::NotificationCenter::defaultCenter().removeObserver(delegate.get(), name);
}
