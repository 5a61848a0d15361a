#include "platform/window/ScreenWindow.h"

#include "platform/base/LoadedLibrary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/AnimationObserver.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "platform/window/ViewTreeFingerprint.h"
#include "platform/window/X11KeyText.h"

#include <SDL.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// The screen's refresh where the display does not tell it.
constexpr double kDefaultRefreshRate = 60;
// A frame this close to its time is drawn: a wait may end a little before the time it was given.
constexpr double kFrameEarly = 0.0005;
// The caret's blink: shown, then hidden, this long each.
constexpr double kCaretBlink = 0.5;
// The one finger the mouse stands for.
constexpr int kMouseFinger = 1;
// Blocks up to this size come from the allocator's heap (a full-screen picture at scale 2 is
// 2.9 MB), and this much free at its top is kept: about two such pictures.
constexpr int kKeptBlock = 4 << 20;
constexpr int kKeptFree = 8 << 20;
// The drawn form of the pictures of the last frames: a slide's two screens and a list's pictures.
constexpr size_t kKeptSurfaces = 16 << 20;

// A Cairo surface over a frame's pixels, which it does not own.
cairo_surface_t* frameSurface(const std::vector<uint32_t>& frame, int width, int height)
{
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, width * 4);
}

// SDL's calls, looked up when the first window opens: SDL and the thirty-odd libraries it
// needs (sound servers, X11, Wayland) would otherwise load with every start of the program,
// headless ones too, at a sixth of the start's time.
#define FERROVAL_SDL_CALLS(X) X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_PushEvent) X(SDL_CreateWindow) \
    X(SDL_RegisterEvents) X(SDL_StopTextInput) X(SDL_StartTextInput) X(SDL_DestroyWindow) X(SDL_WaitEventTimeout) \
    X(SDL_WaitEvent) X(SDL_PollEvent) X(SDL_GetMouseState) X(SDL_GetWindowSurface) X(SDL_LockSurface) \
    X(SDL_UnlockSurface) X(SDL_ConvertPixels) X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) X(SDL_SetTextInputRect) X(SDL_GetClipboardText) \
    X(SDL_free) X(SDL_EventState) X(SDL_GetCurrentVideoDriver) X(SDL_GetWindowDisplayIndex) X(SDL_GetCurrentDisplayMode)

struct SdlCalls {
#define FERROVAL_SDL_CALL(name) decltype(&::name) name = nullptr;
    FERROVAL_SDL_CALLS(FERROVAL_SDL_CALL)
#undef FERROVAL_SDL_CALL
};
SdlCalls sdl;

