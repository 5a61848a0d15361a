#pragma once

namespace ui {

// Application state changes, posted through base::NotificationCenter::defaultCenter() by
// Application::setApplicationState, which whoever drives the life cycle (the program, or a
// test) calls.
inline constexpr const char* ApplicationWillResignActiveNotification = "ui.applicationWillResignActive";
inline constexpr const char* ApplicationDidBecomeActiveNotification = "ui.applicationDidBecomeActive";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "ui.applicationDidEnterBackground";
inline constexpr const char* ApplicationWillEnterForegroundNotification = "ui.applicationWillEnterForeground";

// Posted by Application::didReceiveMemoryWarning, when the process passed the memory the system
// lets it keep (MemoryWarnings sends it).
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification = "ui.applicationDidReceiveMemoryWarning";

}
