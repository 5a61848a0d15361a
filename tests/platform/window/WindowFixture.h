#pragma once

// The window tests' fixture: one Xvfb for the whole test program, the demo server and the app
// walked to its home in the window, and a reader's clicks, keys and waits through the X server.
//
// SDL tries the desktop's input method each time its video starts (with a window's opening) and
// never again in the process once it failed to reach it: when a suite whose name begins with
// ScreenWindowInputMethod runs, ibus runs for the whole program from the first suite's set-up,
// typing the keys as they come (its US keyboard engine) until such a suite switches it to pinyin.

#include "platform/window/ScreenWindow.h"

#include "app/Walk.h"
#include "app/WalkPart.h"
#include "app/WalkParts.h"
#include "demo-server/DemoServer.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Paper/CommonPickerView.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperPickerPanel.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "app/WalkViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "Account/LoginViewController.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/LoginedController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/LeftDrawerViewController.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "support/PaperHomeViewControllerTestApi.h"
#include "support/TestProcess.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using testsupport::VirtualDisplay;
using testsupport::XInput;

constexpr double kScale = 2;
constexpr const char* kTitle = "Ferroval";

// The picture's pixels made opaque over black, as the window shows them.
std::vector<uint8_t> opaque(const ui::Image& picture)
{
    std::vector<uint8_t> bytes = picture.pixels();
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned alpha = bytes[i + 3];
        for (size_t c = 0; c < 3; ++c)
            bytes[i + c] = uint8_t((bytes[i + c] * alpha + 127) / 255);
        bytes[i + 3] = 255;
    }
    return bytes;
}

class ScreenWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_display = testsupport::sharedDisplay(s_error);
        if (s_display && inputMethodRuns()) {
            s_inputMethod = testsupport::sharedInputMethod(s_display->name(), s_error);
            if (!s_inputMethod)
                s_display.reset();
        }
    }
    // The display and the input method stay up for the suites after.
    static void TearDownTestSuite()
    {
        s_display.reset();
        s_inputMethod.reset();
    }

    // Whether a suite composing through the input method has tests to run in this program.
    static bool inputMethodRuns()
    {
        const auto& unit = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const auto& suite = *unit.GetTestSuite(i);
            if (std::string_view(suite.name()).starts_with("ScreenWindowInputMethod") && suite.test_to_run_count() > 0)
                return true;
        }
        return false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_display) << s_error;
        ASSERT_TRUE(server->start()) << server->errorText();
        process.setServer(server->baseUrl());
        std::string error;
        screen = ui::ScreenWindow::open({ .scale = kScale }, &error);
        ASSERT_TRUE(screen) << error;
        screen->attach();
        ASSERT_TRUE(x.isOpen());
        ASSERT_TRUE(loop().runUntil([&] { return x.find(kTitle) != 0; }, 10));
        x.locate(x.find(kTitle), kScale);
        // The app launched and walked to its home, in the window.
        walk = std::make_unique<Walk>(Walk::Options {});
        ASSERT_TRUE(walk->run("start"));
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(walk->app()->tabController()->viewControllers().front());
        ASSERT_TRUE(navigation);
        home = std::dynamic_pointer_cast<HomeViewController>(navigation->viewControllers().front());
        ASSERT_TRUE(home && home->page(0));
        settle();
    }

    void TearDown() override
    {
        if (walk)
            (void)walk->end();
        walk.reset();
        if (screen)
            screen->detach();
        screen.reset();
        process.end();
        server.reset();
    }

    base::RunLoop& loop() { return base::RunLoop::main(); }
    // Lets the loop run for `seconds`, drawing as it goes.
    void settle(double seconds = 0.6) { loop().runUntil([] { return false; }, seconds); }
    // Generous: on a loaded machine a sanitized build takes seconds for a page and its picture.
    bool waitFor(const std::function<bool()>& done) { return loop().runUntil(done, 30); }

    void click(ui::Point at)
    {
        x.moveTo(at);
        x.button(1, true);
        loop().runUntil([] { return false; }, 0.05);
        x.button(1, false);
    }
    // The middle of the home list's first row, in the window's points.
    ui::Point firstRow()
    {
        auto& table = *home->page(0)->tableView;
        const int section = table.numberOfRowsInSection(0) > 0 ? 0 : 1;
        return table.convertRectTo(table.rectForRowAtIndexPath({ section, 0 }), nullptr).center();
    }
    std::shared_ptr<NewsDetailViewController> article()
    {
        return std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    }
    // Opens the first row's article by a click and, on the first article of a new home, clicks
    // away the gesture guide that covers the window, as a reader does.
    void openArticle()
    {
        click(firstRow());
        ASSERT_TRUE(waitFor([&] { return bool(article()); })) << "the click opened no article";
        settle();
        if (auto guide = walk->app()->window()->viewWithTag(ArticleFont::kGuideTag)) {
            click(walk->app()->window()->bounds().center());
            ASSERT_TRUE(waitFor([&] { return !guide->superview(); })) << "the click left the guide";
            settle();
        }
    }

    // The middle of a view, in the window's points.
    static ui::Point middle(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr).center(); }
    template<typename Screen>
    std::shared_ptr<Screen> top()
    {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    std::shared_ptr<LeftDrawerViewController> openLeftDrawer()
    {
        auto drawer = walk->app()->drawerController();
        click(middle(*home->leftbutton));
        EXPECT_TRUE(waitFor([&] { return drawer->openSide() == ui::DrawerSide::Left; })) << "the list button opened no drawer";
        settle(0.5);
        return std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    }
    // An event put on the window's queue as the desktop's input method would put it.
    static void postToWindow(SDL_Event event)
    {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(library) << "the window's SDL is not loaded";
        auto push = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(library, "SDL_PushEvent"));
        ASSERT_TRUE(push);
        push(&event);
        dlclose(library);
    }

    // Whether SDL's text input is on, through which an input method composes.
    static bool textInputActive()
    {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        EXPECT_TRUE(library) << "the window's SDL is not loaded";
        if (!library)
            return false;
        auto active = reinterpret_cast<SDL_bool (*)()>(dlsym(library, "SDL_IsTextInputActive"));
        const bool on = active && active() == SDL_TRUE;
        dlclose(library);
        return on;
    }

    // Runs an area's steps in the window from where the app is, up to and with the one named
    // `last`: all of them, or only those the main road takes (and `last`), with the road's acts.
    bool walkUpTo(const std::vector<AreaStep>& steps, const std::string& last, bool roadOnly)
    {
        WalkPart part { .name = "to the step" };
        for (const auto& step : steps) {
            const bool wanted = step.name == last || !roadOnly || step.road;
            const auto& act = roadOnly && step.roadAct ? step.roadAct : step.act;
            if (wanted && act)
                part.steps.push_back({ step.name, act });
            if (step.name == last)
                break;
        }
        return walk->run(WalkRoute { { &part } });
    }

    // The home list's search field, pulled down into sight and clicked.
    ui::TextField& clickHomeSearch()
    {
        auto list = home->page(0);
        list->tableView->setContentOffset({ 0, 0 });
        settle(0.3);
        auto& field = *list->searchBar->searchField();
        click(middle(field));
        EXPECT_TRUE(waitFor([&] { return list->searching && field.isFirstResponder(); })) << "the click opened no search";
        settle();
        return field;
    }

    // The login screen, opened by a click on the left drawer's login row.
    void openLogin(std::shared_ptr<LoginViewController>& login)
    {
        auto left = openLeftDrawer();
        ASSERT_TRUE(left);
        click(middle(*left->loginLabel));
        // The drawer closes as the screen comes: until it is shut a tap closes it rather than
        // reaching the screen.
        auto drawer = walk->app()->drawerController();
        ASSERT_TRUE(waitFor([&] { return (login = top<LoginViewController>()) && drawer->openSide() == ui::DrawerSide::None; }))
            << "no login screen";
        settle();
    }

    // The login screen from the left drawer; the demo reader's number and password typed into it,
    // Tab between them, and Return, which logs in and closes the screen.
    void logInByTyping()
    {
        std::shared_ptr<LoginViewController> login;
        ASSERT_NO_FATAL_FAILURE(openLogin(login));
        auto& phone = *login->loginNameTextFiled;
        auto& password = *login->passWordTextFiled;

        // A click makes the field the one typed into, with its caret and the keyboard.
        const uint64_t frames = screen->framesShown();
        click(middle(phone));
        ASSERT_TRUE(waitFor([&] { return phone.isFirstResponder(); })) << "the click gave the field no focus";
        EXPECT_TRUE(ui::Keyboard::isVisible());
        EXPECT_GT(phone.caretRect().height(), 0);
        EXPECT_TRUE(waitFor([&] { return screen->framesShown() > frames; })) << "nothing visible changed";

        x.type("13900000001");
        ASSERT_TRUE(waitFor([&] { return phone.text() == "13900000001"; })) << "typed: " << phone.text();
        // Tab moves on to the password and Shift+Tab back; the number keeps its digits.
        x.key(XK_Tab);
        ASSERT_TRUE(waitFor([&] { return password.isFirstResponder(); })) << "Tab did not move to the password";
        x.key(XK_Tab, { XK_Shift_L });
        ASSERT_TRUE(waitFor([&] { return phone.isFirstResponder(); })) << "Shift+Tab did not move back";
        x.key(XK_Tab);
        ASSERT_TRUE(waitFor([&] { return password.isFirstResponder(); }));
        x.type("demo1234");
        ASSERT_TRUE(waitFor([&] { return password.text() == "demo1234"; })) << "typed: " << password.text();
        EXPECT_EQ(phone.text(), "13900000001");

        // Return on the password is the form's go key: the reader is logged in and the screen closes.
        x.key(XK_Return);
        ASSERT_TRUE(waitFor([&] { return LoginedController::shareInstance().hasLogined() && navigation->topViewController() == home; }))
            << "the login did not happen";
        settle();
    }

    // Clicks the drawn keyboard's key with that label, for the focused input's keyboard and page.
    void clickKey(const std::string& label)
    {
        auto window = walk->app()->window();
        const ui::Rect keyboard = ui::Keyboard::frameIn(*window);
        ASSERT_FALSE(keyboard.isEmpty()) << "no keyboard drawn";
        const auto keys = ui::Keyboard::keys(keyboard.width(), ui::Keyboard::currentType(), ui::Keyboard::page());
        auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.label == label; });
        ASSERT_NE(key, keys.end()) << "no key " << label;
        click({ keyboard.minX() + key->frame.center().x, keyboard.minY() + key->frame.center().y });
        settle(0.1);
    }

    static inline std::shared_ptr<VirtualDisplay> s_display;
    static inline std::shared_ptr<testsupport::InputMethod> s_inputMethod;
    static inline std::string s_error;
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    std::unique_ptr<demo::DemoServer> server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
    std::shared_ptr<ui::ScreenWindow> screen;
    XInput x;
    std::unique_ptr<Walk> walk;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<HomeViewController> home;
};

// The desktop's input method running, ibus with its pinyin engine, as a Chinese reader has it all day.
// A suite whose name begins with ScreenWindowInputMethod composes through it.
class ScreenWindowInputMethodTest : public ScreenWindowTest {
protected:
    static void SetUpTestSuite()
    {
        ScreenWindowTest::SetUpTestSuite();
        if (s_display && !(s_inputMethod && s_inputMethod->compose(true, s_error)))
            s_display.reset();
    }
    // The suites after type their keys past it again.
    static void TearDownTestSuite()
    {
        std::string error;
        if (s_inputMethod) {
            EXPECT_TRUE(s_inputMethod->compose(false, error)) << error;
        }
        ScreenWindowTest::TearDownTestSuite();
    }
};

}
