#pragma once

#include <memory>

namespace ui {

class Image;
class NavigationController;
class View;
class ViewController;

// The app's push: the new screen is pushed at once, and pictures of the screen before and after
// slide one screen width to the left over it, the old one leaving as the new one comes in. While
// they move they keep touches from the screens beneath; they are removed on the main run loop
// when the slide ends.
class PushTransition {
public:
    static constexpr double duration = 0.35;

    // Pushes through the navigation controller's own push (so a subclass's override runs),
    // without its animation. A controller the navigation controller refuses slides nothing.
    static void push(NavigationController& navigation, std::shared_ptr<ViewController> controller);

    // The slide alone: a view over the whole of `container` holding both pictures, returned so
    // that a caller can follow it; it removes itself after `duration`.
    static std::shared_ptr<View> slide(View& container, std::shared_ptr<Image> outgoing, std::shared_ptr<Image> incoming);
};

}
