#pragma once

#include <string_view>

// The storyboard "Main": registers its scenes with the screen registry, so that the app finds its
// screens by scene id.
class MainStoryboard {
public:
    static constexpr std::string_view name = "Main";

    // Registers every scene; registering again replaces them with the same factories.
    static void registerScenes();
};
