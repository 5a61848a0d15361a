#pragma once

#include <string>

namespace ui {

// The characters a key press types on an X11 display, read from the raw event SDL hands over (its
// window-system message) as the X server's keymap gives them: the keyboard's layout with Shift,
// Caps Lock, Num Lock and its further levels, and no input method in between. The window types
// with it into the inputs an input method must not compose for (passwords, number pads).
class X11KeyText {
public:
    // Finds libX11's key lookup, which SDL's X11 video has loaded; false when it is not there.
    static bool load();
    // The text of a raw SDL window-system message (SDL_SysWMmsg) as UTF-8. Empty for a message of
    // another window system or kind, for a key that types no character (arrows, Backspace, Return,
    // Escape, a keysym without a character of its own) and for a shortcut (Control, Alt or Super held).
    static std::string typed(const void* message);
};

}
