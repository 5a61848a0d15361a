/*
 * Exercises the app's drawer container as a whole: recording screens are registered as storyboard
 * scenes, the app delegate builds its frame from them in a window, and the tests then move the
 * centre with toggles, the full close animation and simulated touches. Results are read mainly
 * from the centre container's x, the shared journal of appearance calls and the x values noted
 * when the end-search notification arrives. The scenes have to be registered before initSidra, so
 * that the frame holds the same objects as the fixture. Time stands under the tests' control, so
 * an animated change needs process.advance before its end can be checked.
 */
#include "Shell/App/SidraController.h"

#include "Shell/App/AppDelegate.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/RecordingController.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using ui::DrawerSide;
using ui::Rect;
using Lines = std::vector<std::string>;

namespace {

// The home screen: writes its appearance calls into the journal and remembers every pan step
// the drawer passes on.
class RecordingHome final : public RecordingController, public HomeScreen {
public:
    using RecordingController::RecordingController;
    // The recognizer is kept by address and not owned. It serves identity checks only: whether a
    // step came from the drawer's own pan or from another one handed to the drawer.
    struct PanStep {
        const ui::PanGestureRecognizer* recognizer;
        // False for the steps that pull the centre to the right, as the right pull test checks.
        bool direction;
    };
    std::vector<PanStep> panSteps;
    void panMore_direction(ui::PanGestureRecognizer& recognizer, bool direction) override { panSteps.push_back({ &recognizer, direction }); }
};

// The drawer frame as the app builds it, in a window, around a recording home screen and two
// recording drawers.
struct DrawerFrame : ::testing::Test {
    // Declared first, so it is constructed before the window, the app and the controllers, and
    // destroyed after them.
    testsupport::TestProcess process;
    // One journal serves all three recorders, so the order of calls between different controllers
    // can be checked. Each take() yields the lines since the take before it.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<RecordingHome> home = std::make_shared<RecordingHome>("home", journal);
    std::shared_ptr<RecordingController> left = std::make_shared<RecordingController>("left", journal);
    std::shared_ptr<RecordingController> right = std::make_shared<RecordingController>("right", journal);
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    // Filled in the constructor once the app has built the frame. A test that calls initSidra
    // again has to fetch it again.
    std::shared_ptr<SidraController> drawer;
    // Must stay below window, which it is initialised from.
    testsupport::TouchDriver touch { window };
    // What each "EndSearchEditNoti" found: the centre's x when it was posted.
    std::vector<double> endSearchEdits;
    // The number itself is not used; the shared pointer only gives the notification centre an
    // observer object to register.
    std::shared_ptr<int> observer = std::make_shared<int>();

    // The environment goes straight into the first member, so a chosen system version is in force
    // before any user interface object is created.
    explicit DrawerFrame(testsupport::TestProcess::Environment environment = {})
        : process(std::move(environment))
    {
        auto& registry = ui::ScreenRegistry::shared();
        std::string storyboard(MainStoryboard::name);
        // The factories hand out the fixture's own objects, so what the tests check is what the
        // app shows. They capture this and are therefore usable only while the fixture lives.
        registry.registerScene(storyboard, "sdtvc", [this] { return MainStoryboard::centreWithHome(home); });
        registry.registerScene(storyboard, "leftdrawervc", [this] { return left; });
        registry.registerScene(storyboard, "rightdrawervc", [this] { return right; });
        window->makeKeyAndVisible();
        app->setWindow(window);
        app->initSidra();
        drawer = app->drawerController();
        // Added after drawer is set, because the handler reads the centre's position through it.
        // The handler runs during the post, so it notes where the centre stood at that moment.
        base::NotificationCenter::defaultCenter().addObserver(observer, SidraController::kEndSearchEditNotification, nullptr,
            [this](const base::Notification&) { endSearchEdits.push_back(centerX()); });
        // Drops the appearance calls made while the frame was built, so that a test's first take()
        // holds only what the test itself caused.
        journal->take();
    }

