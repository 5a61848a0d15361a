/*
 * Tests a navigation stack: which screens it holds, the order of their appearance calls, and when
 * the views of a transition leave. The screens write their calls to one shared journal, and take()
 * hands over the lines and empties it, so each expectation covers only what came since the last
 * take. Animated changes finish when process.advance moves the clock, which lets a test look at a
 * transition before and after its end. The later tests cover changes made from inside appearance
 * calls, the navigation bar, the back gesture, the sliding push and the tab bar around a stack.
 */
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/RecordingController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ui;
using Lines = std::vector<std::string>;
using Controllers = std::vector<std::shared_ptr<ViewController>>;

namespace {

// A navigation controller that counts the calls of its own stack operations, as the app's
// drag-back controller overrides them.
class CountingNavigationController : public NavigationController {
public:
    using NavigationController::NavigationController;
    // The counters show whether a gesture or a PushTransition goes through the virtual functions,
    // where a subclass can step in, or around them.
    int pushes = 0;
    int pops = 0;
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated) override
    {
        // Counted before the base class decides, so a push that it refuses counts too.
        ++pushes;
        NavigationController::pushViewController(std::move(controller), animated);
    }
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated) override
    {
        ++pops;
        return NavigationController::popViewControllerAnimated(animated);
    }
};

// A window whose root is a navigation stack with the screen "A" at its bottom.
struct NavigationFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the process is there before the
    // recorder is installed on it, and it outlives the window and the screens.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    // make() reads journal, so journal has to be declared above this member, and navigation below
    // it because it is built from a.
    std::shared_ptr<RecordingController> a = make("A");
    std::shared_ptr<CountingNavigationController> navigation = std::make_shared<CountingNavigationController>(a);

    NavigationFixture()
    {
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        // Putting the stack on screen already logs calls of "A"; taking them here starts each test
        // with an empty journal.
        journal->take();
    }

    std::shared_ptr<RecordingController> make(std::string name) { return std::make_shared<RecordingController>(std::move(name), journal); }
};

}

TEST_F(NavigationFixture, PushAndPopCallAppearanceInOrderAndAnimatedOnesEndOnTheClock)
{
    auto b = make("B");
    // The stack and the parent change inside the call; only the views and the "did" calls wait for
    // the clock.
    navigation->pushViewController(b, true);
    EXPECT_EQ(navigation->viewControllers(), (Controllers { a, b }));
    EXPECT_EQ(b->navigationController(), navigation);
    // The star marks a call made with animated set to true; the unanimated changes further down
    // log the same names without it.
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear*", "B willAppear*" }));
    EXPECT_EQ(b->view()->frame(), navigation->view()->bounds()); // end values at once
    EXPECT_NE(a->view()->superview(), nullptr); // the old screen stays while it slides out
    const auto* slide = animations->lastChange(b->view().get(), "frame");
    ASSERT_NE(slide, nullptr);
    EXPECT_DOUBLE_EQ(slide->duration, NavigationController::transitionDuration);

    // Stopping 0.01 s short shows that the "did" calls wait for the full duration; the next step
    // of 0.01 s brings them.
    process.advance(NavigationController::transitionDuration - 0.01);
    EXPECT_TRUE(journal->lines.empty());
    process.advance(0.01);
    EXPECT_EQ(journal->take(), (Lines { "A didDisappear*", "B didAppear*" }));
    EXPECT_EQ(a->view()->superview(), nullptr);

    EXPECT_EQ(navigation->popViewControllerAnimated(true), b);
    EXPECT_EQ(navigation->viewControllers(), (Controllers { a }));
    EXPECT_EQ(journal->take(), (Lines { "B willDisappear*", "A willAppear*" }));
    EXPECT_EQ(a->view()->frame(), navigation->view()->bounds());
    process.advance(NavigationController::transitionDuration);
    EXPECT_EQ(journal->take(), (Lines { "B didDisappear*", "A didAppear*" }));
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(b->parentViewController(), nullptr);

    // Without animation everything happens inside the call.
    navigation->pushViewController(b, false);
    // The order is that of an animated change, without the wait: both "will" calls, the leaving
    // screen first, then both "did" calls.
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(journal->take(), (Lines { "B willDisappear", "A willAppear", "B didDisappear", "A didAppear" }));
    // With one screen left a pop returns null and logs nothing, even when it is asked to animate.
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr); // the root stays
    EXPECT_TRUE(journal->lines.empty());
}