bool loadSdl(std::string* error)
{
    constexpr const char* kLibrary = "libSDL2-2.0.so.0";
    const auto library = base::LoadedLibrary::load(kLibrary);
    if (!library.isLoaded()) {
        if (error)
            *error = kLibrary + (" could not be loaded: " + library.error());
        return false;
    }
    // The library is never closed (LoadedLibrary), as SDL's events stay up.
    SdlCalls found;
    std::string missing;
#define FERROVAL_SDL_FIND(name)                                                   \
    found.name = library.function<decltype(found.name)>(#name);                   \
    if (!found.name)                                                              \
        missing += std::string(missing.empty() ? "" : ", ") + #name;
    FERROVAL_SDL_CALLS(FERROVAL_SDL_FIND)
#undef FERROVAL_SDL_FIND
    if (!missing.empty()) {
        if (error)
            *error = std::string(kLibrary) + " lacks " + missing;
        return false;
    }
    sdl = found;
    return true;
}

// SDL's events are set up once per process and left up, so that a wake from another thread always
// finds their queue. Its video part is up while a window is open: set up as the first one opens and
// shut down as the last one closes, so that a window opened later connects to the display, and the
// input method, that are there then.
int openWindows = 0;

bool startSdl(std::string* error)
{
    static bool started = false;
    if (started)
        return true;
    if (!loadSdl(error))
        return false;
    // No mouse events made from touches or touches from the mouse: the dispatcher makes touches.
    sdl.SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl.SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A compositor must not be told to stop compositing for this small window.
    sdl.SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's surface is its own framebuffer: with an accelerated one SDL would make a GL
    // renderer for it and recreate the window under another id once it is on the screen.
    sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An input method's composition comes whole, however long, and is drawn by the field at its
    // caret; the input method shows its own candidate window there.
    sdl.SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    sdl.SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Each frame and each picture of a slide is a few megabytes made and dropped: the allocator
    // keeps what was freed for the next one instead of giving it back to the system, whose fresh
    // pages cost a fault each on first touch (a whole frame's worth is several milliseconds).
    mallopt(M_MMAP_THRESHOLD, kKeptBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
    // A picture shown in frame after frame is converted for drawing once.
    ImageSurface::keepSurfaces(kKeptSurfaces);
    if (sdl.SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = sdl.SDL_GetError();
        return false;
    }
    started = true;
    return true;
}

// Counts a window more, with SDL's video up for it.
bool startVideo(std::string* error)
{
    if (!startSdl(error))
        return false;
    if (openWindows == 0 && sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = sdl.SDL_GetError();
        return false;
    }
    ++openWindows;
    return true;
}

// Counts a window less; SDL's video goes down with the last one.
void stopVideo()
{
    if (openWindows > 0 && --openWindows == 0)
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Whether key presses can be turned into characters without SDL's text input: on X11, from its
// raw key events.
bool readsPlainKeys()
{
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0 && X11KeyText::load();
}

// The front-most controller a person looks at: through presented controllers and into the
// containers' shown child.
std::shared_ptr<ViewController> frontController(std::shared_ptr<ViewController> controller)
{
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto drawer = std::dynamic_pointer_cast<DrawerController>(controller)) {
            controller = drawer->centerViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(controller)) {
            if (!tabs->selectedViewController())
                return controller;
            controller = tabs->selectedViewController();
        } else if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) {
            auto top = navigation->topViewController();
            // A navigation stack stays the answer unless its top holds a stack of its own.
            if (!top || !frontController(top) || !std::dynamic_pointer_cast<NavigationController>(frontController(top)))
                return navigation;
            controller = top;
        } else {
            return controller;
        }
    }
    return nullptr;
}

// A search bar under `view` in its search mode (its Cancel button shows) that a reader sees: not
// hidden, not transparent and within the window's `shown` area, given in window coordinates.
// With no `shown` area, any bar in its search mode under `view`, seen or not.
std::shared_ptr<SearchBar> searchingBar(const std::shared_ptr<View>& view, const std::optional<Rect>& shown)
{
    if (shown && (view->isHidden() || view->alpha() <= 0.01))
        return nullptr;
    if (auto bar = std::dynamic_pointer_cast<SearchBar>(view);
        bar && bar->showsCancelButton() && (!shown || view->convertRectTo(view->bounds(), nullptr).intersects(*shown)))
        return bar;
    for (const auto& subview : view->subviews()) {
        if (auto bar = searchingBar(subview, shown))
            return bar;
    }
    return nullptr;
}

}

struct ScreenWindow::Sdl {
    SDL_Window* window { nullptr };
    Uint32 wakeEvent { 0 };
};

struct ScreenWindow::Events final : base::RunLoopEvents {
    ScreenWindow* window { nullptr }; // while attached
    Uint32 wakeEvent { 0 };

    void wait(double seconds) override
    {
        if (window)
            window->wait(seconds);
    }
    void wake() override
    {
        SDL_Event event {};
        event.type = wakeEvent;
        sdl.SDL_PushEvent(&event);
    }
};

std::shared_ptr<ScreenWindow> ScreenWindow::open(const Options& options, std::string* error)
{
    if (!startVideo(error))
        return nullptr;
    std::shared_ptr<ScreenWindow> screen(new ScreenWindow(options));
    const int width = int(std::lround(options.size.width * options.scale));
    const int height = int(std::lround(options.size.height * options.scale));
    screen->m_sdl->window = sdl.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_SHOWN);
    if (!screen->m_sdl->window) {
        if (error)
            *error = sdl.SDL_GetError();
        stopVideo();
        return nullptr;
    }
    screen->m_sdl->wakeEvent = sdl.SDL_RegisterEvents(1);
    // Text comes only while a text input is first responder, and raw events only while one has
    // the focus.
    sdl.SDL_StopTextInput();
    sdl.SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    screen->m_readsPlainKeys = readsPlainKeys();
    screen->followRefresh();
    return screen;
}

