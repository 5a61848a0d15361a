#pragma once

#include "Shell/App/AppDelegate.h"

#include <memory>

// What the platform does around the application's delegate in a process: at start it registers
// the storyboard's scenes, wires the app's rules into the model layer, makes the window, makes
// the delegate and runs its launch, shows the window and, in the run loop's next turn, makes the
// application active. From then on the application's state changes reach the delegate's
// life-cycle handlers, and at the end the delegate hears the termination. The caller runs the
// main run loop in between.
class ApplicationMain {
public:
    // Returns the delegate, which AppDelegate::shared() also gives from now on.
    static std::shared_ptr<AppDelegate> start(const AppDelegate::LaunchOptions& launchOptions);
    // Tells the delegate that the process ends, writes the settings, and stops passing state
    // changes on.
    static void terminate();
};