TEST_F(NavigationFixture, PopToAndSetStackChangeOnlyTheScreensOnTop)
{
    auto b = make("B"), c = make("C"), d = make("D");
    for (auto& screen : { b, c, d })
        navigation->pushViewController(screen, false);
    navigation->pushViewController(c, false); // already on the stack
    // A null push is ignored like the repeated C above it, so the stack still has four screens.
    navigation->pushViewController(nullptr, false);
    EXPECT_EQ(navigation->viewControllers(), (Controllers { a, b, c, d }));
    journal->take();

    // The removed screens are returned from the bottom up, C before D.
    EXPECT_EQ(navigation->popToViewController(b, false), (Controllers { c, d }));
    EXPECT_EQ(journal->take(), (Lines { "D willDisappear", "B willAppear", "D didDisappear", "B didAppear" })); // C never showed
    EXPECT_EQ(c->parentViewController(), nullptr);
    EXPECT_TRUE(navigation->popToViewController(b, false).empty()); // already on top
    EXPECT_TRUE(navigation->popToViewController(c, false).empty()); // not on the stack
    // C and D are gone by now, so B is the only screen above the root.
    EXPECT_EQ(navigation->popToRootViewControllerAnimated(false), (Controllers { b }));
    EXPECT_TRUE(navigation->popToRootViewControllerAnimated(false).empty());
    journal->take();

    // A new top comes in as a push; an old one going back as a pop. Junk entries are dropped.
    auto elsewhere = make("X");
    // This makes another stack the parent of "X". It is kept in a variable so that X still belongs
    // to a living stack when the list below names it.
    auto otherStack = std::make_shared<NavigationController>(elsewhere);
    // The null, the second A and X, which sits in another stack, are dropped, leaving A, C and D.
    // The top goes from A to D, which was not on the stack before, so D slides in; C lies beneath
    // it and gets no appearance calls.
    navigation->setViewControllers({ a, nullptr, c, a, elsewhere, d }, true);
    EXPECT_EQ(navigation->viewControllers(), (Controllers { a, c, d }));
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear*", "D willAppear*" }));
    EXPECT_EQ(animations->lastChange(d->view().get(), "frame")->duration, NavigationController::transitionDuration);
    process.advance(NavigationController::transitionDuration);
    journal->take();
    // C was already below D, so this runs as a pop. A leaves the stack as well, but it was covered
    // and logs nothing.
    navigation->setViewControllers({ c }, false);
    EXPECT_EQ(journal->take(), (Lines { "D willDisappear", "C willAppear", "D didDisappear", "C didAppear" }));
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), c);
    EXPECT_EQ(navigation->childViewControllers(), (Controllers { c }));
}

TEST_F(NavigationFixture, ANewChangeFinishesTheRunningTransitionFirst)
{
    auto b = make("B"), c = make("C");
    navigation->pushViewController(b, true);
    journal->take();
    // The clock has not moved since the first push. The first two lines below are the end of that
    // transition, brought forward; the last two begin the new one. Without that order B would be
    // told to disappear before it had appeared.
    navigation->pushViewController(c, true);
    EXPECT_EQ(journal->take(), (Lines { "A didDisappear*", "B didAppear*", "B willDisappear*", "C willAppear*" }));
    EXPECT_EQ(a->view()->superview(), nullptr);
    process.advance(NavigationController::transitionDuration);
    // Only the second transition is left to end; the first must not report its end again.
    EXPECT_EQ(journal->take(), (Lines { "B didDisappear*", "C didAppear*" }));
}

TEST_F(NavigationFixture, AStackOffScreenChangesWithoutAppearanceCalls)
{
    auto b = make("B"), c = make("C");
    // No window holds this stack, so even an animated push or pop changes only the list of
    // screens.
    auto offscreen = std::make_shared<NavigationController>(b);
    offscreen->pushViewController(c, true);
    EXPECT_FALSE(c->isViewLoaded()); // nothing is loaded before it is needed
    EXPECT_EQ(offscreen->popViewControllerAnimated(true), c);
    // Gives a transition time to log something, had one been started by mistake.
    process.advance(1);
    EXPECT_TRUE(journal->lines.empty());

    // The new root takes the place of the fixture's stack: A, which was showing there, goes, and B
    // is loaded and laid out to the window's size only now.
    window->setRootViewController(offscreen);
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(b->view()->frame(), window->bounds());
}

