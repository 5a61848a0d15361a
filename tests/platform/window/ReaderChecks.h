#pragma once

// What the crawl and the exerciser check after each thing they do in the window, as a reader
// would notice it: the main loop still turns, the screen in front takes touch, Escape or the back
// arrow still lead back to the home, and a click there still changes what the window shows. A
// note of what is being done is kept where a sanitizer's report, an abort or a hang prints it.

#include "WindowFixture.h"

#include "app/DrawnShareClient.h"
#include "platform/base/ProcessContext.h"
#include "platform/services/ShareSheet.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ModalChoice.h"
#include "platform/ui/ScrollView.h"

#include <sanitizer/common_interface_defs.h>

#include <cxxabi.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <typeinfo>

namespace readerchecks {

// What the test is doing now, printed when the process dies of a sanitizer's report, an abort
// or a hang, so that a crash names the screen and the act or the seed and the event. A hang is a
// main loop not seen turning for four minutes (within the crawl's limit of five; the loop turns
// unseen while a walk's step runs it).
class DoingNote {
public:
    static void install()
    {
        static bool installed = false;
        if (installed)
            return;
        installed = true;
#if defined(__SANITIZE_ADDRESS__)
        // Outside the sanitizer tree there is no sanitizer to report a death.
        __sanitizer_set_death_callback(&print);
#endif
        std::signal(SIGABRT, [](int) {
            print();
            std::signal(SIGABRT, SIG_DFL);
            std::raise(SIGABRT);
        });
        std::thread([] {
            uint64_t seen = s_beats.load();
            for (int still = 0;; ++still) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const uint64_t now = s_beats.load();
                if (now != seen) {
                    seen = now;
                    still = 0;
                } else if (still >= 240 && s_text[0]) {
                    const char stuck[] = "\nthe main loop did not turn for four minutes\n";
                    (void)!::write(2, stuck, sizeof stuck - 1);
                    std::abort();
                }
            }
        }).detach();
    }
    // Replaces the note; printed on stderr at once too when `echo`.
    static void set(const std::string& text, bool echo = true)
    {
        const size_t length = std::min(text.size(), sizeof s_text - 1);
        std::memcpy(s_text, text.data(), length);
        s_text[length] = 0;
        if (echo) {
            std::fprintf(stderr, "%s\n", s_text);
            std::fflush(stderr);
        }
    }
    // The main loop turned.
    static void beat() { s_beats.fetch_add(1, std::memory_order_relaxed); }

private:
    static void print()
    {
        const char head[] = "\n=== while: ";
        (void)!::write(2, head, sizeof head - 1);
        (void)!::write(2, s_text, std::strlen(s_text));
        (void)!::write(2, "\n", 1);
    }
    static inline char s_text[4096] {};
    static inline std::atomic<uint64_t> s_beats { 0 };
};

// The controller a reader looks at: what is presented, an open drawer's side, the drawer's
// centre, the selected tab, a stack's top.
inline std::shared_ptr<ui::ViewController> frontScreen(std::shared_ptr<ui::ViewController> controller)
{
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto drawer = std::dynamic_pointer_cast<ui::DrawerController>(controller)) {
            controller = drawer->openSide() != ui::DrawerSide::None ? drawer->sideDrawerViewController(drawer->openSide())
                                                                     : drawer->centerViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
            if (!tabs->selectedViewController())
                return controller;
            controller = tabs->selectedViewController();
        } else if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            if (!navigation->topViewController())
                return controller;
            controller = navigation->topViewController();
        } else {
            return controller;
        }
    }
    return nullptr;
}

// A readable name of an object's class.
template<typename T>
std::string kindOf(const T* object)
{
    if (!object)
        return "none";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(*object).name();
    std::free(name);
    return kind;
}

// Whether a finger on the view would be taken: it or a view it lies in is a control, a scroll
// view, a text input, a choice panel or has a recogniser.
inline bool takesTouch(std::shared_ptr<ui::View> view)
{
    for (; view; view = view->superview()) {
        if (!view->gestureRecognizers().empty() || std::dynamic_pointer_cast<ui::Control>(view)
            || std::dynamic_pointer_cast<ui::ScrollView>(view) || std::dynamic_pointer_cast<ui::TextInput>(view)
            || std::dynamic_pointer_cast<ui::ModalChoice>(view))
            return true;
    }
    return false;
}

