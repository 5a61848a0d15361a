#pragma once

#include "Shell/SDTabbarController.h"

#include <memory>
#include <string_view>

// The storyboard "Main": registers its scenes with the screen registry, so that the app finds its
// screens by scene id.
class MainStoryboard {
public:
    static constexpr std::string_view name = "Main";

    // Registers every scene; registering again replaces them with the same factories.
    static void registerScenes();

    // The centre of the drawer frame (scene "sdtvc"): a tab container whose first tab is a
    // drag-back navigation stack rooted at the home screen.
    static std::shared_ptr<SDTabbarController> centreWithHome(std::shared_ptr<ui::ViewController> home);
};