// A screen whose appearance calls change the stack they are called from, as an article that
// closes itself when it comes back from its picture group.
class StackChangingController : public RecordingController {
public:
    using RecordingController::RecordingController;
    // Each hook runs once: std::exchange empties the member before the call, so a change that
    // makes the same screen appear again does not run the hook a second time. The function itself
    // lives in a local variable until it returns.
    std::function<void()> onWillAppear;
    std::function<void()> onWillDisappear;
    void viewWillAppear(bool animated) override
    {
        // The base class logs first, so this screen's line stands in the journal before those of
        // the change made by the hook.
        RecordingController::viewWillAppear(animated);
        if (auto act = std::exchange(onWillAppear, nullptr))
            act();
    }
    void viewWillDisappear(bool animated) override
    {
        RecordingController::viewWillDisappear(animated);
        if (auto act = std::exchange(onWillDisappear, nullptr))
            act();
    }
};

TEST_F(NavigationFixture, AnAppearanceCallThatChangesTheStackAgainLeavesASoundStack)
{
    // Each change is made while the screens it works on have no other owner than the stack, so
    // that a reference into the stack that outlived the inner change would read a freed screen.
    struct Case {
        const char* name;
        bool animated;
        // Sets the hooks on the screens B and C (A, B, C on the stack) and starts the outer change.
        std::function<void(NavigationController&, StackChangingController& b, StackChangingController& c)> act;
        std::vector<const char*> stack; // the names left on the stack
    };
    const std::vector<Case> cases {
        { "B pops itself as it comes back", true,
            [](NavigationController& n, StackChangingController& b, StackChangingController&) {
                // The outer pop removes C and tells B that it will appear; the hook then removes B
                // while that outer pop is still running. What is left is A, and the outer pop must
                // not go on to show B.
                b.onWillAppear = [&n] { n.popViewControllerAnimated(false); };
                n.popViewControllerAnimated(true);
            },
            { "A" } },
        { "B pops itself as it comes back, not animated", false,
            [](NavigationController& n, StackChangingController& b, StackChangingController&) {
                b.onWillAppear = [&n] { n.popViewControllerAnimated(false); };
                n.popViewControllerAnimated(false);
            },
            { "A" } },
        { "B pops itself animated as it comes back", true,
            [](NavigationController& n, StackChangingController& b, StackChangingController&) {
                // Here the inner pop is animated too, so it starts a transition of its own inside
                // the outer one, and the end has to be the same.
                b.onWillAppear = [&n] { n.popViewControllerAnimated(true); };
                n.popViewControllerAnimated(true);
            },
            { "A" } },
        { "C pops to the root as it goes", true,
            [](NavigationController& n, StackChangingController&, StackChangingController& c) {
                // The inner pop removes everything above A while the outer pop of C has only
                // begun. The outer one must not take a further screen for it.
                c.onWillDisappear = [&n] { n.popToRootViewControllerAnimated(false); };
                n.popViewControllerAnimated(true);
            },
            { "A" } },
        { "B replaces the stack as it comes back", true,
            [](NavigationController& n, StackChangingController& b, StackChangingController&) {
                // The list with A in it is built before setViewControllers runs, so A has an owner
                // there while the stack is being replaced.
                b.onWillAppear = [&n] { n.setViewControllers({ n.viewControllers().front() }, false); };
                // Index 1 is B, so C goes and B is coming back when its hook runs.
                n.popToViewController(n.viewControllers()[1], true);
            },
            { "A" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Brings the stack back to A alone, whatever the case before left on it.
        navigation->popToRootViewControllerAnimated(false);
        {
            // The block ends these two owners before the outer change starts.
            auto b = std::make_shared<StackChangingController>("B", journal);
            auto c = std::make_shared<StackChangingController>("C", journal);
            navigation->pushViewController(b, false);
            navigation->pushViewController(c, false);
        }
        // Plain references on purpose: a shared pointer held here would be one more owner and
        // would hide a screen freed too early. Either screen may be gone once act returns, so
        // neither reference is used after it.
        auto& b = static_cast<StackChangingController&>(*navigation->viewControllers()[1]);
        auto& c = static_cast<StackChangingController&>(*navigation->viewControllers()[2]);
        test.act(*navigation, b, c);
        // Lets transitions still under way end, so that the checks below see the state at rest.
        process.advance(1);

        std::vector<std::string> names;
        for (const auto& screen : navigation->viewControllers())
            names.push_back(static_cast<RecordingController&>(*screen).name());
        EXPECT_EQ(names, std::vector<std::string>(test.stack.begin(), test.stack.end()));
        // The top's view alone shows, in place, and the top is on screen.
        auto top = navigation->topViewController();
        ASSERT_TRUE(top->isViewLoaded());
        EXPECT_TRUE(top->view()->isDescendantOf(navigation->view().get())) << "the top's view went";
        EXPECT_EQ(top->view()->frame(), navigation->view()->bounds());
        EXPECT_EQ(top->appearanceState(), AppearanceState::Appeared);
        journal->take();
    }
}

TEST_F(NavigationFixture, NavigationBarShowsTheStackItemsAndTakesTheAppearanceDefaults)
{
    auto b = make("B");
    a->setTitle("首页");
    navigation->pushViewController(b, false);
    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->topItem(), b->navigationItem());
    EXPECT_EQ(bar->backItem(), a->navigationItem());
    EXPECT_EQ(bar->backItem()->title(), "首页");
    EXPECT_EQ(bar->superview(), navigation->view());
    EXPECT_EQ(bar->frame(), Rect(0, 20, 320, NavigationBar::height));
    navigation->setNavigationBarHidden(true, false);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(bar->isHidden());

    // Defaults reach the bars made afterwards.
    NavigationBar::TitleTextAttributes title { Font::systemFont(21), Color::fromRGB255(212, 44, 44), Color::clearColor(), Size { 0, 1 } };
    NavigationBar::appearance().barTintColor = Color::fromRGB255(250, 248, 251);
    NavigationBar::appearance().titleTextAttributes = title;
    auto later = std::make_shared<NavigationController>(make("C"));
    EXPECT_EQ(later->navigationBar()->barTintColor(), Color::fromRGB255(250, 248, 251));
    EXPECT_EQ(later->navigationBar()->titleTextAttributes(), title);
    // This bar was made before the defaults were set, and it still has no tint.
    EXPECT_EQ(bar->barTintColor(), std::nullopt);
    bar->setTranslucent(false);
    EXPECT_FALSE(bar->isTranslucent());
}

TEST_F(NavigationFixture, BackGesturePopsFromTheLeftEdgeThroughTheOverridablePop)
{
    auto b = make("B");
    navigation->pushViewController(b, false);
    testsupport::TouchDriver touch(window);
    ASSERT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());

    touch.pan({ 100, 300 }, { 300, 300 }); // not from the edge
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), b);
    touch.pan({ 5, 300 }, { 100, 300 }); // not far enough
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), b);

    // A drag of 245 points pops where one of 95 did not. The count of 1 shows that the gesture
    // calls the overridable pop, and that neither earlier drag called it.
    touch.pan({ 5, 300 }, { 250, 300 });
    EXPECT_EQ(navigation->pops, 1);
    EXPECT_EQ(navigation->topViewController(), a);
    // Ends the pop's transition before the same screen is pushed again.
    process.advance(NavigationController::transitionDuration);

    navigation->pushViewController(b, false);
    // The drag that popped just now must leave B on top while the recognizer is disabled.
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
    touch.pan({ 5, 300 }, { 250, 300 });
    EXPECT_EQ(navigation->topViewController(), b);
}