    // The measure used throughout: 0 when closed, 225 with the left drawer open and -237 with the
    // right one.
    double centerX() { return drawer->centerContainerView()->frame().minX(); }
    // Makes a completion that stores its argument. The optional tells "not called yet" from
    // "called with false". The result is captured by reference and has to outlive the completion.
    static SidraController::Completion into(std::optional<bool>& result)
    {
        return [&result](bool finished) { result = finished; };
    }
};

}

TEST_F(DrawerFrame, IsTheWindowsRootWithTheAppsWidthsAndGestures)
{
    EXPECT_EQ(window->rootViewController(), drawer);
    EXPECT_EQ(window->backgroundColor(), ui::Color::blackColor());
    EXPECT_EQ(drawer->centerViewController(), app->tabController());
    EXPECT_TRUE(std::dynamic_pointer_cast<SDTabbarController>(app->tabController()));
    // The centre is nested: the tab controller's first tab is a navigation stack, and the home
    // screen is the root of that stack.
    auto stack = std::dynamic_pointer_cast<MLNavigationController>(app->tabController()->viewControllers().at(0));
    // Ends the test on a failed cast, because the next line dereferences the pointer.
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->viewControllers().front(), home);
    EXPECT_EQ(drawer->leftDrawerViewController(), left);
    EXPECT_EQ(drawer->rightDrawerViewController(), right);
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 225);
    EXPECT_EQ(drawer->maximumRightDrawerWidth(), 237);
    EXPECT_FALSE(drawer->shouldStretchDrawer());
    // Every bit of the opening mask 0x1e is also set in the closing mask 0xfe, and both leave the
    // lowest bit clear.
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 0x1eu);
    EXPECT_EQ(drawer->closeDrawerGestureModeMask(), 0xfeu);
    EXPECT_EQ(drawer->pan(), drawer->panGestureRecognizer());
    // Needed beside the line above, which would also hold for two null pointers.
    EXPECT_TRUE(drawer->pan());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // The appearance has to pass through the drawer, the tab controller and the navigation stack
    // to reach the home screen.
    EXPECT_EQ(home->appearanceState(), ui::AppearanceState::Appeared);
}

// The frame on one system version: how the bars look there, and the drawer's restoration name.
struct BarLook {
    const char* version;
    bool tinted; // else the "navi_top" picture
    const char* restorationIdentifier;
};

// Runs the same frame once for each BarLook, with the parameter choosing the system version of the
// simulated process.
class DrawerFrameOnSystem : public DrawerFrame, public ::testing::WithParamInterface<BarLook> {
protected:
    // The version has to be passed to the base constructor, because that is where the app builds
    // the frame. GetParam already works here, since GoogleTest sets the parameter before it
    // creates the fixture.
    DrawerFrameOnSystem()
        : DrawerFrame({ .systemVersion = GetParam().version })
    {
    }
};

