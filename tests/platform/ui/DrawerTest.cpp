/*
 * Drives a drawer container inside a simulated window and checks what it does, both through direct
 * calls and through synthetic touches. A fixture builds the window, the controllers and a shared
 * journal, and empties the journal so that a test starts from a quiet state. Tests then open,
 * close, toggle or pan, move the clock forward with process.advance, and compare the centre's x
 * position, the reported open side, the completion results and the journal lines. Animated moves
 * set the final frame at once but change the open side and run their completion later, so the
 * order of checks and clock steps matters.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/RecordingController.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ui;
using Lines = std::vector<std::string>;

namespace {

// The app's frame: a centre with a 225 pt drawer on the left and a 237 pt one on the right, as
// the window's root. The centre holds a button at (100, 200).
struct DrawerFixture : ::testing::Test {
    testsupport::TestProcess process;
    // Declared before the controllers because make() hands the journal to them while the members
    // below are being initialised, in declaration order.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<RecordingController> center = make("C");
    std::shared_ptr<RecordingController> left = make("L");
    std::shared_ptr<RecordingController> right = make("R");
    std::shared_ptr<DrawerController> drawer = std::make_shared<DrawerController>(center, left, right);
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect(100, 200, 80, 40));
    testsupport::TouchDriver touch { window };
    int buttonTaps = 0;

    DrawerFixture()
    {
        // The two widths differ, so a mix-up of the sides shows as 225 against 237.
        drawer->setMaximumLeftDrawerWidth(225);
        drawer->setMaximumRightDrawerWidth(237);
        drawer->setShouldStretchDrawer(false);
        center->view()->addSubview(button);
        button->addTarget(this, ControlEvent::TouchUpInside, [this] { ++buttonTaps; });
        window->makeKeyAndVisible();
        window->setRootViewController(drawer);
        // Installing the root makes the centre appear and leaves entries behind; taking them here
        // lets a test compare only what it caused itself.
        journal->take();
    }

    std::shared_ptr<RecordingController> make(std::string name) { return std::make_shared<RecordingController>(std::move(name), journal); }
    // Positive while the left drawer shows, negative while the right one does, 0 when closed.
    double centerX() { return drawer->centerContainerView()->frame().minX(); }
    // Remembers what a completion was told.
    static DrawerController::Completion into(std::optional<bool>& result)
    {
        // The result is captured by reference, so the optional must outlive the move. It stays
        // empty until the completion runs, which keeps "not called yet" apart from "called with
        // false".
        return [&result](bool finished) { result = finished; };
    }
};

}

TEST_F(DrawerFixture, OpensAndClosesWithItsCompletionOnTheClock)
{
    EXPECT_EQ(center->appearanceState(), AppearanceState::Appeared);
    EXPECT_EQ(center->drawerController(), drawer);
    std::optional<bool> opened, closed;
    drawer->openDrawerSide(DrawerSide::Left, true, into(opened));
    // The star marks an animated transition; the unanimated opening at the end of this test logs
    // the same kind of entries without it.
    EXPECT_EQ(journal->take(), (Lines { "L willAppear*" }));
    EXPECT_EQ(centerX(), 225); // the end position at once
    EXPECT_EQ(left->view()->frame(), Rect(0, 0, 225, 568));
    EXPECT_EQ(drawer->openSide(), DrawerSide::None); // until the move ends

    // About 0.268 s. The clock is stopped 1 ms short of it and then moved over it, which pins the
    // end of the move from both sides.
    double duration = 225.0 / 840; // distance at 840 pt/s
    process.advance(duration - 0.001);
    // This tests whether the optional holds a value, not the bool inside, so a completion told
    // false would fail here too.
    EXPECT_FALSE(opened);
    process.advance(0.001);
    EXPECT_EQ(opened, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(journal->take(), (Lines { "L didAppear*" }));

    drawer->closeDrawerAnimated(true, into(closed));
    EXPECT_EQ(journal->take(), (Lines { "L willDisappear*" }));
    EXPECT_EQ(centerX(), 0);
    process.advance(duration);
    EXPECT_EQ(closed, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_EQ(journal->take(), (Lines { "L didDisappear*" }));

    // Without animation the completion runs inside the call.
    opened.reset();
    // The right drawer pushes the centre left, to -237, and lies against the right edge of the 320
    // pt window, from x 83.
    drawer->openDrawerSide(DrawerSide::Right, false, into(opened));
    EXPECT_EQ(opened, true);
    EXPECT_EQ(centerX(), -237);
    EXPECT_EQ(right->view()->frame(), Rect(320 - 237, 0, 237, 568));
    EXPECT_EQ(drawer->openSide(), DrawerSide::Right);
    EXPECT_EQ(journal->take(), (Lines { "R willAppear", "R didAppear" }));
}

TEST_F(DrawerFixture, MoveDurationFollowsTheDistanceWithAFloor)
{
    // 420 pt at 840 pt/s is 0.5 s, and the sign of the distance does not count. 10 pt would take
    // about 0.012 s, so the floor applies instead.
    EXPECT_DOUBLE_EQ(drawer->animationDurationForAnimationDistance(420), 0.5);
    EXPECT_DOUBLE_EQ(drawer->animationDurationForAnimationDistance(-420), 0.5);
    EXPECT_DOUBLE_EQ(drawer->animationDurationForAnimationDistance(10), DrawerController::minimumAnimationDuration);
    drawer->setAnimationVelocity(100);
    EXPECT_DOUBLE_EQ(drawer->animationDurationForAnimationDistance(50), 0.5);

    // Opening the side that is already open still ends after the shortest move.
    drawer->openDrawerSide(DrawerSide::Left, false);
    std::optional<bool> again;
    // The centre has no distance left to travel, so only the floor gives this move a length, and
    // the completion still waits for it.
    drawer->openDrawerSide(DrawerSide::Left, true, into(again));
    process.advance(DrawerController::minimumAnimationDuration);
    EXPECT_EQ(again, true);
}

TEST_F(DrawerFixture, ToggleOpensClosesOrRefusesWhileTheOtherSideIsOpen)
{
    std::optional<bool> result;
    drawer->toggleDrawerSide(DrawerSide::Left, false, into(result));
    EXPECT_EQ(result, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);

    result.reset();
    // The refusal is told inside the call even though animation was asked for: the clock does not
    // move before the check.
    drawer->toggleDrawerSide(DrawerSide::Right, true, into(result));
    EXPECT_EQ(result, false);
    EXPECT_EQ(centerX(), 225);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);

    drawer->toggleDrawerSide(DrawerSide::Left, false, into(result));
    EXPECT_EQ(result, true);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);

    // A side without a drawer does not open; an interrupted move reports that it did not finish.
    auto bare = std::make_shared<DrawerController>(make("B"), nullptr, nullptr);
    result.reset();
    // With no left controller the completion gets false at once, again without a clock step.
    bare->openDrawerSide(DrawerSide::Left, true, into(result));
    EXPECT_EQ(result, false);
    std::optional<bool> interrupted;
    drawer->openDrawerSide(DrawerSide::Right, true, into(interrupted));
    // The clock has not moved since the opening began, so this call cuts it off. The opening's
    // completion gets false, yet its side counts as open until the close itself ends.
    drawer->closeDrawerAnimated(true, into(result));
    EXPECT_EQ(interrupted, false);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Right); // the open move ended where it was going
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
}

TEST_F(DrawerFixture, PanOpensOnlyWhereTheOpenMaskAllows)
{
    std::vector<std::pair<DrawerSide, double>> states;
    drawer->setDrawerVisualStateBlock([&](DrawerController&, DrawerSide side, double percent) { states.emplace_back(side, percent); });
    int gestureEnds = 0;
    drawer->setGestureCompletionBlock([&](DrawerController&, GestureRecognizer&) { ++gestureEnds; });

    touch.pan({ 100, 300 }, { 250, 300 }); // no mask: the centre stays
    process.advance(1);
    EXPECT_EQ(centerX(), 0);
    EXPECT_TRUE(states.empty());

    drawer->setOpenDrawerGestureModeMask(OpenDrawerGestureBezelPanningCenterView);
    touch.pan({ 100, 300 }, { 250, 300 }); // not from the edge
    process.advance(1);
    EXPECT_EQ(centerX(), 0);

    drawer->setOpenDrawerGestureModeMask(OpenDrawerGesturePanningCenterView);
    // The pan is sent in steps so that the state can be checked while the finger is still down.
    touch.panBegin({ 50, 300 });
    touch.panMove({ 80, 300 });
    touch.panMove({ 130, 300 });
    // 130 - 50 = 80: the centre moves by the whole distance from the touch-down point, with the
    // recognition threshold not taken off.
    EXPECT_EQ(centerX(), 80); // follows the finger
    // Unlike an animated opening, a drag reports its side as open, and the drawer as fully
    // appeared, before the finger lifts.
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(journal->take(), (Lines { "L willAppear", "L didAppear" }));
    touch.panMove({ 500, 300 });
    EXPECT_EQ(centerX(), 225); // never beyond the drawer's width without stretching
    // The finger is now 150 pt from its start, past the 112.5 pt that is half of 225.
    touch.panMove({ 200, 300 });
    touch.panEnd();
    EXPECT_EQ(centerX(), 225); // let go beyond half the width: it snaps open
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    // Just one end is counted, so the two refused pans above did not reach the completion block.
    EXPECT_EQ(gestureEnds, 1);
    // An assertion that stops the test, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front().first, DrawerSide::Left);
    EXPECT_DOUBLE_EQ(states.front().second, 30.0 / 225); // the first step past the 10 pt threshold
    EXPECT_EQ(states.back(), std::make_pair(DrawerSide::Left, 1.0));

    // A leftward pan on a closed centre with only a left drawer does not move it.
    drawer->closeDrawerAnimated(false);
    // This container is never put in a window; the position rule is called directly. It keeps its
    // default width of 280 and its stretching, so 400 gives 280 plus a quarter of the 120 beyond,
    // 310.
    auto leftOnly = std::make_shared<DrawerController>(make("B"), make("M"), nullptr);
    EXPECT_DOUBLE_EQ(leftOnly->roundedOriginXForDrawerConstraints(-80), 0);
    EXPECT_DOUBLE_EQ(leftOnly->roundedOriginXForDrawerConstraints(80.4), 80);
    EXPECT_DOUBLE_EQ(leftOnly->roundedOriginXForDrawerConstraints(400), 280 + 120 * 0.25); // stretching
}

TEST_F(DrawerFixture, AnOpenDrawerKeepsTouchesFromTheCentreAndClosesAsTheCloseMaskAllows)
{
    touch.tap({ 120, 220 });
    EXPECT_EQ(buttonTaps, 1);

    drawer->openDrawerSide(DrawerSide::Left, false);
    // The button now sits at x 325 in the window: move it into sight under the open centre.
    button->setFrame({ 20, 200, 60, 40 });
    // With the centre at 225 the button spans x 245 to 305, so this tap lands on it and would
    // count if touches got through.
    touch.tap({ 255, 220 });
    process.advance(1);
    EXPECT_EQ(buttonTaps, 1); // the centre takes no touches
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left); // and no close gesture is allowed

    drawer->setCloseDrawerGestureModeMask(CloseDrawerGestureTapCenterView);
    touch.tap({ 100, 300 }); // on the drawer, not the centre
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    touch.tap({ 255, 220 });
    process.advance(1);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);

    // Panning the drawer view closes it when that gesture is allowed.
    drawer->openDrawerSide(DrawerSide::Left, false);
    drawer->setCloseDrawerGestureModeMask(CloseDrawerGesturePanningDrawerView);
    // The finger travels 180 pt left, which would leave the centre at 45, under half the width, so
    // it snaps closed.
    touch.pan({ 200, 300 }, { 20, 300 });
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_EQ(centerX(), 0);
}

TEST_F(DrawerFixture, EachMaskBitAllowsItsOwnGestureOnANavigationCentre)
{
    // A centre with a navigation bar, from y 20 to 64.
    auto stack = std::make_shared<NavigationController>(make("N"));
    auto framed = std::make_shared<DrawerController>(stack, make("M"), nullptr);
    framed->setMaximumLeftDrawerWidth(225);
    framed->setShouldStretchDrawer(false);
    bool customAnswer = false;
    // The block reads customAnswer by reference, so a table row sets the answer just before its
    // gesture.
    framed->setGestureShouldRecognizeTouchBlock([&](DrawerController&, GestureRecognizer&, const Touch&) { return customAnswer; });
    window->setRootViewController(framed);
    auto x = [&] { return framed->centerContainerView()->frame().minX(); };

    // Both tables share this type. The last field says whether the gesture takes effect: in the
    // opening table the drawer ends open, in the closing table it ends closed.
    struct Case {
        const char* name;
        unsigned mask;
        Point start;
        bool custom;
        bool opens;
    };
    // The last row has the block say yes while the custom bit is cleared, showing that its answer
    // counts for nothing without that bit.
    const Case opening[] = {
        { "bar pan on the bar", OpenDrawerGesturePanningNavigationBar, { 100, 40 }, false, true },
        { "bar pan below the bar", OpenDrawerGesturePanningNavigationBar, { 100, 300 }, false, false },
        { "bezel pan from the edge", OpenDrawerGestureBezelPanningCenterView, { 5, 300 }, false, true },
        { "centre pan anywhere", OpenDrawerGesturePanningCenterView, { 60, 300 }, false, true },
        { "custom pan the block allows", OpenDrawerGestureCustom, { 60, 300 }, true, true },
        { "custom pan the block refuses", OpenDrawerGestureCustom, { 60, 300 }, false, false },
        { "every gesture but the ones asked", OpenDrawerGestureAll & ~OpenDrawerGestureCustom & ~OpenDrawerGesturePanningCenterView,
            { 60, 300 }, true, false },
    };
    for (const Case& c : opening) {
        SCOPED_TRACE(c.name);
        framed->setOpenDrawerGestureModeMask(c.mask);
        customAnswer = c.custom;
        // 150 pt to the right is more than half of 225, so a pan that is let in snaps open, and a
        // row that stays closed was refused.
        touch.pan(c.start, { c.start.x + 150, c.start.y });
        process.advance(1);
        EXPECT_EQ(framed->openSide(), c.opens ? DrawerSide::Left : DrawerSide::None);
        EXPECT_EQ(x(), c.opens ? 225 : 0);
        // Resets without animation, whatever the row did, so the next row starts from a closed
        // drawer with no move still running.
        framed->closeDrawerAnimated(false);
    }

    // Closing: the open centre lies from x 225; its bar still takes touches.
    const Case closing[] = {
        { "tap on the bar", CloseDrawerGestureTapNavigationBar, { 260, 40 }, false, true },
        { "tap on the bar, only centre taps allowed", CloseDrawerGestureTapCenterView & ~CloseDrawerGestureTapNavigationBar, { 260, 40 },
            false, true },
        { "tap below the bar, only bar taps allowed", CloseDrawerGestureTapNavigationBar, { 260, 300 }, false, false },
        { "custom tap the block allows", CloseDrawerGestureCustom, { 260, 300 }, true, true },
        { "custom tap the block refuses", CloseDrawerGestureCustom, { 260, 300 }, false, false },
    };
    // The second row shows that a tap on the bar also counts as a centre tap, while the third
    // shows that a tap below it is not a bar tap.
    for (const Case& c : closing) {
        SCOPED_TRACE(c.name);
        framed->openDrawerSide(DrawerSide::Left, false);
        framed->setCloseDrawerGestureModeMask(c.mask);
        customAnswer = c.custom;
        touch.tap(c.start);
        process.advance(1);
        EXPECT_EQ(framed->openSide(), c.opens ? DrawerSide::None : DrawerSide::Left);
        framed->closeDrawerAnimated(false);
    }
    // A bezel pan from the open centre's edge closes it.
    framed->openDrawerSide(DrawerSide::Left, false);
    framed->setCloseDrawerGestureModeMask(CloseDrawerGestureBezelPanningCenterView);
    // Starts 10 pt inside the centre's edge at 225 and travels 195 pt left, which would leave the
    // centre at 30, well under half the width.
    touch.pan({ 235, 300 }, { 40, 300 });
    process.advance(1);
    EXPECT_EQ(framed->openSide(), DrawerSide::None);
}

namespace {

// A container whose pan handling serves another view's pan recogniser too.
class SharedPanDrawer : public DrawerController {
public:
    using DrawerController::DrawerController;
    using DrawerController::panGestureCallback;
};

}

TEST_F(DrawerFixture, PanHandlingServesAnotherRecogniserAndEndsWithIt)
{
    auto home = make("H");
    auto framed = std::make_shared<SharedPanDrawer>(home, make("M"), nullptr);
    framed->setMaximumLeftDrawerWidth(225);
    framed->setShouldStretchDrawer(false);
    window->setRootViewController(framed); // no opening gesture of its own
    auto pager = std::make_shared<PanGestureRecognizer>();
    // The cast holds because this target is added to a pan recogniser alone. The call compiles
    // because SharedPanDrawer makes the callback public.
    pager->addTarget(this, [&](GestureRecognizer& recognizer) { framed->panGestureCallback(static_cast<PanGestureRecognizer&>(recognizer)); });
    home->view()->addGestureRecognizer(pager);
    const GestureRecognizer* ended = nullptr;
    framed->setGestureCompletionBlock([&](DrawerController&, GestureRecognizer& recognizer) { ended = &recognizer; });

    // The finger travels 250 pt, but the centre stops at 225 because stretching is off.
    touch.pan({ 50, 300 }, { 300, 300 });
    process.advance(1);
    EXPECT_EQ(framed->openSide(), DrawerSide::Left);
    EXPECT_EQ(framed->centerContainerView()->frame().minX(), 225);
    // The completion block is given the recogniser that drove the pan, here the pager and not one
    // of the container's own. Only its address is compared.
    EXPECT_EQ(ended, pager.get());
}
