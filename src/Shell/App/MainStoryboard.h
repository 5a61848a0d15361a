#pragma once

#include "Shell/App/SDTabbarController.h"
#include "Shell/Base/AppRouter.h"

#include <memory>
#include <string_view>

// The storyboard "Main": registers its scenes with the screen registry, so that the app finds its
// screens by scene id, and puts its routes between them (MainRouter) in the process context.
class MainStoryboard {
public:
    static constexpr std::string_view name = AppRouter::kStoryboard;

    // Registers every scene and the routes; registering again replaces them with the same ones.
    static void registerScenes();

    // The centre of the drawer frame (scene "sdtvc"): a tab container whose first tab is a
    // drag-back navigation stack rooted at the home screen.
    static std::shared_ptr<SDTabbarController> centreWithHome(std::shared_ptr<ui::ViewController> home);
};
