#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Rect.h"

namespace ui {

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
};

}