TEST_F(NavigationFixture, PushTransitionSlidesAPictureOfTheOldScreenOutAndTheNewOneInLive)
{
    auto player = std::make_shared<AnimationPlayer>();
    AnimationObserver::install(player);
    const auto& root = navigation->view();
    // One view gets a transform of its own, half height, so that a slide which overwrote
    // transforms or ended at the identity would be noticed.
    root->subviews().front()->setTransform(AffineTransform::makeScale(1, 0.5));
    // The views and their transforms are noted before the push, so the overlay it adds is not
    // among them.
    std::vector<std::pair<std::shared_ptr<View>, AffineTransform>> own;
    for (const auto& view : root->subviews())
        own.emplace_back(view, view->transform());

    auto b = make("B");
    const double start = process.loop().now();
    PushTransition::push(*navigation, b);
    EXPECT_EQ(navigation->pushes, 1); // through the controller's own push
    EXPECT_EQ(navigation->topViewController(), b);
    // None of the lines has a star: the push itself is made without animation and is complete at
    // once, while the slide is drawn separately.
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));

    // The overlay is the last subview and so lies above the others; it holds nothing but the
    // picture of the old screen.
    auto overlay = root->subviews().back();
    ASSERT_EQ(overlay->subviews().size(), 1u);
    auto outgoing = std::dynamic_pointer_cast<ImageView>(overlay->subviews()[0]);
    ASSERT_TRUE(outgoing);
    auto before = std::dynamic_pointer_cast<Snapshot>(outgoing->image());
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->isOf(root.get()));
    EXPECT_EQ(before->size(), root->bounds().size);
    EXPECT_DOUBLE_EQ(before->scale(), 2);
    EXPECT_EQ(root->hitTest({ 160, 300 }), overlay); // the screens take no touches meanwhile

    // The picture leaves one width to the left as the container's own views come in from one
    // width to the right, each from its own transform and back to it.
    const struct {
        double time;
        double picture;
        double views;
    } moments[] = { { 0, 0, 320 }, { PushTransition::duration / 2, -160, 160 }, { PushTransition::duration, -320, 0 } };
    for (const auto& moment : moments) {
        auto frame = player->frameAt(start + moment.time);
        EXPECT_NEAR(outgoing->frame().origin.x, moment.picture, 1e-9) << moment.time;
        for (const auto& [view, transform] : own) {
            auto shifted = transform.concat(AffineTransform::makeTranslation(moment.views, 0));
            EXPECT_NEAR(view->transform().tx, shifted.tx, 1e-9) << moment.time;
            // Only tx may differ from the view's own transform. It has been compared with a
            // tolerance above, so the measured value is put into the expected transform and the
            // other five numbers are compared exactly.
            EXPECT_EQ(view->transform(), (AffineTransform { shifted.a, shifted.b, shifted.c, shifted.d, view->transform().tx, shifted.ty }));
        }
    }
    EXPECT_EQ(outgoing->frame(), Rect(-320, 0, 320, 568));
    for (const auto& [view, transform] : own)
        EXPECT_EQ(view->transform(), transform);

    // The overlay goes when the duration is over; left in place, it would go on taking the touches
    // meant for the screens.
    process.advance(PushTransition::duration);
    EXPECT_EQ(overlay->superview(), nullptr);

    // A push the controller refuses slides nothing.
    size_t views = root->subviews().size();
    // B is already on top, so the push is refused; an unchanged number of subviews shows that no
    // overlay was added.
    PushTransition::push(*navigation, b);
    EXPECT_EQ(root->subviews().size(), views);
}