// The base constructor has already built one frame. This test clears the shared bar appearance and
// builds a second one, so the values it reads come from the call it makes itself.
TEST_P(DrawerFrameOnSystem, TheBarLookAndTheRestorationIdentifierFollowTheSystemVersion)
{
    const auto red = ui::Color::fromRGB255(212, 44, 44);
    const BarLook& c = GetParam();
    MainStoryboard::registerScenes(); // the plain stand-ins, made anew for the frame
    SCOPED_TRACE(c.version);
    // The appearance object is shared by all navigation bars and still holds what the
    // constructor's initSidra set. Without this reset the checks could pass on those older values.
    ui::NavigationBar::appearance() = {};
    app->initSidra();
    // Fetched again, so that the checks below read the controller the app holds after the second
    // initSidra.
    drawer = app->drawerController();
    const auto& bars = ui::NavigationBar::appearance();
    // Tint and picture exclude each other, so each branch also checks that the other one is unset.
    if (c.tinted) {
        EXPECT_EQ(bars.barTintColor, ui::Color::fromRGB255(250, 248, 251));
        EXPECT_FALSE(bars.backgroundImage);
    } else {
        EXPECT_FALSE(bars.barTintColor);
        EXPECT_EQ(bars.backgroundImage, ui::Image::named("navi_top"));
    }
    EXPECT_EQ(bars.titleTextAttributes, (ui::NavigationBar::TitleTextAttributes {
                                            .font = ui::Font::systemFont(21),
                                            .textColor = red,
                                            .shadowColor = ui::Color::clearColor(),
                                            .shadowOffset = ui::Size { 0, 1 },
                                        }));
    EXPECT_EQ(ui::SearchBar::cancelButtonAppearance().titleColor, red);
    EXPECT_EQ(ui::SearchBar::cancelButtonAppearance().titleShadowOffset, (ui::Size { 0, 0 }));
    EXPECT_EQ(drawer->restorationIdentifier(), c.restorationIdentifier);

    // The tab bar: white, and on the older systems the stretched white picture.
    const auto& tabBar = app->tabController()->tabBar();
    const auto& background = tabBar->backgroundImage();
    if (c.tinted) {
        EXPECT_EQ(tabBar->barTintColor(), ui::Color::whiteColor());
        EXPECT_FALSE(background);
    } else {
        EXPECT_EQ(tabBar->tintColor(), ui::Color::whiteColor());
        // Stops before the picture is dereferenced below.
        ASSERT_TRUE(background);
        EXPECT_TRUE(background->isResizable());
        // Cap insets keep 5 pt along each edge unstretched while the middle fills the bar.
        EXPECT_EQ(background->capInsets(), (ui::EdgeInsets { 5, 5, 5, 5 }));
        // One picture serves for both the background and the selected item, so a selected tab does
        // not stand out from the bar.
        EXPECT_EQ(tabBar->selectionIndicatorImage(), background);
    }
}

// The look and the restoration name do not change at the same version: 6.1 still has the picture
// but already the name. That is why BarLook keeps them as separate fields.
INSTANTIATE_TEST_SUITE_P(Versions, DrawerFrameOnSystem,
    ::testing::Values(BarLook { "7.0", true, "Sidra" }, BarLook { "8.4.1", true, "Sidra" },
        BarLook { "6.1", false, "Sidra" }, BarLook { "5.1", false, "" }));

TEST_F(DrawerFrame, TheTabBarIsNeverShownAndTheContentFillsTheScreen)
{
    auto tabs = app->tabController();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(0));
    // Run after each event that makes a tab controller lay itself out again. The name of the event
    // goes into the trace, so a failure tells which one brought the bar back.
    auto expectHiddenBar = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(tabs->tabBar()->isHidden());
        EXPECT_EQ(tabs->tabBar()->frame().size, (ui::Size { 0, 0 }));
        // Hiding the bar is not enough, since the content could still leave room for it. Each
        // sibling of the bar has to cover the whole 320 by 568 screen.
        for (const auto& subview : tabs->view()->subviews()) {
            if (subview != tabs->tabBar()) {
                EXPECT_EQ(subview->frame(), Rect(0, 0, 320, 568));
            }
        }
    };
    expectHiddenBar("at start");

    auto pushed = std::make_shared<ui::ViewController>();
    // A screen that hides the bottom bar makes the pop the critical moment, because that is when a
    // tab controller normally brings its bar back.
    pushed->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(pushed, false);
    stack->popViewControllerAnimated(false);
    expectHiddenBar("after a push and a pop");

    ui::Application::shared().setDeviceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    expectHiddenBar("after a rotation");
    // Turned back so that the background step starts from portrait and tests only itself.
    ui::Application::shared().setDeviceOrientation(ui::InterfaceOrientation::Portrait);

    auto& application = ui::Application::shared();
    application.setApplicationState(ui::ApplicationState::Background);
    application.setApplicationState(ui::ApplicationState::Active);
    expectHiddenBar("after a return from the background");
}