ScreenWindow::ScreenWindow(const Options& options)
    : m_options(options)
    , m_sdl(std::make_unique<Sdl>())
    , m_touches(std::make_unique<TouchDispatcher>())
    , m_player(std::make_shared<AnimationPlayer>())
{
    if (!(m_options.scale > 0))
        m_options.scale = 1;
    m_pixelWidth = int(std::lround(m_options.size.width * m_options.scale));
    m_pixelHeight = int(std::lround(m_options.size.height * m_options.scale));
}

ScreenWindow::~ScreenWindow()
{
    detach();
    m_touches.reset();
    if (m_sdl->window) {
        sdl.SDL_DestroyWindow(m_sdl->window);
        stopVideo();
    }
}

void ScreenWindow::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    m_events = std::make_shared<Events>();
    m_events->window = this;
    m_events->wakeEvent = m_sdl->wakeEvent;
    base::RunLoop::main().setEvents(m_events);
    AnimationObserver::install(m_player);
}

void ScreenWindow::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    m_events->window = nullptr;
    base::RunLoop::main().setEvents(nullptr);
    TextInput::setCaretShown(true);
    if (AnimationObserver::installed() == m_player)
        AnimationObserver::install(nullptr);
}

void ScreenWindow::wait(double seconds)
{
    drawIfNeeded();
    auto& loop = base::RunLoop::main();
    // A frame held back for its time wakes the wait then.
    if (frameWaiting(loop.now())) {
        const double nextFrame = std::max(0.0, m_nextFrameAt - loop.now());
        seconds = seconds < 0 ? nextFrame : std::min(seconds, nextFrame);
    }
    if (m_caretTurnAt >= 0) {
        const double turn = std::max(0.0, m_caretTurnAt - loop.now());
        seconds = seconds < 0 ? turn : std::min(seconds, turn);
    }
    SDL_Event event;
    int got;
    if (seconds < 0)
        got = sdl.SDL_WaitEvent(&event);
    else if (seconds == 0)
        got = sdl.SDL_PollEvent(&event);
    else
        got = sdl.SDL_WaitEventTimeout(&event, std::max(1, int(std::ceil(seconds * 1000))));
    bool input = false;
    while (got) {
        input = handle(&event) || input;
        got = sdl.SDL_PollEvent(&event);
    }
    // What the input changed is shown as soon as its frame is due, before the loop runs work that
    // came meanwhile (a reply that landed while a click pushed its screen).
    if (input)
        drawIfNeeded();
}

bool ScreenWindow::handle(const void* raw)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    if (event.type == m_sdl->wakeEvent)
        return false;
    const double scale = m_options.scale;
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        base::RunLoop::main().quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            m_closed = true;
            base::RunLoop::main().quit();
        } else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            followRefresh();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !m_shown.empty()) {
            // The desktop lost the window's pixels: show the frame again.
            present({ 0, 0, m_pixelWidth, m_pixelHeight });
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_fingerDown) {
            m_fingerDown = true;
            m_touches->touchesBegan({ { kMouseFinger, { event.button.x / scale, event.button.y / scale } } });
            followFirstResponder();
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_fingerDown)
            m_touches->touchesMoved({ { kMouseFinger, { event.motion.x / scale, event.motion.y / scale } } });
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown) {
            m_fingerDown = false;
            m_touches->touchesEnded({ { kMouseFinger, { event.button.x / scale, event.button.y / scale } } });
            followFirstResponder();
        }
        break;
    case SDL_MOUSEWHEEL: {
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        scrollUnderPointer(-event.wheel.preciseX * flip * View::wheelNotch, -event.wheel.preciseY * flip * View::wheelNotch);
        break;
    }
    case SDL_TEXTINPUT:
        m_composing = false;
        if (auto input = focusedInput())
            type(*input, event.text.text);
        break;
    case SDL_SYSWMEVENT: {
        // Typed only into an input that takes its keys without an input method. The window's other
        // events come this way too while an input has the focus; they are no input here.
        auto input = m_keys == Keys::Plain ? focusedInput() : nullptr;
        const std::string typed = input ? X11KeyText::typed(event.syswm.msg) : std::string();
        if (typed.empty())
            return false;
        type(*input, typed);
        break;
    }
    case SDL_TEXTEDITING:
        compose(event.edit.text);
        break;
    case SDL_TEXTEDITING_EXT:
        compose(event.editExt.text ? event.editExt.text : "");
        sdl.SDL_free(event.editExt.text);
        break;
    case SDL_KEYDOWN:
        pressKey(event.key.keysym.sym, event.key.keysym.mod);
        break;
    default:
        return false;
    }
    return true;
}

