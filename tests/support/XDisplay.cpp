#include "support/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>


namespace testsupport {

namespace {

Display* display(void* handle)
{
    return static_cast<Display*>(handle);
}

}

const char* xLibraryLeakSuppressions()
{
    return "leak:libX11\nleak:libxcb\nleak:libXext\nleak:libXrandr\nleak:libXi\nleak:libXcursor\nleak:libXrender\n"
           "leak:libXfixes\nleak:libXss\nleak:libxkbcommon\nleak:libSDL2\nleak:libdbus\nleak:dl_open_worker\n";
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid <= 0)
        return;
    // Asked to end; killed when it has not within two seconds, so that a test never waits on it.
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        ::usleep(10000);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

bool VirtualDisplay::start(std::string& error)
{
    int ready[2];
    if (::pipe(ready) != 0) {
        error = "no pipe";
        return false;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // Xvfb ends with the test, also when the test crashes or is killed by its time limit.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes its display number once it accepts clients.
    pollfd wait { ready[0], POLLIN, 0 };
    std::string number;
    char c;
    while (::poll(&wait, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    if (number.empty()) {
        error = "Xvfb did not start (./dev setup installs it)";
        return false;
    }
    m_name = ":" + number;
    return true;
}

XInput::XInput(const std::string& name)
    : m_display(XOpenDisplay(name.empty() ? nullptr : name.c_str()))
{
}

XInput::~XInput()
{
    if (m_display)
        XCloseDisplay(display(m_display));
}

unsigned long XInput::find(const char* title)
{
    Display* x = display(m_display);
    ::Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) && name) {
                if (std::string(name) == title)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
    }
    return found;
}

void XInput::locate(unsigned long window, double scale)
{
    Display* x = display(m_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, window, &attributes);
    ::Window child;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &m_x, &m_y, &child);
    m_width = attributes.width;
    m_height = attributes.height;
    m_scale = scale;
}

void XInput::moveTo(ui::Point at)
{
    XTestFakeMotionEvent(display(m_display), -1, m_x + int(at.x * m_scale), m_y + int(at.y * m_scale), CurrentTime);
    XFlush(display(m_display));
}

void XInput::button(unsigned number, bool down)
{
    XTestFakeButtonEvent(display(m_display), number, down, CurrentTime);
    XFlush(display(m_display));
}

void XInput::key(unsigned long keysym, std::initializer_list<unsigned long> held)
{
    Display* x = display(m_display);
    for (unsigned long modifier : held)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(x, keysym);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, *it), False, CurrentTime);
    XFlush(x);
}

void XInput::type(const std::string& text)
{
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            key(XK_a + (c - 'A'), { XK_Shift_L });
        else
            key(static_cast<unsigned char>(c)); // Latin-1 keysyms are the characters' codes
    }
}

std::vector<uint8_t> XInput::pixels()
{
    Display* x = display(m_display);
    std::vector<uint8_t> bytes;
    XImage* image = XGetImage(x, DefaultRootWindow(x), m_x, m_y, m_width, m_height, AllPlanes, ZPixmap);
    if (!image)
        return bytes;
    bytes.reserve(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y) {
        for (int column = 0; column < m_width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, y);
            bytes.insert(bytes.end(), { uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255 });
        }
    }
    XDestroyImage(image);
    return bytes;
}

void XInput::close(unsigned long window)
{
    Display* x = display(m_display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

XClipboard::XClipboard(const std::string& name, std::string text)
    : m_display(XOpenDisplay(name.empty() ? nullptr : name.c_str()))
    , m_text(std::move(text))
{
    Display* x = display(m_display);
    if (!x || ::pipe(m_stop) != 0)
        return;
    m_window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    XSetSelectionOwner(x, clipboard, m_window, CurrentTime);
    m_owner = XGetSelectionOwner(x, clipboard) == m_window;
    XFlush(x);
    m_thread = std::thread([this] { serve(); });
}

XClipboard::~XClipboard()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)::write(m_stop[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : m_stop) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_display)
        XCloseDisplay(display(m_display));
}

void XClipboard::serve()
{
    Display* x = display(m_display);
    const Atom targets = XInternAtom(x, "TARGETS", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom text = XInternAtom(x, "TEXT", False);
    pollfd waits[2] = { { ConnectionNumber(x), POLLIN, 0 }, { m_stop[0], POLLIN, 0 } };
    for (;;) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent answer {};
            answer.type = SelectionNotify;
            answer.display = x;
            answer.requestor = request.requestor;
            answer.selection = request.selection;
            answer.target = request.target;
            answer.time = request.time;
            answer.property = request.property ? request.property : request.target;
            if (request.target == targets) {
                const Atom offered[] = { targets, utf8, text, XA_STRING };
                XChangeProperty(x, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 4);
            } else if (request.target == utf8 || request.target == text || request.target == XA_STRING) {
                XChangeProperty(x, request.requestor, answer.property, request.target == XA_STRING ? XA_STRING : utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
            } else {
                answer.property = None;
            }
            XSendEvent(x, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
            XFlush(x);
        }
        if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
    }
}

}