TEST_F(DrawerFrame, StaysInPortrait)
{
    auto& application = ui::Application::shared();
    for (auto turned : { ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::LandscapeRight,
             ui::InterfaceOrientation::PortraitUpsideDown }) {
        // Turning the device must leave both the status bar and the controller's answer unchanged.
        // Upside down is refused like the two landscape positions, although it has the same width
        // and height as portrait.
        application.setDeviceOrientation(turned);
        EXPECT_EQ(application.statusBarOrientation(), ui::InterfaceOrientation::Portrait);
        EXPECT_FALSE(drawer->shouldAutorotateToInterfaceOrientation(turned));
    }
    EXPECT_EQ(window->rootViewController()->view()->frame(), Rect(0, 0, 320, 568));
    EXPECT_TRUE(drawer->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    // The controller answers the older question about a single orientation as well as the later
    // pair, shouldAutorotate and the supported mask. All three have to agree on portrait, since
    // the system version decides which of them is asked.
    EXPECT_FALSE(drawer->shouldAutorotate());
    EXPECT_EQ(drawer->supportedInterfaceOrientations(), unsigned(ui::InterfaceOrientationMaskPortrait));
}

TEST_F(DrawerFrame, ToggleOpensClosesOrRefusesAndPostsBeforeEachCall)
{
    std::optional<bool> result;
    drawer->toggleDrawerSide_animated_completion(DrawerSide::Left, true, into(result));
    EXPECT_EQ(endSearchEdits, (std::vector<double> { 0 })); // posted before anything moved
    process.advance(1);
    EXPECT_EQ(result, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(centerX(), 225);

    // The other side while the left one is open: NO, and nothing moves.
    result.reset();
    drawer->toggleDrawerSide(DrawerSide::Right, true, into(result));
    // The refusal is reported before the call returns, without any time passing.
    EXPECT_EQ(result, false);
    process.advance(1);
    EXPECT_EQ(centerX(), 225);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    // The star marks an animated change; the unanimated openings in the full close test give the
    // same lines without it. The refused right drawer left no line at all.
    EXPECT_EQ(journal->take(), (Lines { "left willAppear*", "left didAppear*" }));

    // The open side closes.
    result.reset();
    drawer->toggleDrawerSide(DrawerSide::Left, false, into(result));
    // Without animation the completion has already run when the call returns, so no advance is
    // needed.
    EXPECT_EQ(result, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_EQ(centerX(), 0);

    // The right drawer opens only this way, 237 pt wide.
    drawer->toggleDrawerSide(DrawerSide::Right, false);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Right);
    EXPECT_EQ(centerX(), -237);
    EXPECT_EQ(right->view()->frame(), Rect(320 - 237, 0, 237, 568));
    // One entry for each of the four calls, the refused one included: left opens from 0, right is
    // refused at 225, left closes from 225 and right opens from 0.
    EXPECT_EQ(endSearchEdits, (std::vector<double> { 0, 225, 225, 0 }));
}

TEST_F(DrawerFrame, FullCloseSlidesTheCentreOffTowardsTheOpenDrawerAndBack)
{
    // Nothing open: nothing moves and the completion is never called.
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    int calls = 0;
    // The counter would show even a call with false, so this checks that the completion stays
    // silent and not merely that it reports failure.
    drawer->closedDrawerWithFullCloseAnimation_completion(true, [&](bool) { ++calls; });
    process.advance(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(animations->entries().empty());
    EXPECT_EQ(centerX(), 0);

    struct Case {
        DrawerSide side;
        double offScreenX;
        double outDuration; // the distance at 840 pt/s, at least 0.15 s
    };
    // The way out starts at the open position. From 225 to 320 is 95 pt, which at 840 pt/s takes
    // about 0.113 s, and from -237 to -320 is 83 pt or about 0.099 s. Both are below the minimum
    // and become 0.15 s.
    const Case cases[] = {
        { DrawerSide::Left, 320, 0.15 }, // 95 pt
        { DrawerSide::Right, -320, 0.15 }, // 83 pt
    };
    const auto* container = drawer->centerContainerView().get();
    // About 0.381 s, which is above the minimum of 0.15 s and so is used as it is.
    const double backDuration = 320.0 / 840;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.side));
        // Opened without animation, so that nothing is still running when the two records are
        // cleared. What they hold afterwards belongs to the full close alone.
        drawer->toggleDrawerSide(c.side, false);
        animations->clear();
        journal->take();
        std::vector<bool> finished;
        drawer->closedDrawerWithFullCloseAnimation_completion(true, [&](bool done) { finished.push_back(done); });
        // The frame takes its final value as soon as the animation is set up, so the target can be
        // read before any time passes.
        EXPECT_EQ(centerX(), c.offScreenX);
        ASSERT_EQ(animations->entries().size(), 1u);
        EXPECT_DOUBLE_EQ(animations->entries()[0].duration, c.outDuration);
        EXPECT_TRUE(animations->entries()[0].changed(container, "frame"));
        EXPECT_EQ(journal->take(), (Lines { "home willDisappear*" }));

        // Runs exactly the way out. Its end starts the way back, whose final frame can again be
        // read at once, although the pause has not yet passed.
        process.advance(c.outDuration);
        // Back over the whole width after a pause, with the centre appearing again.
        ASSERT_EQ(animations->entries().size(), 2u);
        EXPECT_DOUBLE_EQ(animations->entries()[1].delay, SidraController::fullCloseReturnDelay);
        EXPECT_DOUBLE_EQ(animations->entries()[1].duration, backDuration);
        EXPECT_EQ(centerX(), 0);
        const std::string drawerName = c.side == DrawerSide::Left ? "left" : "right";
        EXPECT_EQ(journal->take(), (Lines { "home didDisappear*", "home willAppear*", drawerName + " willDisappear*" }));
        // The side still counts as open during the way back. It becomes None only when the centre
        // has arrived.
        EXPECT_EQ(drawer->openSide(), c.side);

        // Stops one millisecond before the end. The pause counts towards the total, so a
        // completion that ignored it would already have run here.
        process.advance(SidraController::fullCloseReturnDelay + backDuration - 0.001);
        EXPECT_TRUE(finished.empty());
        process.advance(0.001);
        EXPECT_EQ(finished, std::vector<bool> { true });
        EXPECT_EQ(drawer->openSide(), DrawerSide::None);
        EXPECT_EQ(drawer->centerContainerView()->frame(), Rect(0, 0, 320, 568));
        EXPECT_EQ(journal->take(), (Lines { "home didAppear*", drawerName + " didDisappear*" }));
        // Waits on to show that the completion is not called a second time.
        process.advance(2);
        EXPECT_EQ(finished.size(), 1u);
        // The drawer appears again when it is next opened.
        drawer->toggleDrawerSide(c.side, false);
        EXPECT_EQ(journal->take(), (Lines { drawerName + " willAppear", drawerName + " didAppear" }));
        // Closes the drawer again, so that the next case starts with nothing open; an open left
        // drawer would make the right toggle refuse.
        drawer->toggleDrawerSide(c.side, false);
    }
}

