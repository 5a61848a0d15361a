#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/TextInputTraits.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Painter;
class TextInput;
class Window;

// Posted through base::NotificationCenter::defaultCenter() when a text input becomes or stops
// being the first responder. The user info holds the keyboard's frames in screen coordinates and
// the duration of its slide; read the end frame with Keyboard::endFrame.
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

    // Posts the will-show or will-hide notification and records the new state.
    static void postWillShow();
    static void postWillHide();

    // Where the keyboard lies over a window, in the window's coordinates: its shown frame while it
    // is up for a text input inside that window, else empty. The window draws it over its views,
    // and touches there reach the keyboard, not the views under it.
    static Rect frameIn(const Window& window);

    // The drawn keyboard's pages: letters, or digits and punctuation ("123" and back by "ABC").
    // A number pad has one page.
    enum class Page { Letters, Symbols };
    enum class KeyAction { Type, Shift, Delete, Return, ChangePage };

    // One key of the drawn keyboard, in the keyboard's coordinates.
    struct Key {
        Rect frame;
        std::string label;
        bool function { false }; // shift, delete, "123", return: the darker keys
        KeyAction action { KeyAction::Type };
        std::string text; // what a Type key types; letters lowercase
        Page page { Page::Letters }; // where a ChangePage key turns
        bool operator==(const Key&) const = default;
    };
    // The keys of a keyboard `width` wide laid out in the default height: for a number or phone
    // pad a 3 x 4 grid of digits and delete; else three rows of letters (or of digits and
    // punctuation) and a row with the space bar. Wider keyboards stretch the keys.
    static std::vector<Key> keys(double width, KeyboardType type = KeyboardType::Default, Page page = Page::Letters);
    // The key under `point` (keyboard coordinates), or the nearest within keyGrace of it, so that
    // the gaps between keys still reach one.
    static std::optional<Key> keyAt(Point point, double width, KeyboardType type, Page page);
    static constexpr double keyGrace = 8;

    // The state of the drawn keyboard: its page and shift, both reset when it hides.
    static Page page();
    static bool isShifted();
    // The keyboard type the first responder asks for; Default without a text input.
    static KeyboardType currentType();
    // Whether a desktop's input method may compose what is typed into an input with these traits:
    // not into a secure one, nor into a number or phone pad's, which a phone gives a plain
    // keyboard or a pad without one.
    static bool composes(const TextInputTraits& traits);
    // What a keyboard of the type can type out of `text`: a number pad its digits, a phone pad its
    // digits and "+*#"; any other keyboard all of it. Typed keys and pasted text pass through it.
    static std::string typableText(KeyboardType type, std::string_view text);
    // What a key does: types into `input` (a shifted letter uppercase, which ends the shift),
    // deletes backward, sends return, or changes the shift or page. A null input still turns the
    // shift and page.
    static void press(const Key& key, TextInput* input);

    // Draws the keyboard filling `frame` for the first responder's type and the current page.
    static void draw(Painter& painter, Rect frame);
};

}
