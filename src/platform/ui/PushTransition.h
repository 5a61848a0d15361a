#pragma once

#include <memory>

namespace ui {

class Image;
class NavigationController;
class View;
class ViewController;

// The app's push: the new screen is pushed at once, and the container's views slide in from one
// screen width to the right as a picture of the screen before leaves to the left over them. While
// they move the picture's overlay keeps touches from the screens beneath; it is removed on the main
// run loop when the slide ends.
class PushTransition {
public:
    static constexpr double duration = 0.35;

    // Pushes through the navigation controller's own push (so a subclass's override runs),
    // without its animation. A controller the navigation controller refuses slides nothing.
    static void push(NavigationController& navigation, std::shared_ptr<ViewController> controller);

    // The slide alone: a view over the whole of `container` holding the picture of the screen
    // that leaves, returned so that a caller can follow it; it removes itself after `duration`.
    static std::shared_ptr<View> slide(View& container, std::shared_ptr<Image> outgoing);
};

}