TEST_F(DrawerFrame, ARightPullOpensTheLeftDrawerAndEachStepReachesTheHome)
{
    int gestureEnds = 0;
    const ui::GestureRecognizer* ended = nullptr;
    // The block writes to locals of this test by reference. It counts the ends of gestures and
    // keeps the address of the last recognizer.
    drawer->setGestureCompletionBlock([&](ui::DrawerController&, ui::GestureRecognizer& recognizer) {
        ++gestureEnds;
        ended = &recognizer;
    });
    touch.panBegin({ 50, 300 });
    touch.panMove({ 80, 300 });
    touch.panMove({ 150, 300 });
    // The distance is counted from the touch down and includes the stretch needed to recognise the
    // pan: 150 - 50 = 100.
    EXPECT_EQ(centerX(), 100);
    // The side is reported as open while the finger is still down, long before the drawer has
    // reached its full width.
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    // The finger is now 450 pt from its start, twice the drawer's width.
    touch.panMove({ 500, 300 });
    EXPECT_EQ(centerX(), 225); // never beyond the drawer's width
    touch.panEnd();
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(centerX(), 225);
    EXPECT_EQ(drawer->centerContainerView()->frame().minY(), 0);
    EXPECT_EQ(gestureEnds, 1);
    EXPECT_EQ(ended, drawer->pan().get());

    // Every step that moved the centre right reached the home with NO; the frame held still
    // before the finger lifted is a step too.
    ASSERT_EQ(home->panSteps.size(), 4u);
    for (const auto& step : home->panSteps) {
        EXPECT_EQ(step.recognizer, drawer->pan().get());
        EXPECT_FALSE(step.direction);
    }
    // Each step and the release posted before it moved the centre.
    EXPECT_EQ(endSearchEdits, (std::vector<double> { 0, 30, 100, 225, 225 }));
}