void ScreenWindow::compose(const char* text)
{
    m_composing = text[0] != '\0';
    if (auto input = focusedInput())
        input->setMarkedText(text);
}

std::shared_ptr<TextInput> ScreenWindow::focusedInput()
{
    return std::dynamic_pointer_cast<TextInput>(Application::shared().firstResponder());
}

void ScreenWindow::pressKey(int key, int modifiers)
{
    auto input = focusedInput();
    // While an input method composes, its keys are its own.
    if (input && !input->markedText().empty() && key != SDLK_ESCAPE)
        return;
    auto view = std::dynamic_pointer_cast<TextView>(Application::shared().firstResponder());
    const bool control = (modifiers & KMOD_CTRL) != 0;
    switch (key) {
    case SDLK_ESCAPE:
        goBack();
        break;
    case SDLK_TAB:
        moveFocus((modifiers & KMOD_SHIFT) != 0);
        break;
    case SDLK_v:
        if (control && input)
            paste(*input);
        break;
    case SDLK_BACKSPACE:
        if (input)
            input->deleteBackward();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (input)
            input->insertReturn();
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
        // The caret moves one unit of text; a selection collapses to its side.
        if (view) {
            const TextRange range = view->selectedRange();
            const size_t units = base::Text::length(view->text());
            size_t at = range.location;
            if (key == SDLK_LEFT)
                at = range.length > 0 ? range.location : (at > 0 ? at - 1 : 0);
            else
                at = range.length > 0 ? range.location + range.length : std::min(units, at + 1);
            view->setSelectedRange({ at, 0 });
        }
        break;
    default:
        break;
    }
    followFirstResponder();
}

void ScreenWindow::paste(TextInput& input)
{
    char* text = sdl.SDL_GetClipboardText();
    if (!text)
        return;
    // One line of a field takes the clipboard's lines joined by spaces, as a phone's paste does.
    std::string pasted = text;
    sdl.SDL_free(text);
    if (std::dynamic_pointer_cast<TextView>(Application::shared().firstResponder()) == nullptr)
        std::replace_if(pasted.begin(), pasted.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    type(input, pasted);
}

void ScreenWindow::type(TextInput& input, const std::string& text)
{
    const std::string typable = Keyboard::typableText(input.inputTraits().keyboardType, text);
    if (!typable.empty())
        input.insertText(typable);
}

void ScreenWindow::moveFocus(bool backwards)
{
    auto window = Application::shared().keyWindow();
    if (!window || !window->rootViewController())
        return;
    auto front = frontController(window->rootViewController());
    if (!front)
        return;
    auto responder = Application::shared().firstResponder();
    // Among the inputs of the screen the reader looks at, or of the whole window when the one
    // with the focus lies outside it (a panel over the screen).
    View* root = front->view().get();
    if (responder && !responder->isDescendantOf(root))
        root = window.get();
    if (auto next = TextInput::nextInOrder(*root, responder.get(), backwards); next && next != responder)
        next->becomeFirstResponder();
}

void ScreenWindow::goBack()
{
    auto window = Application::shared().keyWindow();
    if (!window || !window->rootViewController())
        return;
    // A sheet or an alert laid over a window closes as its cancel does, the front-most first; the
    // screen beneath it stays.
    const auto windows = Application::shared().windows();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        const auto subviews = (*w)->subviews();
        for (auto view = subviews.rbegin(); view != subviews.rend(); ++view) {
            if (!(*view)->isHidden() && (*view)->accessibilityPerformEscape())
                return;
        }
    }
    auto root = window->rootViewController();
    if (auto drawer = std::dynamic_pointer_cast<DrawerController>(root); drawer && drawer->openSide() != DrawerSide::None) {
        drawer->closeDrawerAnimated(true);
        return;
    }
    auto front = frontController(root);
    // A search in its search mode is left as its own Cancel leaves it: the one the reader sees, else
    // one paged or scrolled out of sight, whose search mode still hides the screen's title bar.
    auto bar = front ? searchingBar(front->view(), window->bounds()) : nullptr;
    if (!bar && front)
        bar = searchingBar(front->view(), std::nullopt);
    if (bar) {
        bar->cancelButton()->sendActions(ControlEvent::TouchUpInside);
        return;
    }
    // A screen with a close of its own (a picture's preview) closes that way.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(front);
    if (auto shown = navigation ? navigation->topViewController() : front; shown && shown->accessibilityPerformEscape())
        return;
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}

