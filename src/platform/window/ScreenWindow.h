#pragma once

#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class AnimationPlayer;
class TextInput;
class View;
class TouchDispatcher;

// The phone's screen as a window on the desktop (SDL2), for a person to use the app with mouse
// and keyboard.
//
// It shows the renderer's picture of the application's visible windows, the same Cairo drawing
// as the PNGs, at `scale` pixels per point. It is the main run loop's events: the loop waits for
// window events and its own next deadline together, and a post from another thread (a network
// completion) wakes it. Before each wait the window draws a frame when what the view tree shows
// changed since the last one (ViewTreeFingerprint), and shows it only when its pixels differ from
// those shown; at rest nothing is drawn. The caret's blink draws its bar's area alone, into the
// shown frame, and shows that area. While an animation runs it draws frames with the views at
// their in-between values (AnimationPlayer), which it installs as the process's animation
// observer.
//
// Frames keep to the display's refresh (60 a second where the display does not tell it): at most
// one a refresh interval, whatever wakes the loop meanwhile (input, posts from other threads, a
// walk's driving). A change seen before its frame's time waits for it, the loop sleeping until
// then, and input is handled as it comes; a change after a rest is drawn at once.
//
// Input: the left mouse button and the motion while it is down are one finger through a touch
// dispatcher (taps, pans, swipes, long presses, the drag-back, the drawers); the wheel is offered
// to the view under the pointer and up its superviews (View::scrollWheel). Text goes to the text
// input with the focus: typed (SDL text input), composed by the desktop's input method (its
// composition drawn in the input at the caret, its candidate window placed at the caret; when the
// focus moves, the composition stays as text in the input it was typed in) or pasted with
// Ctrl+V; Backspace, Left, Right and Return are the keyboard's keys, and Tab and Shift+Tab move
// the focus through the screen's inputs. A secure input and a number or phone
// pad's take their keys as the keyboard types them, with text input off so that no input method
// composes (on X11, from its raw key events), and a pad's input keeps only what its pad types,
// pasted text too. The caret blinks while an input has the focus. Escape closes an open drawer,
// else leaves the search mode of a search bar the front screen shows (through the bar's Cancel),
// else lets the screen shown close itself (a picture's preview), else goes back one screen in the
// front navigation stack. Closing the window quits the main run loop.
class ScreenWindow final {
public:
    struct Options {
        Size size { 320, 568 }; // points
        double scale { 2 };
        std::string title { "Ferroval" };
    };

    // Opens the window on the display; null, with the reason in `error`, when there is none. SDL's
    // video is up while a window is open: a window opened after the last one closed meets the
    // display (DISPLAY) and the input method there are then.
    static std::shared_ptr<ScreenWindow> open(const Options& options, std::string* error = nullptr);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Becomes the main run loop's events and the process's animation observer; `detach` gives
    // both back (the destructor does too).
    void attach();
    void detach();

    // The person closed the window.
    bool isClosed() const { return m_closed; }
    // Frames drawn so far, and those of them shown (a frame whose pixels equal the last one's is not).
    uint64_t framesDrawn() const { return m_framesDrawn; }
    uint64_t framesShown() const { return m_framesShown; }
    // Pixels painted so far, by whole frames and by areas drawn alone (the caret's blink).
    uint64_t pixelsDrawn() const { return m_pixelsDrawn; }
    // The picture the window shows now; null before the first frame.
    std::shared_ptr<Image> shownPicture() const;
    double scale() const { return m_options.scale; }