TEST_F(DrawerFrame, ALeftPullMovesNothing)
{
    // The right drawer does not answer to a pull, so with nothing open a leftward pan has no
    // drawer to bring in.
    touch.pan({ 250, 300 }, { 30, 300 });
    process.advance(1);
    EXPECT_EQ(centerX(), 0);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_TRUE(home->panSteps.empty());
    EXPECT_EQ(journal->take(), Lines {}); // no drawer appeared

    // From the open left drawer the pull moves the centre back, but never past its place.
    drawer->toggleDrawerSide(DrawerSide::Left, false);
    touch.panBegin({ 300, 300 });
    touch.panMove({ 280, 300 });
    touch.panMove({ 200, 300 });
    // The centre started at 225 and the finger went 100 pt left, from 300 to 200.
    EXPECT_EQ(centerX(), 125);
    // 280 pt left of the start would put the centre at 225 - 280 = -55. Such a step is not cut to
    // 0 but leaves the centre where the step before had put it.
    touch.panMove({ 20, 300 });
    EXPECT_EQ(centerX(), 125); // the step past the centre's place is dropped
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    touch.panEnd({ -400, 0 });
    // The release found the centre at 125; the rest of the way to 0 is an animation that needs
    // time.
    process.advance(1);
    EXPECT_EQ(centerX(), 0);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    // Stronger than "not shown": neither pull even caused the right drawer's view to be made.
    EXPECT_FALSE(right->isViewLoaded());
}

TEST_F(DrawerFrame, TheKeyboardInTheCentreClosesOnTheFirstPanStep)
{
    auto field = std::make_shared<ui::TextField>(Rect(20, 100, 280, 30));
    // The field has to be in the window's view tree before it can take the focus on the next line.
    home->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::isVisible());

    touch.panBegin({ 50, 300 });
    touch.panMove({ 80, 300 }); // past the pan's 10 pt: the first step
    // Checked while the finger is still down, so the keyboard closes at the first step and not at
    // the release.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    touch.panEnd();
}

TEST_F(DrawerFrame, APanOfTheHomePagerMovesTheLeftDrawerToo)
{
    // The pager hands its own pan to the drawer; the drawer's own opening gestures are off.
    drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureNone);
    auto pager = std::make_shared<ui::PanGestureRecognizer>();
    // The target is attached to a pan recognizer only, which makes the downcast valid.
    pager->addTarget(this, [this](ui::GestureRecognizer& recognizer) {
        drawer->panGestureCallback(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    home->view()->addGestureRecognizer(pager);
    const ui::GestureRecognizer* ended = nullptr;
    drawer->setGestureCompletionBlock([&](ui::DrawerController&, ui::GestureRecognizer& recognizer) { ended = &recognizer; });

    touch.pan({ 50, 300 }, { 250, 300 });
    // The pull itself brings the centre to 200 at most, from 50 to 250. The rest of the way to 225
    // is the animation after the release.
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(centerX(), 225);
    ASSERT_FALSE(home->panSteps.empty());
    // The drawer passes on the recognizer that called it, not its own, both to the home screen and
    // to the gesture completion.
    EXPECT_EQ(home->panSteps.front().recognizer, pager.get());
    EXPECT_EQ(ended, pager.get());
}