void ScreenWindow::scrollUnderPointer(double dx, double dy)
{
    int x = 0, y = 0;
    sdl.SDL_GetMouseState(&x, &y);
    const Point at { x / m_options.scale, y / m_options.scale };
    const auto& windows = Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window& window = **it;
        auto hit = window.hitTest(window.convertPointFrom(at, nullptr));
        if (!hit)
            continue;
        // The nearest view that moves for it, from the view under the pointer up. A scroll view
        // that scrolls along the wheel keeps that part of it at its end: a list's bottom does not
        // turn the channel pager around it, as a finger's swipe up the list would not.
        Point delta { dx, dy };
        for (auto view = hit; view && (delta.x != 0 || delta.y != 0); view = view->superview()) {
            if (view->scrollWheel(delta))
                return;
            if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && scroll->isScrollEnabled()) {
                // A table is a vertical list also while it is short or still loading.
                if (scroll->contentSize().height > scroll->bounds().height() || std::dynamic_pointer_cast<TableView>(view))
                    delta.y = 0;
                if (scroll->contentSize().width > scroll->bounds().width())
                    delta.x = 0;
            }
        }
        return;
    }
}

void ScreenWindow::followFirstResponder()
{
    auto input = focusedInput();
    // The input that lost the focus while the input method composed kept the composition as
    // its text: the input method must drop its own, so that none of it goes on in the next input.
    bool dropComposition = false;
    if (auto inputView = std::dynamic_pointer_cast<View>(input); inputView != m_focusedInput.lock()) {
        m_focusedInput = inputView;
        dropComposition = std::exchange(m_composing, false);
    }
    Keys keys = Keys::None;
    if (input)
        keys = Keyboard::composes(input->inputTraits()) || !m_readsPlainKeys ? Keys::Composed : Keys::Plain;
    if (keys != m_keys || dropComposition) {
        m_keys = keys;
        // Turning text input off resets the input method's context, which empties its
        // composition without typing it (SDL_ClearComposition leaves an X11 input method as it is).
        if (dropComposition)
            sdl.SDL_StopTextInput();
        // Text input on lets the input method compose; off, SDL sends no text and the raw key
        // events are read instead.
        if (keys == Keys::Composed)
            sdl.SDL_StartTextInput();
        else
            sdl.SDL_StopTextInput();
        // The raw events come while any input has the focus, so that a key pressed right after a
        // Tab, before the window saw the focus move, still reaches the input it moved to.
        sdl.SDL_EventState(SDL_SYSWMEVENT, keys != Keys::None && m_readsPlainKeys ? SDL_ENABLE : SDL_DISABLE);
    }
    followCaret();
}

