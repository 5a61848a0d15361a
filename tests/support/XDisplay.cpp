/*
 * Runs a private X server and an input method as child processes, and acts on that server through
 * Xlib connections. The display comes first, since its name is what the input method and the
 * connections are given; the shared functions start one of each and remember the outcome. Both
 * starters go through spawn, learn from a pipe that the child is ready, and leave the ending to
 * stop. XInput works from the rectangle that locate stored, while XClipboard answers other clients
 * from its own thread.
 */
#include "support/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>


namespace testsupport {

namespace {

// The input method's engines: pinyin, which composes, and the US keyboard's, which types the keys.
constexpr const char* kPinyin = "libpinyin";
constexpr const char* kKeys = "xkb:us::eng";

// The header keeps connections as void*, so its users get none of Xlib's names; this gives the
// type back.
Display* display(void* handle)
{
    return static_cast<Display*>(handle);
}

// A child that ends with the test, also when the test crashes or is killed by its time limit.
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outputTo = -1)
{
    // The parent gets the pid, or -1 when the fork failed, which stop ignores. The death signal
    // set in the child is tied to the thread that forked, so call this from a thread that outlives
    // the child's use.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // putenv keeps the pointer instead of copying, which holds here because the strings live until
    // exec replaces the process.
    for (const auto& pair : environment)
        ::putenv(const_cast<char*>(pair.c_str()));
    if (outputTo >= 0)
        ::dup2(outputTo, STDOUT_FILENO);
    // What the session's programs tell each other on the way up is no test's output.
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
        ::dup2(quiet, STDERR_FILENO);
    // The pointers borrow from command, and execvp needs a null after the last. If it returns, the
    // program could not be run, and _exit leaves without running the exit handlers copied from the
    // test.
    std::vector<char*> arguments;
    for (const auto& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // 200 waits of 10 ms make the two seconds. Once the loop has reaped the child, the waitpid
    // below returns -1 rather than 0, so no SIGKILL goes to a pid that is no longer ours.
    for (int i = 0; i < 200 && ::waitpid(pid, nullptr, WNOHANG) != pid; ++i)
        ::usleep(10000);
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Makes a second stop on the same pid do nothing.
    pid = -1;
}

// The first line a child writes into the pipe's reading end, within 20 s; empty when none came.
std::string firstLine(int fd)
{
    pollfd wait { fd, POLLIN, 0 };
    std::string line;
    char c;
    // Reading single bytes stops exactly at the newline. A child that dies early ends the loop at
    // once through end of file, provided the caller has closed its own copy of the writing end.
    // The reading end is closed here, so the caller must not use it again.
    while (::poll(&wait, 1, 20000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fd);
    return line;
}

}

const char* xLibraryLeakSuppressions()
{
    // LeakSanitizer matches each pattern against the module, function and source names in a leak's
    // stack. dl_open_worker is a function of the dynamic loader, so it covers allocations made
    // while a library is being loaded.
    return "leak:libX11\nleak:libxcb\nleak:libXext\nleak:libXrandr\nleak:libXi\nleak:libXcursor\nleak:libXrender\n"
           "leak:libXfixes\nleak:libXss\nleak:libxkbcommon\nleak:libSDL2\nleak:libdbus\nleak:dl_open_worker\n";
}

VirtualDisplay::~VirtualDisplay()
{
    // Asked to end; killed when it has not within two seconds, so that a test never waits on it.
    stop(m_pid);
}

bool VirtualDisplay::start(std::string& error)
{
    // The child inherits the writing end under the same number, which is how -displayfd can name
    // it on the command line.
    int ready[2];
    if (::pipe(ready) != 0) {
        error = "no pipe";
        return false;
    }
    // Xvfb writes its display number once it accepts clients.
    m_pid = spawn({ "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1280x24", "-nolisten", "tcp" }, {});
    ::close(ready[1]);
    const std::string number = firstLine(ready[0]);
    if (number.empty()) {
        error = "Xvfb did not start (./dev setup installs it)";
        return false;
    }
    // A server that reports 99 is named ":99".
    m_name = ":" + number;
    return true;
}

InputMethod::~InputMethod()
{
    // The daemon goes before the bus it talks on, and the folder last, when neither still runs to
    // write into it.
    stop(m_daemon);
    stop(m_bus);
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

bool InputMethod::start(const std::string& display, std::string& error)
{
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char folder[] = "/tmp/ferroval-ibus-XXXXXX";
    if (!::mkdtemp(folder)) {
        error = "no folder for ibus";
        return false;
    }
    // Stored before anything else can fail, so the destructor removes the folder after a partial
    // start too.
    m_folder = folder;
    // The session bus ibus and SDL meet on; it prints its address once it listens.
    int address[2];
    if (::pipe(address) != 0) {
        error = "no pipe";
        return false;
    }
    // The pipe becomes the child's standard output, descriptor 1, which is the one --print-address
    // names.
    m_bus = spawn({ "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1" }, {}, address[1]);
    ::close(address[1]);
    const std::string bus = firstLine(address[0]);
    if (bus.empty()) {
        error = "dbus-daemon did not start (./dev setup installs it)";
        return false;
    }
    // ibus writes its own bus's address under the configuration folder, where SDL looks for it.
    const std::vector<std::string> environment { "DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + bus,
        "XDG_CONFIG_HOME=" + m_folder + "/config", "XDG_CACHE_HOME=" + m_folder + "/cache", "GSETTINGS_BACKEND=memory" };
    // SDL runs in this process, so the variables are needed here as well as in the children. Only
    // the first '=' separates: DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/a keeps unix:path=/tmp/a as
    // its value.
    for (const auto& pair : environment) {
        const auto equals = pair.find('=');
        ::setenv(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str(), 1);
    }
    ::setenv("XMODIFIERS", "@im=ibus", 1);
    ::setenv("SDL_IM_MODULE", "ibus", 1);
    // Kept for the ibus commands that useEngine runs later, which must reach this same daemon.
    m_environment = environment;
    m_daemon = spawn({ "ibus-daemon", "--replace", "--panel=disable", "--emoji-extension=disable" }, environment);
    // The pinyin engine, once the daemon answers.
    return useEngine(kPinyin, error);
}

bool InputMethod::compose(bool pinyin, std::string& error)
{
    return useEngine(pinyin ? kPinyin : kKeys, error);
}

bool InputMethod::useEngine(const std::string& engine, std::string& error)
{
    // Covers a daemon that was never started and one that an earlier call found ended.
    if (m_daemon <= 0) {
        error = "ibus is not running";
        return false;
    }
    // Runs a command to its end and returns what it printed. The parent's copy of the writing end
    // is closed first, or the read loop would never see end of file; the child is reaped
    // afterwards so that no zombie stays.
    const auto run = [&](const std::vector<std::string>& command) {
        int output[2];
        if (::pipe(output) != 0)
            return std::string();
        const pid_t pid = spawn(command, m_environment, output[1]);
        ::close(output[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, size_t(n));
        ::close(output[0]);
        ::waitpid(pid, nullptr, 0);
        return said;
    };
    // Setting the engine may exit with 1 however it went, so the engine is asked for afterwards.
    for (int attempt = 0; attempt < 100; ++attempt) {
        run({ "ibus", "engine", engine });
        // A prefix is compared because the printed name is followed by a newline.
        if (run({ "ibus", "engine" }).starts_with(engine))
            return true;
        // This waitpid also reaps the daemon, so the pid is cleared to keep stop from signalling a
        // number the system may have given to another process.
        if (::waitpid(m_daemon, nullptr, WNOHANG) == m_daemon) {
            m_daemon = -1;
            error = "ibus-daemon ended (./dev setup installs ibus and ibus-libpinyin)";
            return false;
        }
        ::usleep(200000);
    }
    error = "ibus did not take its engine " + engine + " within 20 s";
    return false;
}

std::shared_ptr<VirtualDisplay> sharedDisplay(std::string& error)
{
    static std::shared_ptr<VirtualDisplay> display;
    static std::string failure;
    static bool tried = false;
    // tried is set before the attempt, so a failed start is not repeated and later calls return
    // the stored reason. The static pointer holds a reference, which keeps the server up after
    // callers drop theirs.
    if (!std::exchange(tried, true)) {
        display = std::make_shared<VirtualDisplay>();
        if (display->start(failure))
            ::setenv("DISPLAY", display->name().c_str(), 1);
        else
            display.reset();
    }
    if (!display)
        error = failure;
    return display;
}

std::shared_ptr<InputMethod> sharedInputMethod(const std::string& display, std::string& error)
{
    static std::shared_ptr<InputMethod> method;
    static std::string failure;
    static bool tried = false;
    // Only the first call's display counts; later calls get the same input method whatever they
    // pass. start ends on the pinyin engine, hence the switch to the keyboard's. On failure, reset
    // runs the destructor, which stops what had come up.
    if (!std::exchange(tried, true)) {
        method = std::make_shared<InputMethod>();
        if (!method->start(display, failure) || !method->compose(false, failure))
            method.reset();
    }
    if (!method)
        error = failure;
    return method;
}

// A failed connection leaves m_display null, so check isOpen first: the methods below use the
// connection without testing it.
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
    // Looks only at the root's direct children, which is where top-level windows sit when no
    // window manager puts them into frames. They come in stacking order from the bottom, so of two
    // equal titles the lower window is found.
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
    // The attributes give a position relative to the parent, so the window's own corner is
    // translated to the root instead. The result is a snapshot: call locate again after the window
    // moves or changes size.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &m_x, &m_y, &child);
    m_width = attributes.width;
    m_height = attributes.height;
    m_scale = scale;
}

void XInput::moveTo(ui::Point at)
{
    // With the window at x 100 and scale 2, point 10.5 lands on pixel 121; fractions of a pixel
    // are cut off. The flush matters because Xlib otherwise holds the request in its buffer.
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
    // A keycode names the physical key, not the shift level, so the keysyms for 'a' and 'A' press
    // the same key and a capital needs Shift in held.
    const KeyCode code = XKeysymToKeycode(x, keysym);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    // Modifiers are released in the reverse order of pressing, as nested keys are.
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, *it), False, CurrentTime);
    XFlush(x);
}

void XInput::type(const std::string& text)
{
    for (char c : text) {
        // 'C' is two past 'A', so it becomes XK_c with Shift held.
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
    // Reads the root at the located rectangle, so the result is what the screen shows there,
    // including any window lying on top. locate must have run, and the rectangle must lie within
    // the screen.
    XImage* image = XGetImage(x, DefaultRootWindow(x), m_x, m_y, m_width, m_height, AllPlanes, ZPixmap);
    if (!image)
        return bytes;
    bytes.reserve(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y) {
        for (int column = 0; column < m_width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, y);
            // The shifts take red from the top of a 24-bit pixel: 0x336699 gives 0x33, 0x66, 0x99
            // and then 255 for alpha.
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
    // With an empty event mask the server delivers the event to the client that created the
    // window. That client decides what to do; nothing is destroyed from here.
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

XClipboard::XClipboard(const std::string& name, std::string text)
    : m_display(XOpenDisplay(name.empty() ? nullptr : name.c_str()))
    , m_text(std::move(text))
{
    Display* x = display(m_display);
    // Returning early starts no thread and leaves m_owner false; the destructor copes with either
    // half missing.
    if (!x || ::pipe(m_stop) != 0)
        return;
    m_window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    XSetSelectionOwner(x, clipboard, m_window, CurrentTime);
    // Setting an owner brings no reply, so the server is asked who holds the selection now.
    m_owner = XGetSelectionOwner(x, clipboard) == m_window;
    XFlush(x);
    // Started last, because from here until the join only the thread uses this connection.
    m_thread = std::thread([this] { serve(); });
}

XClipboard::~XClipboard()
{
    if (m_thread.joinable()) {
        // The byte wakes the poll in serve. The join must come before the descriptors and the
        // connection are closed, since the thread uses them until it returns.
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
        // Xlib may already have read events into its own queue, where poll cannot see them, so the
        // queue is emptied before each wait.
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
            // Older clients name no property; by convention the target then serves as its name.
            answer.property = request.property ? request.property : request.target;
            if (request.target == targets) {
                // Format 32 data is passed to Xlib as an array of longs, which is what Atom is.
                const Atom offered[] = { targets, utf8, text, XA_STRING };
                XChangeProperty(x, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 4);
            } else if (request.target == utf8 || request.target == text || request.target == XA_STRING) {
                XChangeProperty(x, request.requestor, answer.property, request.target == XA_STRING ? XA_STRING : utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
            } else {
                // A notification without a property tells the requestor that the conversion was
                // refused.
                answer.property = None;
            }
            // Sent after the property is written, because the requestor reads it as soon as this
            // arrives.
            XSendEvent(x, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
            XFlush(x);
        }
        if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
    }
}

}