    // Draws a frame if what the windows show changed since the last one (or an animation runs or
    // just ended) and a refresh interval began since the last frame, and shows it if it differs;
    // else draws and shows the area the caret's blink changed, if any. A frame not yet due is kept
    // for its time. True when something was shown.
    bool drawIfNeeded();
    // The time between two refreshes of the display, in seconds: the least between two frames.
    double frameInterval() const { return m_frameInterval; }

private:
    struct Sdl;
    // The loop's events: they wait through the window while it is attached, and a wake from
    // another thread touches only SDL's queue, never the window, which may be gone by then.
    struct Events;
    void wait(double seconds);
    // Whether a frame waits for its time: a change held back, or an animation that runs or just ended.
    bool frameWaiting(double now);
    // Takes the refresh rate of the display the window is on.
    void followRefresh();
    explicit ScreenWindow(const Options& options);
    // Handles one event; false for the loop's own wake-up, which is no input.
    bool handle(const void* event);
    // Lays the windows out and tells whether what they show changed since the last call.
    bool screenChanged();
    // A rectangle of the window's pixels.
    struct PixelArea {
        int x { 0 };
        int y { 0 };
        int width { 0 };
        int height { 0 };
    };
    // Paints the windows into `frame` within `area` alone.
    void paint(std::vector<uint32_t>& frame, const PixelArea& area);
    // Draws the windows into m_drawing.
    void drawFrame();
    // Draws the part `area` (in points) of the shown frame again and shows it; false when it lies
    // outside the window.
    bool drawArea(const Rect& area);
    // Puts the shown frame's `area` on the window.
    void present(const PixelArea& area);
    std::shared_ptr<TextInput> focusedInput();
    void pressKey(int key, int modifiers);
    void paste(TextInput& input);
    // Types into the input what its keyboard can type of `text`.
    void type(TextInput& input, const std::string& text);
    void moveFocus(bool backwards);
    // The caret's blink and the input method's place follow the text input with the focus.
    void followCaret();
    void scrollUnderPointer(double dx, double dy);
    void goBack();
    // Text input follows the input with the focus; a composition the focus leaves behind is
    // dropped by the input method, the input having kept it as its text.
    void followFirstResponder();
    // The input method's composition, shown in the input with the focus.
    void compose(const char* text);

    Options m_options;
    std::unique_ptr<Sdl> m_sdl;
    std::shared_ptr<Events> m_events;
    std::unique_ptr<TouchDispatcher> m_touches;
    std::shared_ptr<AnimationPlayer> m_player;
    // Frames as Cairo draws them (ARGB32, native-endian words, opaque), the window's own pixel
    // format: the one shown, and the one drawn next, the two swapped when it is shown.
    std::vector<uint32_t> m_shown;
    std::vector<uint32_t> m_drawing;
    int m_pixelWidth { 0 };
    int m_pixelHeight { 0 };
    uint64_t m_framesDrawn { 0 };
    uint64_t m_framesShown { 0 };
    uint64_t m_pixelsDrawn { 0 };
    uint64_t m_digest { 0 }; // of the view tree the last frame drew
    double m_frameInterval { 1.0 / 60 };
    // When the next frame may be drawn: the refresh after the last frame's.
    double m_nextFrameAt { -std::numeric_limits<double>::infinity() };
    bool m_changeWaiting { false }; // a change was seen before its frame's time
    bool m_wasAnimating { false }; // the last frame was drawn at in-between values
    // The caret the window blinks: its input, where it stood, and when it turns next (-1 without one).
    std::weak_ptr<View> m_caretOwner;
    Rect m_caretAt;
    double m_caretTurnAt { -1 };
    // What changed on the screen outside the view tree's marks (the blinking caret), in points;
    // drawn at the next frame.
    Rect m_damage;
    bool m_fingerDown { false };
    // How keys reach the input with the focus: composed through SDL's text input (an input method
    // may compose), or plain, read from the raw key events with text input off.
    enum class Keys { None, Composed, Plain };
    Keys m_keys { Keys::None };
    bool m_readsPlainKeys { false }; // the display's raw key events can be read
    std::weak_ptr<View> m_focusedInput; // the text input followed last
    bool m_composing { false }; // the input method shows a composition
    bool m_closed { false };
    bool m_attached { false };
};

}