TEST_F(NavigationFixture, PushTransitionPictureCoversWhatTheScreenShowsOfATallerContainer)
{
    // A container may give its views more height than the screen has (1,024 pt).
    const auto& root = navigation->view();
    // The container is now taller than the window, which stays 568 points high. The picture has to
    // stop at those 568 points instead of covering all 1,024.
    root->setFrame({ 0, 0, 320, 1024 });
    PushTransition::push(*navigation, make("B"));
    auto overlay = root->subviews().back();
    ASSERT_EQ(overlay->subviews().size(), 1u);
    auto picture = std::dynamic_pointer_cast<ImageView>(overlay->subviews().front());
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->size(), Size(320, 568));
    EXPECT_EQ(picture->frame().size, Size(320, 568));
    // Runs the slide to its end, so that none is under way when the fixture is torn down.
    process.advance(PushTransition::duration);
}

TEST_F(NavigationFixture, AScreenThatHidesTheBottomBarMovesTheTabBarOutOfSight)
{
    auto home = make("H");
    auto stack = std::make_shared<NavigationController>(home);
    auto tabs = std::make_shared<TabBarController>(Controllers { stack });
    window->setRootViewController(tabs);
    const auto& bar = tabs->tabBar();
    // The window is 568 points high, so this top edge rests the bar on the bottom of the window.
    EXPECT_EQ(bar->frame().minY(), 568 - TabBar::height);

    auto plain = make("P");
    stack->pushViewController(plain, false);
    EXPECT_EQ(bar->frame().minY(), 568 - TabBar::height);
    auto detail = make("D");
    // The flag belongs to the screen and is set before the push. P, pushed without it, left the
    // bar in place, so it is the flag and not the push that moves the bar.
    detail->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(detail, false);
    // With its top edge at 568 the whole bar lies below the window.
    EXPECT_EQ(bar->frame().minY(), 568);
    // Removes D and P in one step; the root does not hide the bar, so it comes back to its place.
    stack->popToRootViewControllerAnimated(false);
    EXPECT_EQ(bar->frame().minY(), 568 - TabBar::height);
}