void ScreenWindow::followCaret()
{
    auto responder = Application::shared().firstResponder();
    auto input = std::dynamic_pointer_cast<TextInput>(responder);
    if (!input) {
        m_caretTurnAt = -1;
        m_caretOwner.reset();
        TextInput::setCaretShown(true);
        return;
    }
    const double now = base::RunLoop::main().now();
    const Rect caret = responder->convertRectTo(input->caretRect(), nullptr);
    if (m_caretOwner.lock() != responder || caret != m_caretAt) {
        // A caret that moved (typing, a new field) shows steadily and blinks again a moment later.
        m_caretOwner = responder;
        m_caretAt = caret;
        TextInput::setCaretShown(true);
        responder->setNeedsDisplay();
        m_caretTurnAt = now + kCaretBlink;
        // The input method's candidate window opens below the caret.
        const double scale = m_options.scale;
        SDL_Rect area { int(std::lround(caret.minX() * scale)), int(std::lround(caret.minY() * scale)),
            std::max(1, int(std::lround(caret.width() * scale))), std::max(1, int(std::lround(caret.height() * scale))) };
        sdl.SDL_SetTextInputRect(&area);
    } else if (now >= m_caretTurnAt) {
        // The blink changes the caret's bar alone: that area is drawn again, not the input.
        TextInput::setCaretShown(!TextInput::caretShown());
        Rect onScreen = caret;
        if (auto window = responder->window())
            onScreen = onScreen.offset(window->frame().minX(), window->frame().minY());
        m_damage = m_damage.unionWith(onScreen);
        m_caretTurnAt = now + kCaretBlink;
    }
}

bool ScreenWindow::screenChanged()
{
    // Laid out first: a pending layout is a change still to come.
    const auto& windows = Application::shared().windows();
    for (const auto& window : windows)
        window->layoutIfNeeded();
    const auto take = ViewTreeFingerprint::take(windows);
    const bool changed = take.marked || take.digest != m_digest;
    m_digest = take.digest;
    return changed;
}