// Whether some point of a grid over the window reaches a view that takes touch, in the front
// window (a choice panel's or the keyboard's) first.
inline bool windowTakesTouch()
{
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty())
        return false;
    const ui::Rect bounds = windows.front()->bounds();
    std::vector<ui::Point> points;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 3; ++column)
            points.push_back({ bounds.width() * column / 4, bounds.height() * row / 6 });
    }
    // The title bar's row, whose buttons may be a screen's only way out (a cancel at its end).
    for (int column = 0; column < 4; ++column)
        points.push_back({ bounds.width() * (2 * column + 1) / 8, 42 });
    for (const ui::Point at : points) {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto hit = (*it)->hitTest((*it)->convertPointFrom(at, nullptr));
            if (!hit)
                continue;
            if (takesTouch(hit))
                return true;
            break;
        }
    }
    return false;
}

// What a reader sees change when the app answers: the screen in front, the depth of the home's
// stack, the drawer, the choice panels and notices shown, the input being edited.
struct Shown {
    const void* front = nullptr;
    size_t depth = 0;
    int drawer = 0;
    size_t windows = 0;
    const void* editing = nullptr;
    bool operator==(const Shown&) const = default;
};

// A choice panel (an alert or an action sheet) on screen, the newest; null when none shows.
inline std::shared_ptr<ui::ModalChoice> choiceShown()
{
    auto& app = ui::Application::shared();
    for (auto it = app.visibleActionSheets().rbegin(); it != app.visibleActionSheets().rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    for (auto it = app.visibleAlerts().rbegin(); it != app.visibleAlerts().rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

// The drawn share sheet on screen, or null.
inline std::shared_ptr<services::ShareSheet> shareSheetShown()
{
    for (const auto& window : ui::Application::shared().windows()) {
        if (auto sheet = walkviews::findView<services::ShareSheet>(window, [](services::ShareSheet& s) { return !s.isHidden() && s.cancelButton(); }))
            return sheet;
    }
    return nullptr;
}

}

// The window tests that check the app still answers after what they do.
class ReaderWindowTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        readerchecks::DoingNote::install();
        ScreenWindowTest::SetUp();
        // Shares open the drawn share sheet, as in the program's window.
        base::ProcessContext::current().install<services::ShareClient>(std::make_shared<walkpart::DrawnShareClient>());
    }

    // Runs the main loop until `done` holds or `seconds` pass, its turns counted for the hang watch.
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        return loop().runUntil([&] {
            readerchecks::DoingNote::beat();
            return done();
        }, seconds);
    }
    void pause(double seconds) { until([] { return false; }, seconds); }

    std::shared_ptr<ui::ViewController> front() { return readerchecks::frontScreen(walk->app()->window()->rootViewController()); }
    readerchecks::Shown shown()
    {
        auto& app = ui::Application::shared();
        return { front().get(), navigation->viewControllers().size(), int(walk->app()->drawerController()->openSide()),
            app.windows().size() + app.visibleAlerts().size() + app.visibleActionSheets().size() + (readerchecks::shareSheetShown() ? 1 : 0),
            app.firstResponder().get() };
    }
    // The home in front with no choice panel over it.
    bool atHome() { return front() == home && !readerchecks::choiceShown() && !readerchecks::shareSheetShown(); }
    std::string frontName() { return readerchecks::kindOf(front().get()); }
    // Whether a click on the middle of the view reaches it (or a view inside it).
    static bool reaches(const ui::View& view)
    {
        auto window = view.window();
        if (!window || view.isHidden())
            return false;
        // The view, a view in it, or the control it is drawn in (a label in a button).
        auto hit = window->hitTest(middle(view));
        return hit && (hit->isDescendantOf(&view) || view.isDescendantOf(hit.get()));
    }
    // Runs the main loop until what the window shows changed since `before` and `pixels`: the
    // state a reader sees, or the window's pixels (a page turned, a sheet drawn).
    bool changedSince(const readerchecks::Shown& before, const std::vector<uint8_t>& pixels, double seconds = 30)
    {
        auto looked = std::chrono::steady_clock::now();
        return until([&] {
            if (shown() != before)
                return true;
            if (std::chrono::steady_clock::now() - looked < std::chrono::milliseconds(250))
                return false;
            looked = std::chrono::steady_clock::now();
            return x.pixels() != pixels;
        }, seconds);
    }

    // Back on the home as a reader gets there: a choice panel answered by its cancel, else Escape,
    // else the front screen's back arrow; each must change what the window shows. False, with why.
    bool backHome(std::string& why)
    {
        for (int round = 0; round < 12; ++round) {
            if (until([&] { return atHome(); }, 1.0))
                return true;
            const auto before = shown();
            const std::string was = frontName();
            const auto changed = [&] { return shown() != before; };
            // The drawn share sheet, by its cancel.
            if (auto sheet = readerchecks::shareSheetShown()) {
                click(middle(*sheet->cancelButton()));
                if (until(changed, 10)) {
                    pause(0.5);
                    continue;
                }
            }
            if (auto choice = readerchecks::choiceShown()) {
                const int cancel = choice->cancelButtonIndex() >= 0 ? choice->cancelButtonIndex() : choice->numberOfButtons() - 1;
                if (cancel >= 0 && size_t(cancel) < choice->buttons().size()) {
                    click(middle(*choice->buttons()[size_t(cancel)]));
                    if (until(changed, 10)) {
                        pause(0.5);
                        continue;
                    }
                }
            }
            x.key(XK_Escape);
            if (until(changed, 5)) {
                pause(0.5);
                continue;
            }
            // The back arrow, or a presented screen's own close.
            auto screen = front();
            auto back = screen ? walkpart::backControl(*screen) : nullptr;
            if ((!back || !reaches(*back)) && screen) {
                back = walkviews::findView<ui::Button>(screen->view(), [](ui::Button& button) {
                    return (button.title() == "取消" || button.title() == "关闭" || button.title() == "返回") && reaches(button);
                });
            }
            if (back && reaches(*back)) {
                click(middle(*back));
                if (until(changed, 10)) {
                    pause(0.5);
                    continue;
                }
            }
            why = "the window stopped answering on " + was + ": neither Escape nor " + (back ? "its back arrow or close" : "a back arrow or close (it shows none)")
                + " changed what it shows";
            return false;
        }
        why = "a dozen rounds of Escape and back arrows did not reach the home; in front: " + frontName();
        return false;
    }

    // A click on the home's list button opens the left drawer, which the window shows, and Escape
    // closes it.
    bool clickAnswers(std::string& why)
    {
        auto drawer = walk->app()->drawerController();
        // A search on the home hides its title bar: Escape leaves it first.
        if (!reaches(*home->leftbutton)) {
            x.key(XK_Escape);
            until([&] { return reaches(*home->leftbutton); }, 10);
            pause(0.5);
        }
        const auto before = x.pixels();
        auto window = walk->app()->window();
        auto over = window->hitTest(middle(*home->leftbutton));
        auto input = ui::Application::shared().firstResponder();
        click(middle(*home->leftbutton));
        if (!until([&] { return drawer->openSide() == ui::DrawerSide::Left; })) {
            why = "a click on the home's list button opened no drawer; the click met " + readerchecks::kindOf(over.get()) + ", the button "
                + (home->leftbutton->window() ? "in" : "out of") + " the window at " + std::to_string(middle(*home->leftbutton).x) + ","
                + std::to_string(middle(*home->leftbutton).y) + ", editing " + readerchecks::kindOf(input.get());
            return false;
        }
        pause(0.5);
        if (x.pixels() == before) {
            why = "the drawer opened, but the window shows what it showed";
            return false;
        }
        x.key(XK_Escape);
        if (!until([&] { return drawer->openSide() == ui::DrawerSide::None; })) {
            why = "Escape left the drawer open";
            return false;
        }
        pause(0.4);
        return true;
    }

    // Something in front takes touch, within a few seconds (a slide may be under way).
    bool frontTakesTouch(std::string& why)
    {
        if (until([] { return readerchecks::windowTakesTouch(); }, 5))
            return true;
        why = "nothing in front takes a touch: " + frontName() + " covers the window";
        return false;
    }

    // The whole check: something in front takes touch, the way back leads home, a click there
    // changes what the window shows.
    bool answers(std::string& why) { return frontTakesTouch(why) && backHome(why) && clickAnswers(why); }
};
