/*
 * Plays scripted touches into a window and checks what gesture recognisers and buttons report
 * back. A touch driver sends the fingers, the test process's clock moves time on, and targets
 * added to each recogniser note the states, points or counts that the assertions then read.
 * Nothing waits in real time: delays such as the double-tap window or a long press pass when a
 * test advances the clock. Several tests run more than one gesture on the same recogniser, so
 * their later counts build on the earlier ones and the order of the steps matters.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui;
using State = GestureRecognizerState;

namespace {

// A window with one 200 × 200 view at (20, 100); window points inside it are view points plus
// (20, 100).
struct GestureFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The process is there before the
    // window and outlives it, and the driver, which is built from the window, has to come after
    // it.
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<View> area = std::make_shared<View>(Rect { 20, 100, 200, 200 });
    testsupport::TouchDriver touch { window };

    GestureFixture()
    {
        window->makeKeyAndVisible();
        window->addSubview(area);
    }

    // Every state the targets of the recogniser see, in order.
    static void record(GestureRecognizer& recognizer, std::vector<State>& states)
    {
        // The vector is captured by reference and its address also serves as the target's owner,
        // so it must outlive every gesture sent to the recogniser.
        recognizer.addTarget(&states, [&states](GestureRecognizer& r) { states.push_back(r.state()); });
    }
};

// A delegate whose answers are plain switches, read afresh at each call, so a test can flip one
// between gestures after the delegate is set. The defaults take every touch, let the gesture begin
// and refuse to share it.
struct Answers : GestureRecognizerDelegate {
    bool receive = true;
    bool begin = true;
    bool together = false;
    bool refuseButtons = false;
    bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override
    {
        // With refuseButtons set, a touch whose view is a Button is turned down, while one on a
        // plain view makes the cast null and is still received.
        return receive && !(refuseButtons && dynamic_cast<Button*>(touch.view().get()));
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) override
    {
        return together;
    }
};

}

// Targets are called in the order they were added, and removing one by its owner leaves the other
// in place. The first tap records two calls, the tap outside the view none, and the last tap only
// "first", which makes three.
TEST_F(GestureFixture, ATapReachesEveryTargetWithItsLocation)
{
    auto tap = std::make_shared<TapGestureRecognizer>();
    area->addGestureRecognizer(tap);
    std::vector<std::string> calls;
    Point location;
    tap->addTarget(&calls, [&](GestureRecognizer& r) {
        calls.push_back("first");
        location = r.locationInView(area.get());
        EXPECT_EQ(r.state(), State::Ended);
    });
    int owner2 = 0;
    tap->addTarget(&owner2, [&](GestureRecognizer&) { calls.push_back("second"); });

    touch.tap({ 70, 130 });
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second" }));
    // The window point (70, 130) less the view's origin (20, 100) gives (50, 30).
    EXPECT_EQ(location, Point(50, 30));
    EXPECT_EQ(tap->state(), State::Possible); // ready for the next tap

    tap->removeTarget(&owner2);
    touch.tap({ 5, 5 }); // outside the view
    process.advance(1);
    touch.tap({ 70, 130 });
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(GestureFixture, ASingleTapWaitsForTheDoubleTapWindowAndADoubleTapCancelsIt)
{
    // Both orders of adding are tried, because the outcome must come from the failure requirement
    // and not from which recogniser sees the touch first.
    for (bool doubleFirst : { false, true }) {
        SCOPED_TRACE(doubleFirst ? "double tap added first" : "single tap added first");
        // This view ends at y = 100, where area begins, so the two don't overlap, and its points
        // equal window points.
        auto view = std::make_shared<View>(Rect { 0, 0, 100, 100 });
        window->addSubview(view);
        auto single = std::make_shared<TapGestureRecognizer>();
        auto twice = std::make_shared<TapGestureRecognizer>();
        twice->setNumberOfTapsRequired(2);
        single->requireGestureRecognizerToFail(twice);
        if (doubleFirst)
            view->addGestureRecognizer(twice);
        view->addGestureRecognizer(single);
        if (!doubleFirst)
            view->addGestureRecognizer(twice);
        std::vector<State> singles, doubles;
        record(*single, singles);
        record(*twice, doubles);

        touch.tap({ 50, 50 });
        // The two advances bracket the end of the wait: nothing has fired after 0.29 s, and the
        // single tap has fired after 0.31 s.
        process.advance(0.29);
        EXPECT_TRUE(singles.empty()) << "still inside the double-tap window";
        process.advance(0.02);
        EXPECT_EQ(singles, (std::vector<State> { State::Ended }));

        touch.tap({ 50, 50 });
        process.advance(0.1);
        // A second tap 2 pt away and 0.1 s later still pairs with the first.
        touch.tap({ 52, 50 });
        EXPECT_EQ(doubles, (std::vector<State> { State::Ended }));
        // This goes well past the wait, so a single tap that was merely late, not cancelled, would
        // show up in the count.
        process.advance(1);
        EXPECT_EQ(singles.size(), 1u) << "the double tap cancels the waiting single tap";

        // Taps further apart than the window are two single taps.
        touch.tap({ 50, 50 });
        // Each wait of 0.35 s outlasts the window, so each tap fires alone: the one single tap
        // from before becomes three, and the double taps stay at one.
        process.advance(0.35);
        touch.tap({ 50, 50 });
        process.advance(0.35);
        EXPECT_EQ(singles.size(), 3u);
        EXPECT_EQ(doubles.size(), 1u);
        // The view goes, with its recognisers, so that the next round's view at the same place
        // starts with only its own.
        view->removeFromSuperview();
        process.advance(1);
    }
}

// By default a recognised tap cancels the touch in the button under it, which then reports
// TouchCancel in place of TouchUpInside. The counters run on through the whole test, so each
// expectation is the previous total plus what the latest tap added.
TEST_F(GestureFixture, ATapRecogniserTakesTouchesFromAButtonUnlessItsDelegateRefusesThem)
{
    auto button = std::make_shared<Button>(Rect { 10, 10, 80, 40 });
    area->addSubview(button);
    int ups = 0;
    int cancels = 0;
    button->addTarget(this, ControlEvent::TouchUpInside, [&] { ++ups; });
    button->addTarget(this, ControlEvent::TouchCancel, [&] { ++cancels; });
    auto tap = std::make_shared<TapGestureRecognizer>();
    int taps = 0;
    tap->addTarget(this, [&](GestureRecognizer&) { ++taps; });
    area->addGestureRecognizer(tap);
    // This window point is (20, 20) in area and (10, 10) in the button, so both the button and the
    // recogniser on its superview are in line for the touch.
    Point onButton { 40, 120 };

    touch.tap(onButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(cancels, 1);

    auto answers = std::make_shared<Answers>();
    answers->refuseButtons = true;
    tap->setDelegate(answers);
    process.advance(1);
    touch.tap(onButton);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(taps, 1);
    touch.tap({ 150, 250 }); // beside the button
    EXPECT_EQ(taps, 2);

    // Without a delegate the recogniser takes touches on buttons again, but as it no longer
    // cancels them, one tap raises both counts: taps to 3 and ups to 2.
    tap->setDelegate({});
    tap->setCancelsTouchesInView(false);
    process.advance(1);
    touch.tap(onButton);
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(ups, 2);

    // A recogniser that takes itself off its view in its action still took the touches.
    auto once = std::make_shared<TapGestureRecognizer>();
    once->addTarget(this, [&](GestureRecognizer& fired) {
        ++taps;
        area->removeGestureRecognizer(fired.shared_from_this());
    });
    area->removeGestureRecognizer(tap);
    area->addGestureRecognizer(once);
    process.advance(1);
    touch.tap(onButton);
    EXPECT_EQ(taps, 4);
    EXPECT_EQ(ups, 2);
    // The cancel count goes from 1 to 2 and ups stays at 2: removing the recogniser inside its own
    // action doesn't hand the touch back to the button.
    EXPECT_EQ(cancels, 2);
}

// A second touch soon after the first reports TouchDownRepeat instead of TouchDown, while its lift
// is still an ordinary TouchUpInside. A hidden button gets no events at all.
TEST_F(GestureFixture, TouchesReachButtonsThroughHitTestingWithTheirTapCount)
{
    auto button = std::make_shared<Button>(Rect { 10, 10, 80, 40 });
    area->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(this, ControlEvent::TouchDown, [&] { events.push_back("down"); });
    button->addTarget(this, ControlEvent::TouchDownRepeat, [&] { events.push_back("repeat"); });
    button->addTarget(this, ControlEvent::TouchUpInside, [&] { events.push_back("up inside"); });
    button->addTarget(this, ControlEvent::TouchUpOutside, [&] { events.push_back("up outside"); });

    touch.tap({ 40, 120 });
    process.advance(0.1);
    touch.tap({ 42, 121 });
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up inside", "repeat", "up inside" }));

    events.clear();
    // The pause ends the run of taps; without it the next touch could count as another repeat and
    // not as "down".
    process.advance(1);
    touch.panBegin({ 40, 120 });
    // The finger ends at (20, 150) in area, 100 pt below the button's bottom edge at 50, so the
    // lift counts as outside.
    touch.panMove({ 40, 250 });
    touch.panEnd();
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up outside" }));

    events.clear();
    button->setHidden(true);
    touch.tap({ 40, 120 });
    EXPECT_TRUE(events.empty());
}

// One pan is followed from touch to lift, with the target keeping the latest velocity and location
// and the whole list of translations.
TEST_F(GestureFixture, APanReportsTranslationVelocityAndLocation)
{
    auto pan = std::make_shared<PanGestureRecognizer>();
    area->addGestureRecognizer(pan);
    std::vector<State> states;
    std::vector<Point> translations;
    Point velocity, location;
    pan->addTarget(this, [&](GestureRecognizer& r) {
        auto& p = static_cast<PanGestureRecognizer&>(r);
        states.push_back(p.state());
        translations.push_back(p.translationInView(area.get()));
        velocity = p.velocityInView(area.get());
        location = p.locationInView(area.get());
    });

    touch.panBegin({ 50, 150 });
    touch.panMove({ 55, 150 });
    EXPECT_TRUE(states.empty()) << "under 10 pt a pan has not begun";
    touch.panMove({ 70, 150 });
    EXPECT_EQ(states, (std::vector<State> { State::Began }));
    // Translation counts from where the finger first touched, 50 to 70, and not from where the 10
    // pt threshold was crossed.
    EXPECT_EQ(translations.back(), Point(20, 0));
    EXPECT_EQ(location, Point(50, 50));

    // Zeroing the translation makes the finger's present place, (70, 150), the new origin, so the
    // move to (80, 160) reads (10, 10) and not (30, 10).
    pan->setTranslation({}, area.get());
    touch.panMove({ 80, 160 });
    EXPECT_EQ(translations.back(), Point(10, 10));
    // Ten points in one frame of 1/60 s is 600 points a second on each axis.
    EXPECT_NEAR(velocity.x, 600, 1e-6);
    EXPECT_NEAR(velocity.y, 600, 1e-6);

    // In a view scaled by 2 a window translation reads half as long.
    auto scaled = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    scaled->setTransform(AffineTransform::makeScale(2, 2));
    area->addSubview(scaled);
    // The pan is still under way, so its (10, 10) in the window can be read in another view:
    // halved by the scale of 2, it is (5, 5).
    EXPECT_EQ(pan->translationInView(scaled.get()), Point(5, 5));

    touch.panEnd({ -300, 0 });
    // The move to (80, 160) gives the first Changed. Ending the pan gives a Changed of its own
    // before Ended, so there are two.
    EXPECT_EQ(states, (std::vector<State> { State::Began, State::Changed, State::Changed, State::Ended }));
    EXPECT_NEAR(velocity.x, -300, 1e-6);
    EXPECT_NEAR(velocity.y, 0, 1e-6);
    EXPECT_EQ(pan->state(), State::Possible);

    // A finger that stays within 10 pt never pans.
    states.clear();
    touch.pan({ 50, 150 }, { 58, 150 });
    EXPECT_TRUE(states.empty());
}

TEST_F(GestureFixture, APanThatStopsBeforeLiftingLeavesAtRest)
{
    auto pan = std::make_shared<PanGestureRecognizer>();
    area->addGestureRecognizer(pan);
    // Starting from (1, 1) makes the check mean something: had the target never been called, the
    // velocity would not read zero.
    Point velocity { 1, 1 };
    pan->addTarget(this, [&](GestureRecognizer& r) { velocity = static_cast<PanGestureRecognizer&>(r).velocityInView(nullptr); });
    // The empty last argument is the velocity at the lift, so the speed of the drag itself must
    // not linger in what the target reads at the end.
    touch.pan({ 50, 150 }, { 150, 150 }, {});
    EXPECT_EQ(velocity, Point(0, 0));
}

TEST_F(GestureFixture, APinchScalesWithTheDistanceBetweenTwoFingers)
{
    auto pinch = std::make_shared<PinchGestureRecognizer>();
    area->addGestureRecognizer(pinch);
    std::vector<State> states;
    double scale = 0;
    double velocity = 0;
    pinch->addTarget(this, [&](GestureRecognizer& r) {
        auto& p = static_cast<PinchGestureRecognizer&>(r);
        states.push_back(p.state());
        scale = p.scale();
        velocity = p.velocity();
    });

    // The fingers go from 100 pt apart to 150 in five steps, so the scale grows by 0.1 a step and
    // ends at 1.5. At 60 steps a second that is a velocity of 6.
    touch.pinch({ 120, 200 }, 100, 1.5, 5);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), State::Began);
    EXPECT_EQ(states.back(), State::Ended);
    EXPECT_DOUBLE_EQ(scale, 1.5);
    EXPECT_NEAR(velocity, 0.1 * 60, 1e-6); // a tenth of the scale per frame

    // One finger alone never pinches.
    states.clear();
    touch.pan({ 100, 200 }, { 150, 200 });
    EXPECT_TRUE(states.empty());
}

// A swipe is reported once, as Ended, with no Began before it. With no direction set it accepts
// only rightward ones, and the failed attempts each break one condition: the direction, the angle
// (80 pt across but 100 down) and the time taken.
TEST_F(GestureFixture, ASwipeNeedsItsDirectionAndSpeed)
{
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    area->addGestureRecognizer(swipe);
    int swipes = 0;
    swipe->addTarget(this, [&](GestureRecognizer& r) {
        EXPECT_EQ(r.state(), State::Ended);
        ++swipes;
    });

    touch.pan({ 40, 200 }, { 140, 205 });
    EXPECT_EQ(swipes, 1);
    touch.pan({ 140, 200 }, { 40, 200 });
    EXPECT_EQ(swipes, 1) << "leftwards, but only right is allowed";
    touch.pan({ 40, 150 }, { 120, 250 });
    EXPECT_EQ(swipes, 1) << "too far off the horizontal";
    // This path is as long as the accepted one and just as level, so only its slowness can make it
    // fail.
    touch.pan({ 40, 200 }, { 140, 200 }, {}, 100);
    EXPECT_EQ(swipes, 1) << "slower than half a second";

    // Directions combine as flags, so the leftward and the upward swipe that follow both count,
    // taking the total from 1 to 3.
    swipe->setDirection(SwipeDirectionLeft | SwipeDirectionUp);
    touch.pan({ 140, 200 }, { 40, 200 });
    touch.pan({ 100, 280 }, { 100, 120 });
    EXPECT_EQ(swipes, 3);
}

TEST_F(GestureFixture, ALongPressBeginsAfterItsDurationOnTheClock)
{
    auto press = std::make_shared<LongPressGestureRecognizer>();
    area->addGestureRecognizer(press);
    std::vector<State> states;
    std::vector<double> times;
    press->addTarget(this, [&](GestureRecognizer& r) {
        states.push_back(r.state());
        times.push_back(process.clock().now());
    });

    double start = process.clock().now();
    touch.press({ 100, 200 }, 0.8);
    EXPECT_EQ(states, (std::vector<State> { State::Began, State::Ended }));
    EXPECT_NEAR(times.front() - start, 0.5, 1e-9);
    EXPECT_NEAR(times.back() - start, 0.8, 1e-9);

    states.clear();
    // Lifting at 0.4 s comes before the 0.5 s needed, so no state at all is reported.
    touch.press({ 100, 200 }, 0.4);
    EXPECT_TRUE(states.empty());

    // Moving away before the time is up fails it; after, the press follows the finger.
    touch.panBegin({ 100, 200 });
    touch.panMove({ 100, 220 });
    // The finger is still down here for longer than the press needs, which shows that a press
    // failed by moving 20 pt doesn't start over within the same touch.
    process.advance(1);
    touch.panEnd();
    EXPECT_TRUE(states.empty());
    touch.panBegin({ 100, 200 });
    process.advance(0.6);
    touch.panMove({ 100, 260 });
    touch.panEnd();
    EXPECT_EQ(states, (std::vector<State> { State::Began, State::Changed, State::Changed, State::Ended }));
}

// Two pans on nested views compete for one finger, and the inner delegate's switches are changed
// step by step to move the outcome from one to the other.
TEST_F(GestureFixture, RecognisersOfOneGestureExcludeEachOtherUnlessTheirDelegateAllows)
{
    auto inner = std::make_shared<View>(Rect { 50, 50, 100, 100 });
    area->addSubview(inner);
    auto innerPan = std::make_shared<PanGestureRecognizer>();
    auto outerPan = std::make_shared<PanGestureRecognizer>();
    inner->addGestureRecognizer(innerPan);
    area->addGestureRecognizer(outerPan);
    std::vector<State> innerStates, outerStates;
    record(*innerPan, innerStates);
    record(*outerPan, outerStates);
    // The inner view covers (70, 150) to (170, 250) in the window, so this point is its centre,
    // and a drag 40 pt down stays within both views.
    Point inside { 120, 200 };

    touch.pan(inside, inside + Point { 0, 40 });
    EXPECT_FALSE(innerStates.empty());
    EXPECT_TRUE(outerStates.empty()) << "the deeper view's pan wins";

    // An inner delegate that refuses to begin leaves the gesture to the outer pan.
    auto answers = std::make_shared<Answers>();
    answers->begin = false;
    innerPan->setDelegate(answers);
    // Only the inner list needs clearing, as the check above found the outer one empty.
    innerStates.clear();
    touch.pan(inside, inside + Point { 0, 40 });
    EXPECT_TRUE(innerStates.empty());
    EXPECT_EQ(outerStates.back(), State::Ended);

    // Allowed together, both follow the finger.
    answers->begin = true;
    // Only the inner pan has a delegate, so a yes from one of the two is enough for both to run.
    answers->together = true;
    innerStates.clear();
    outerStates.clear();
    touch.pan(inside, inside + Point { 0, 40 });
    EXPECT_EQ(innerStates.back(), State::Ended);
    EXPECT_EQ(outerStates.back(), State::Ended);

    // A recogniser that refuses the touch never sees it.
    answers->together = false;
    answers->receive = false;
    innerStates.clear();
    outerStates.clear();
    touch.pan(inside, inside + Point { 0, 40 });
    EXPECT_TRUE(innerStates.empty());
    EXPECT_EQ(outerStates.back(), State::Ended);
}

// A resting finger fails the pan at its lift, so the waiting tap fires at once, without any
// advance of the clock. A drag of 60 pt makes the pan succeed instead, and the tap count stays at
// one.
TEST_F(GestureFixture, ARecogniserWaitingForAPanToFailFiresWhenThePanFails)
{
    auto tap = std::make_shared<TapGestureRecognizer>();
    auto pan = std::make_shared<PanGestureRecognizer>();
    tap->requireGestureRecognizerToFail(pan);
    area->addGestureRecognizer(tap);
    area->addGestureRecognizer(pan);
    std::vector<State> taps, pans;
    record(*tap, taps);
    record(*pan, pans);

    touch.tap({ 100, 200 });
    EXPECT_EQ(taps, (std::vector<State> { State::Ended })) << "the pan failed when the finger lifted";
    touch.pan({ 100, 200 }, { 100, 260 });
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(pans.back(), State::Ended);
}

// The two ways of stopping a pan midway differ in what its targets hear: disabling it reports
// Cancelled, while taking it off its view reports nothing more and returns it to Possible.
TEST_F(GestureFixture, DisablingOrRemovingARecogniserStopsIt)
{
    auto pan = std::make_shared<PanGestureRecognizer>();
    area->addGestureRecognizer(pan);
    std::vector<State> states;
    record(*pan, states);

    touch.panBegin({ 100, 200 });
    touch.panMove({ 100, 230 });
    pan->setEnabled(false);
    touch.panMove({ 100, 260 });
    touch.panEnd();
    EXPECT_EQ(states, (std::vector<State> { State::Began, State::Cancelled }));

    states.clear();
    touch.pan({ 100, 200 }, { 100, 260 });
    // A disabled recogniser stays silent for new gestures too, until it is enabled again.
    EXPECT_TRUE(states.empty());

    pan->setEnabled(true);
    touch.panBegin({ 100, 200 });
    touch.panMove({ 100, 230 });
    area->removeGestureRecognizer(pan);
    EXPECT_EQ(pan->view(), nullptr);
    touch.panMove({ 100, 260 });
    touch.panEnd();
    EXPECT_EQ(states, (std::vector<State> { State::Began }));
    EXPECT_EQ(pan->state(), State::Possible);

    // A recogniser kept after its view is gone forgets the view.
    auto kept = std::make_shared<TapGestureRecognizer>();
    {
        auto temporary = std::make_shared<View>(Rect { 0, 0, 10, 10 });
        temporary->addGestureRecognizer(kept);
        EXPECT_EQ(kept->view(), temporary.get());
        // Added to another view, it moves there.
        area->addGestureRecognizer(kept);
        EXPECT_TRUE(temporary->gestureRecognizers().empty());
        // It goes back to the view that is about to be destroyed; left on area, it would keep a
        // live view and the last check would fail.
        temporary->addGestureRecognizer(kept);
    }
    EXPECT_EQ(kept->view(), nullptr);
}

// Each case starts a gesture, takes the view off the window partway and lists the states that
// targets may have seen by then. Afterwards the same recogniser must be ready again and work once
// its view is back.
TEST_F(GestureFixture, ARecogniserWhoseViewLeavesTheWindowMidGestureCallsNoTargetAfterwards)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<GestureRecognizer>()> make;
        std::function<void(View&)> gesture; // takes the view off screen on the way
        std::vector<State> seen;
    };
    // It adds the double tap to whatever area is when called, so the loop has to put the new view
    // in place before it calls make.
    auto tapWaitingForDouble = [this] {
        auto single = std::make_shared<TapGestureRecognizer>();
        auto twice = std::make_shared<TapGestureRecognizer>();
        twice->setNumberOfTapsRequired(2);
        single->requireGestureRecognizerToFail(twice);
        area->addGestureRecognizer(twice);
        return single;
    };
    const Case cases[] = {
        { "a tap lifted off screen", [] { return std::make_shared<TapGestureRecognizer>(); },
            [this](View& view) {
                touch.panBegin({ 100, 200 });
                view.removeFromSuperview();
                touch.panEnd();
            },
            {} },
        { "a pan that goes on off screen", [] { return std::make_shared<PanGestureRecognizer>(); },
            [this](View& view) {
                touch.panBegin({ 100, 200 });
                touch.panMove({ 100, 230 });
                // Began was reported before this point, so it is the only state expected; the
                // moves and the lift that follow bring neither Changed, Ended nor Cancelled.
                view.removeFromSuperview();
                touch.panMove({ 100, 260 });
                touch.panEnd();
            },
            { State::Began } },
        { "a long press whose time comes off screen", [] { return std::make_shared<LongPressGestureRecognizer>(); },
            [this](View& view) {
                touch.panBegin({ 100, 200 });
                view.removeFromSuperview();
                // The press's 0.5 s run out here, while the view is off the window.
                process.advance(1);
                touch.panEnd();
            },
            {} },
        { "a tap that waits for the double-tap window", tapWaitingForDouble,
            [this](View& view) {
                touch.tap({ 100, 200 });
                // The tap itself is complete, and only the wait for a possible second tap is left
                // when the view goes.
                view.removeFromSuperview();
                process.advance(1);
            },
            {} },
    };
    area->removeFromSuperview();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's own member is replaced, not a local, because the cases read it. It also
        // holds the view while the gesture takes it off the window.
        area = std::make_shared<View>(Rect { 20, 100, 200, 200 });
        window->addSubview(area);
        auto recognizer = c.make();
        area->addGestureRecognizer(recognizer);
        std::vector<State> states;
        record(*recognizer, states);
        c.gesture(*area);
        // Time for anything still pending to run out, so that a late call to a target would land
        // in the list.
        process.advance(1);
        EXPECT_EQ(states, c.seen);
        EXPECT_EQ(recognizer->state(), State::Possible) << "ready again once the fingers are up";

        // Back on screen it works again.
        window->addSubview(area);
        states.clear();
        // All four recognisers share this check, so a drag, a long press and a tap are played in
        // turn, and any reported state will do. The last pause lets a single tap finish waiting
        // for a second one.
        touch.pan({ 100, 200 }, { 100, 260 });
        touch.press({ 100, 200 }, 0.8);
        process.advance(1);
        touch.tap({ 100, 200 });
        process.advance(1);
        EXPECT_FALSE(states.empty());
        area->removeFromSuperview();
    }
}

// The alert covers y from 300 to 400 of the screen, while area ends at 300. The first tap, at y =
// 250, therefore lands on area, and the second, at 350, on the alert, 50 pt below its top.
TEST_F(GestureFixture, ScreenPointsGoToTheFrontMostWindowUnderThem)
{
    auto alert = std::make_shared<Window>(Rect { 0, 300, 320, 100 });
    alert->setWindowLevel(WindowLevelAlert);
    alert->makeKeyAndVisible();
    auto onAlert = std::make_shared<TapGestureRecognizer>();
    auto onArea = std::make_shared<TapGestureRecognizer>();
    alert->addGestureRecognizer(onAlert);
    area->addGestureRecognizer(onArea);
    Point alertLocation;
    int alertTaps = 0, areaTaps = 0;
    onAlert->addTarget(this, [&](GestureRecognizer& r) {
        ++alertTaps;
        alertLocation = r.locationInView(alert.get());
    });
    onArea->addTarget(this, [&](GestureRecognizer&) { ++areaTaps; });

    // Unlike the fixture's driver, this one is given no window, so its points are screen points
    // and the window has to be found for each touch.
    testsupport::TouchDriver screen;
    screen.tap({ 100, 250 });
    process.advance(1);
    screen.tap({ 100, 350 });
    EXPECT_EQ(areaTaps, 1);
    EXPECT_EQ(alertTaps, 1);
    EXPECT_EQ(alertLocation, Point(100, 50));
}