void ScreenWindow::paint(std::vector<uint32_t>& frame, const PixelArea& area)
{
    const Size size = m_options.size;
    cairo_surface_t* surface = frameSurface(frame, m_pixelWidth, m_pixelHeight);
    cairo_t* cr = cairo_create(surface);
    // Only the area's pixels change: what lies outside it is clipped away.
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_scale(cr, m_options.scale, m_options.scale);
    {
        Painter painter(cr);
        painter.fillRect({ 0, 0, size.width, size.height }, Color::blackColor());
        for (const auto& window : Application::shared().windows()) {
            const Rect frameOnScreen = window->frame();
            painter.save();
            painter.translate(frameOnScreen.minX(), frameOnScreen.minY());
            Renderer::render(*window, painter);
            painter.restore();
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    m_pixelsDrawn += uint64_t(area.width) * uint64_t(area.height);
}

void ScreenWindow::drawFrame()
{
    const double now = base::RunLoop::main().now();
    // At their in-between values for the time the frame will be seen, a refresh from now (which
    // lays out nothing more): the first frame of a slide has moved already.
    auto frame = m_player->frameAt(now + m_frameInterval);
    // The next frame's time keeps to the refresh's beat while frames come on time (a wait wakes a
    // little late), and counts from now after a rest or a frame that came late.
    m_nextFrameAt = now < m_nextFrameAt + m_frameInterval ? m_nextFrameAt + m_frameInterval : now + m_frameInterval;
    ++m_framesDrawn;
    // Every pixel is painted: black, then the windows over it.
    m_drawing.resize(size_t(m_pixelWidth) * size_t(m_pixelHeight));
    paint(m_drawing, { 0, 0, m_pixelWidth, m_pixelHeight });
}

bool ScreenWindow::drawArea(const Rect& area)
{
    // The whole pixels the area touches, within the window.
    const double scale = m_options.scale;
    const int left = std::clamp(int(std::floor(area.minX() * scale)), 0, m_pixelWidth);
    const int top = std::clamp(int(std::floor(area.minY() * scale)), 0, m_pixelHeight);
    const int right = std::clamp(int(std::ceil(area.maxX() * scale)), 0, m_pixelWidth);
    const int bottom = std::clamp(int(std::ceil(area.maxY() * scale)), 0, m_pixelHeight);
    if (right <= left || bottom <= top)
        return false;
    // Straight into the shown frame: the rest of it stays as it is.
    const PixelArea pixels { left, top, right - left, bottom - top };
    paint(m_shown, pixels);
    present(pixels);
    return true;
}

bool ScreenWindow::drawIfNeeded()
{
    followFirstResponder();
    // Asked every time, so that the marks of what changed are taken and the digest kept current;
    // a change seen before its frame's time is kept for that frame.
    m_changeWaiting = screenChanged() || m_changeWaiting;
    const double now = base::RunLoop::main().now();
    const bool animating = m_player->isAnimating(now);
    // One frame more after an animation's last: the views at their end values.
    const bool needed = m_changeWaiting || animating || m_wasAnimating || m_shown.empty();
    // One frame a refresh: until its time the frame waits, and the caret's area with it.
    if (needed && now + kFrameEarly < m_nextFrameAt)
        return false;
    m_wasAnimating = animating;
    // A whole frame holds what was damaged too.
    const Rect damage = std::exchange(m_damage, Rect {});
    if (!needed)
        return !damage.isEmpty() && drawArea(damage);
    m_changeWaiting = false;
    drawFrame();
    // What views set while they drew (a tool bar styles its buttons in its drawRect) asks for no
    // frame more: drawing again would set it again.
    m_digest = ViewTreeFingerprint::take(Application::shared().windows()).digest;
    if (m_drawing == m_shown)
        return false;
    std::swap(m_shown, m_drawing);
    present({ 0, 0, m_pixelWidth, m_pixelHeight });
    ++m_framesShown;
    return true;
}

bool ScreenWindow::frameWaiting(double now)
{
    return m_changeWaiting || m_wasAnimating || m_player->isAnimating(now);
}

void ScreenWindow::followRefresh()
{
    // The display's refresh rate, 0 when it is not known (a virtual display may not tell it).
    SDL_DisplayMode mode {};
    const int display = sdl.SDL_GetWindowDisplayIndex(m_sdl->window);
    const double rate = display >= 0 && sdl.SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
        ? mode.refresh_rate
        : kDefaultRefreshRate;
    m_frameInterval = 1 / rate;
}

void ScreenWindow::present(const PixelArea& area)
{
    SDL_Surface* surface = sdl.SDL_GetWindowSurface(m_sdl->window);
    if (!surface)
        return;
    const int width = std::min(surface->w, area.x + area.width) - area.x;
    const int height = std::min(surface->h, area.y + area.height) - area.y;
    if (width <= 0 || height <= 0)
        return;
    sdl.SDL_LockSurface(surface);
    // Cairo's ARGB32 words are SDL's ARGB8888; the window's own format is most often that too.
    const uint32_t* from = m_shown.data() + size_t(area.y) * size_t(m_pixelWidth) + size_t(area.x);
    auto* to = static_cast<uint8_t*>(surface->pixels) + size_t(area.y) * size_t(surface->pitch)
        + size_t(area.x) * size_t(surface->format->BytesPerPixel);
    sdl.SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, from, m_pixelWidth * 4, surface->format->format, to, surface->pitch);
    sdl.SDL_UnlockSurface(surface);
    if (area.x == 0 && area.y == 0 && width == m_pixelWidth && height == m_pixelHeight) {
        sdl.SDL_UpdateWindowSurface(m_sdl->window);
    } else {
        const SDL_Rect rect { area.x, area.y, width, height };
        sdl.SDL_UpdateWindowSurfaceRects(m_sdl->window, &rect, 1);
    }
}

std::shared_ptr<Image> ScreenWindow::shownPicture() const
{
    if (m_shown.empty())
        return nullptr;
    cairo_surface_t* surface = frameSurface(m_shown, m_pixelWidth, m_pixelHeight);
    auto picture = ImageSurface::toImage(surface, m_options.size, m_options.scale);
    cairo_surface_destroy(surface);
    return picture;
}

}
