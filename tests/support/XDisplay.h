#pragma once

// A virtual X server (Xvfb) that a test or a benchmark starts itself, and a connection of its own
// to it that finds a window by its title, sends input through XTest and reads pixels back. Users
// link X11 and XTest (PkgConfig::XTEST).

#include "platform/gfx/Point.h"

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What the X and SDL libraries keep for the life of a process, which LeakSanitizer must not count
// as the program's leaks: suppressions, one a line.
const char* xLibraryLeakSuppressions();

// Xvfb on a display number it picks itself (":N", given by name()).
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False, with the reason, when Xvfb is missing or did not come up within 20 s.
    bool start(std::string& error);
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The desktop's input method for the X display named: ibus with its pinyin engine, on a session
// bus of its own, as a Chinese reader runs it. start() sets this process's environment so that
// SDL, initialised after it, composes through it; stopped, with its bus, when destroyed.
class InputMethod {
public:
    InputMethod() = default;
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // False, with the reason, when ibus or its engine did not come up within 20 s.
    bool start(const std::string& display, std::string& error);
    // Switches to the pinyin engine, which composes, or to the US keyboard's, which passes the
    // keys on as typed; false, with the reason, when ibus did not take it within 20 s.
    bool compose(bool pinyin, std::string& error);

private:
    bool useEngine(const std::string& engine, std::string& error);

    pid_t m_bus = -1;
    pid_t m_daemon = -1;
    std::string m_folder;
    std::vector<std::string> m_environment;
};

// What a whole test program shares, started by the first call and ended with the process: one
// display for every window, and the input method, which SDL must reach at each start of its video
// from the first on (once it did not, it gives up on it for the process). The display also
// becomes DISPLAY. Null, with the reason, when it did not start (a later call gives the same).
std::shared_ptr<VirtualDisplay> sharedDisplay(std::string& error);
// The input method on `display`, started with the US keyboard's engine.
std::shared_ptr<InputMethod> sharedInputMethod(const std::string& display, std::string& error);

class XInput {
public:
    // A connection to the display named (":N"), or to DISPLAY's when empty.
    explicit XInput(const std::string& display = {});
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;
    bool isOpen() const { return m_display != nullptr; }

    // The top-level window with the title, or 0.
    unsigned long find(const char* title);
    // Takes the window's place on the screen for the calls below, whose points are in the
    // window's points at `scale` pixels each.
    void locate(unsigned long window, double scale);
    int width() const { return m_width; }
    int height() const { return m_height; }

    void moveTo(ui::Point at);
    void button(unsigned number, bool down);
    // A key by its keysym, pressed and released, with the keys of `held` (modifiers such as
    // XK_Control_L) down around it.
    void key(unsigned long keysym, std::initializer_list<unsigned long> held = {});
    // Types each character of an ASCII text by its key (letters, digits, space; Shift for capitals).
    void type(const std::string& text);
    // The window's pixels as RGBA bytes, opaque.
    std::vector<uint8_t> pixels();
    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);

private:
    void* m_display = nullptr;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    double m_scale = 1;
};

// The X clipboard (the CLIPBOARD selection) holding a text, offered as UTF-8 by a connection of
// its own that answers the requests of other clients on a thread, as a desktop program that
// copied the text does, until it is destroyed.
class XClipboard {
public:
    XClipboard(const std::string& display, std::string text);
    ~XClipboard();
    XClipboard(const XClipboard&) = delete;
    XClipboard& operator=(const XClipboard&) = delete;
    // Whether it owns the selection.
    bool isOwner() const { return m_owner; }

private:
    void serve();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    std::string m_text;
    bool m_owner = false;
    int m_stop[2] = { -1, -1 };
    std::thread m_thread;
};

}
