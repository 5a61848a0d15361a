#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Rect.h"

#include <string>
#include <vector>

namespace ui {

class Painter;
class Window;

// Posted through base::NotificationCenter::defaultCenter() when a text input becomes or stops
// being the first responder. The user info holds the keyboard's frames in screen coordinates and
// the duration of its slide; read them with Keyboard::endFrame and Keyboard::animationDuration.
inline constexpr const char* KeyboardWillShowNotification = "ui.keyboardWillShow";
inline constexpr const char* KeyboardWillHideNotification = "ui.keyboardWillHide";

// The on-screen keyboard: 216 points high along the bottom of the screen unless the process
// context's environment gives another height. The keyboard's state belongs to the process context.
class Keyboard {
public:
    static constexpr double defaultHeight = 216;
    static constexpr double slideDuration = 0.25;

    static double height();

    // Where the keyboard is when shown.
    static Rect shownFrame();
    // Just below the bottom of the screen.
    static Rect hiddenFrame();
    static bool isVisible();

    static Rect endFrame(const base::Notification& notification);
    static Rect beginFrame(const base::Notification& notification);
    static double animationDuration(const base::Notification& notification);

    // Posts the will-show or will-hide notification and records the new state.
    static void postWillShow();
    static void postWillHide();

    // Where the keyboard lies over a window, in the window's coordinates: its shown frame while it
    // is up for a text input inside that window, else empty. The window draws it over its views,
    // and touches there reach the keyboard, not the views under it.
    static Rect frameIn(const Window& window);

    // One key of the drawn keyboard, in the keyboard's coordinates.
    struct Key {
        Rect frame;
        std::string label;
        bool function { false }; // shift, delete, "123", return: the darker keys
    };
    // The keys of a keyboard `width` wide: three rows of letters and a row with the space bar.
    static std::vector<Key> keys(double width);
    // Draws the keyboard filling `frame`.
    static void draw(Painter& painter, Rect frame);
};

}
