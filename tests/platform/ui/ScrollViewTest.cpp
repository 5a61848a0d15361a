/*
 * Moves a scroll view by setters, simulated touches and wheel turns, then checks where the content
 * lies and what the delegate was told. A logging delegate records the calls in order, and the
 * tests compare that record with the expected sequence. Offsets take their final value at once,
 * even for a slide or an animation; only the report of its end waits for the test clock. Tests
 * therefore read the offset straight after an action and advance the process object before
 * expecting an end event.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Writes each delegate call down as text, so that order and repetition can be compared in one
// expectation.
struct ScrollLog : ScrollViewDelegate {
    std::vector<std::string> events;
    // Gets one entry for each "scroll" event only, so its indexes do not match those of events.
    std::vector<bool> draggingWhileScrolling;
    std::vector<Point> targets;
    // While this is null the scroll view has nothing to zoom and its scale stays at 1.
    std::shared_ptr<View> zoomView;
    // Runs inside the end-of-drag callback, which lets a test change the scroll view at the moment
    // of release.
    std::function<void(ScrollView&)> onEndDragging;

    void scrollViewDidScroll(ScrollView& s) override
    {
        events.push_back("scroll");
        draggingWhileScrolling.push_back(s.isDragging());
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin drag"); }
    void scrollViewWillEndDragging(ScrollView&, Point, Point target) override
    {
        events.push_back("will end drag");
        targets.push_back(target);
    }
    void scrollViewDidEndDragging_willDecelerate(ScrollView& s, bool decelerate) override
    {
        events.push_back(decelerate ? "end drag, decelerate" : "end drag");
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onEndDragging)
            onEndDragging(s);
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("end decelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("end animation"); }
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return zoomView; }

    // The events other than did-scroll.
    std::vector<std::string> milestones() const
    {
        std::vector<std::string> result;
        for (auto& e : events) {
            if (e != "scroll")
                result.push_back(e);
        }
        return result;
    }
};

using Events = std::vector<std::string>;

// A 320 × 400 scroll view over 2000 pt of content, in a window.
struct ScrollFixture : ::testing::Test {
    // The order of these members matters: touch is initialised from window, so window has to be
    // declared before it.
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    std::shared_ptr<ScrollLog> log = std::make_shared<ScrollLog>();
    testsupport::TouchDriver touch { window };

    ScrollFixture()
    {
        window->makeKeyAndVisible();
        window->addSubview(scroll);
        // 2000 of content less 400 of view leaves offsets from 0 to 1600, the range that later
        // expectations rely on.
        scroll->setContentSize({ 320, 2000 });
        // Set last, so that nothing the setup triggers ends up in the log.
        scroll->setDelegate(log);
    }
};

}

TEST_F(ScrollFixture, EveryChangeOfTheOffsetTellsTheDelegate)
{
    scroll->setContentOffset({ 0, 100 });
    // Setting the same offset again is no change and logs nothing. The bounds origin then moves
    // from 100 to 150, which logs the second event, and the new frame alters only the height,
    // which logs none.
    scroll->setContentOffset({ 0, 100 });
    scroll->setBounds({ 0, 150, 320, 400 });
    scroll->setFrame({ 0, 0, 320, 300 });
    EXPECT_EQ(log->events, (Events { "scroll", "scroll" }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 150));

    // The offset is the bounds origin: a child at content y 200 is at window y 50.
    auto child = std::make_shared<View>(Rect { 0, 200, 10, 10 });
    scroll->addSubview(child);
    EXPECT_EQ(child->convertPointTo({}, nullptr), Point(0, 50));
}

TEST_F(ScrollFixture, ADragFollowsTheFingerAndEndsWithoutDecelerationAtRest)
{
    // The offset runs against the finger: 100 up gives an offset of +100.
    touch.dragScrollView(*scroll, { 0, -100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 100));
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "will end drag", "end drag" }));
    EXPECT_EQ(log->targets, (std::vector<Point> { { 0, 100 } })) << "it rests where it is";
    // Index 0 holds "begin drag", so the delegate hears of the drag before the content first
    // moves.
    EXPECT_EQ(log->events[1], "scroll");
    for (bool dragging : log->draggingWhileScrolling)
        EXPECT_TRUE(dragging);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
    // Gives a wrongly started slide time to report its end; the count must stay at three.
    process.advance(5);
    EXPECT_EQ(log->milestones().size(), 3u);
}

TEST_F(ScrollFixture, AFlickComesToRestWithinTheEdgesAndReportsTheEndLater)
{
    // The finger leaves upwards at 1000 pt/s: the content moves on by about half that.
    touch.dragScrollView(*scroll, { 0, -100 }, { 0, -1000 });
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "will end drag", "end drag, decelerate" }));
    EXPECT_TRUE(scroll->isDecelerating());
    // 100 from the drag plus 1000 × 0.499 from the slide makes 599. The offset is already there
    // although the slide still counts as running.
    EXPECT_NEAR(scroll->contentOffset().y, 100 + 1000 * 0.499, 1e-6);
    EXPECT_EQ(log->targets.back(), scroll->contentOffset()) << "told where it comes to rest";
    // The last scroll event is the jump to the resting place, made once the drag is over.
    EXPECT_FALSE(log->draggingWhileScrolling.back());
    process.advance(0.5);
    EXPECT_TRUE(scroll->isDecelerating());
    process.advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(log->milestones().back(), "end decelerating");

    // A harder flick stops at the far edge.
    touch.dragScrollView(*scroll, { 0, -100 }, { 0, -10000 });
    // From 599 the drag leads to 699 and the speed would add 4990 more, so the result is cut to
    // 1600.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 1600));
}

TEST_F(ScrollFixture, APullPastTheTopSettlesAtTheInsetsTheDelegateSetsOnRelease)
{
    // As a pull-to-refresh header does: a release 65 pt down holds the content 60 pt down.
    log->onEndDragging = [](ScrollView& s) {
        // A pull of 65 gives an offset of exactly -65, which is why the comparison includes
        // equality.
        if (s.contentOffset().y <= -65)
            s.setContentInset({ 60, 0, 0, 0 });
    };
    touch.dragScrollView(*scroll, { 0, 65 });
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "will end drag", "end drag, decelerate" }));
    // The top resting place is minus the top inset. The release has to respect an inset set inside
    // the callback, or the content would settle at 0. It slides back without any finger speed
    // because it lies past the edge.
    EXPECT_EQ(scroll->contentOffset(), Point(0, -60));
    process.advance(0.3);
    EXPECT_EQ(log->milestones().back(), "end decelerating");

    // Taking the inset away brings the content back to the top.
    scroll->setContentInset({});
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));

    // Without bouncing the content stops at its edge while dragged.
    scroll->setBounces(false);
    // The release handler is still set. Had the offset reached -100, it would have set the inset
    // again and left the content at -60 instead of 0.
    touch.dragScrollView(*scroll, { 0, 100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollFixture, ShrinkingTheContentPullsTheOffsetBackExceptWhileDragging)
{
    scroll->setContentOffset({ 0, 1500 });
    scroll->setContentSize({ 320, 1000 });
    // 1000 of content less 400 of view puts the far edge at 600, so 1500 is pulled back to it.
    // With content shorter than the view, as in the next step, the only resting offset is 0, not a
    // negative one.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 600));
    scroll->setContentSize({ 320, 100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));

    scroll->setContentSize({ 320, 2000 });
    touch.panBegin({ 160, 200 });
    touch.panMove({ 160, 100 });
    // Setting the inset must not move the content during a drag either, even though the value is
    // the same.
    scroll->setContentInset({ 0, 0, 0, 0 });
    scroll->setContentSize({ 320, 300 });
    // 300 of content in a 400 view allows only offset 0, yet the content stays at the 100 the
    // finger moved it to until the release.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 100)) << "not while the finger holds it";
    touch.panEnd();
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0)) << "it settles back on release";
}

TEST_F(ScrollFixture, PagingSettlesOnTheNearestPageAndMovesOnePageAtMost)
{
    scroll->setContentSize({ 3 * 320, 400 });
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        Point translation;
        Point velocity;
        double page;
    };
    // The order of the cases matters, since each starts on the page where the one before ended.
    // Pages are 320 wide, so half-way is 160: 100 falls back and 200 moves on. The third case
    // starts at 320, is dragged to 370 and is carried to page 2 by its speed. The last drags from
    // 320 to 20, which is nearest to page 0.
    const Case cases[] = {
        { "a slow drag short of half-way goes back", { -100, 0 }, {}, 0 },
        { "a slow drag past half-way moves on", { -200, 0 }, {}, 1 },
        { "a flick moves on short of half-way", { -50, 0 }, { -800, 0 }, 2 },
        { "the last page stays", { -150, 0 }, { -800, 0 }, 2 },
        { "a flick back", { 60, 0 }, { 800, 0 }, 1 },
        { "a long drag is still one page", { 300, 0 }, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch.dragScrollView(*scroll, c.translation, c.velocity);
        EXPECT_EQ(scroll->contentOffset(), Point(c.page * 320, 0));
        // Lets the slide finish, so that the next case starts from rest.
        process.advance(1);
    }
    // Vertical drags do nothing where nothing scrolls vertically.
    touch.dragScrollView(*scroll, { 0, -100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollFixture, AnimatedScrollingPlacesTheContentAndReportsTheEndOfTheAnimation)
{
    scroll->setContentOffset({ 0, 300 }, true);
    // The target is in place at once, but "end animation" comes only after the clock has moved on.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 300));
    EXPECT_EQ(log->milestones(), Events {});
    process.advance(0.3);
    EXPECT_EQ(log->milestones(), (Events { "end animation" }));
    scroll->setContentOffset({ 0, 300 }, true);
    process.advance(1);
    EXPECT_EQ(log->milestones().size(), 1u) << "nothing moved, nothing animated";

    struct Case {
        const char* name;
        EdgeInsets insets;
        Point from;
        Rect rect;
        Point to;
    };
    // The view is 400 high. For "below", the rectangle ends at 600, so 600 - 400 = 200 is the
    // least scroll. A rectangle 900 high cannot fit, so its top is shown. Under a top inset of 60,
    // content y 0 is clear of the inset only at -60. "Past the end" would need 2090 - 400 = 1690
    // and is cut to 1600.
    const Case cases[] = {
        { "already visible", {}, { 0, 300 }, { 0, 400, 10, 10 }, { 0, 300 } },
        { "below: the least scroll", {}, { 0, 0 }, { 0, 500, 10, 100 }, { 0, 200 } },
        { "above: aligned at the top", {}, { 0, 800 }, { 0, 500, 10, 100 }, { 0, 500 } },
        { "taller than the view: its top", {}, { 0, 0 }, { 0, 500, 10, 900 }, { 0, 500 } },
        { "inside a top inset", { 60, 0, 0, 0 }, { 0, 0 }, { 0, 0, 1, 1 }, { 0, -60 } },
        { "past the end: kept within", {}, { 0, 0 }, { 0, 1990, 10, 100 }, { 0, 1600 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inset and offset are both set anew, so no case depends on the one before. The inset goes
        // first because it decides which offsets are allowed.
        scroll->setContentInset(c.insets);
        scroll->setContentOffset(c.from);
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset(), c.to);
    }
}

TEST_F(ScrollFixture, ZoomingScalesTheZoomViewWithinItsLimits)
{
    auto picture = std::make_shared<View>(Rect { 0, 0, 320, 400 });
    scroll->addSubview(picture);
    scroll->setContentSize({ 320, 400 });
    scroll->setMaximumZoomScale(5);

    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 1) << "no view to zoom yet";

    log->zoomView = picture;
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(picture->frame(), Rect(0, 0, 640, 800));
    EXPECT_EQ(scroll->contentSize(), Size(640, 800));
    // The view's middle shows content point (160, 200), which doubles to (320, 400). Taking off
    // half the view, (160, 200), gives the new offset.
    EXPECT_EQ(scroll->contentOffset(), Point(160, 200)) << "the middle stays in the middle";

    // A double-tap zoom onto a point: the rectangle of a fifth of the view around it.
    scroll->setZoomScale(1);
    // The scale comes from the sizes: 320 / 64 and 400 / 80 both give 5. The rectangle's centre
    // (100, 100) becomes (500, 500), and half the view is taken off to centre it.
    scroll->zoomToRect({ 100 - 32, 100 - 40, 64, 80 }, true);
    EXPECT_EQ(scroll->zoomScale(), 5);
    EXPECT_EQ(scroll->contentOffset(), Point(500 - 160, 500 - 200));
    // And back to the whole view.
    scroll->zoomToRect(scroll->bounds(), true);
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_EQ(picture->frame(), Rect(0, 0, 320, 400));

    scroll->setZoomScale(10);
    // Requests outside the limits are cut to the nearest one, 5 above and 1 below, rather than
    // ignored.
    EXPECT_EQ(scroll->zoomScale(), 5);
    scroll->setZoomScale(0.5);
    EXPECT_EQ(scroll->zoomScale(), 1);
}

TEST_F(ScrollFixture, NestedScrollViewsShareDragsByDirection)
{
    // A horizontal pager holding a vertical list on its first page.
    scroll->setContentSize({ 3 * 320, 400 });
    auto list = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    list->setContentSize({ 320, 1000 });
    scroll->addSubview(list);

    touch.dragScrollView(*list, { 0, -100 });
    EXPECT_EQ(list->contentOffset(), Point(0, 100));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));

    touch.dragScrollView(*list, { -100, 0 });
    EXPECT_EQ(list->contentOffset(), Point(0, 100));
    EXPECT_EQ(scroll->contentOffset(), Point(100, 0));
}

TEST_F(ScrollFixture, ADragCancelsAButtonTouchAndOthersHearThePan)
{
    // Its centre is (160, 200), the middle of the scroll view. The drag must start on the button
    // for the cancel to be heard.
    auto button = std::make_shared<Button>(Rect { 100, 150, 120, 100 });
    scroll->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(this, ControlEvent::TouchCancel, [&] { events.push_back("cancel"); });
    button->addTarget(this, ControlEvent::TouchUpInside, [&] { events.push_back("up inside"); });
    std::vector<GestureRecognizerState> panStates;
    scroll->panGestureRecognizer()->addTarget(this, [&](GestureRecognizer& r) { panStates.push_back(r.state()); });

    touch.dragScrollView(*scroll, { 0, -50 });
    // The button gets the cancel and no "up inside", so a drag that starts on it does not also
    // press it.
    EXPECT_EQ(events, (std::vector<std::string> { "cancel" }));
    EXPECT_EQ(panStates.front(), GestureRecognizerState::Began);
    EXPECT_EQ(panStates.back(), GestureRecognizerState::Ended);

    scroll->setScrollEnabled(false);
    // Drops the states of the first drag, so that anything found below comes from the disabled
    // view.
    panStates.clear();
    touch.dragScrollView(*scroll, { 0, -50 });
    // 50 is what the first drag left; the second one moved nothing.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 50));
    EXPECT_TRUE(panStates.empty());
}

// --- The wheel ---

TEST_F(ScrollFixture, TheWheelMovesAFreeViewByItsDeltaWithinTheContent)
{
    // The sign is opposite to a finger's: a positive delta raises the offset. Three notches make
    // 120, so one notch is 40.
    EXPECT_TRUE(scroll->scrollWheel({ 0, 3 * View::wheelNotch }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 120));
    EXPECT_EQ(log->milestones(), Events {}) << "no drag, only scrolling";
    scroll->setContentOffset({ 0, 1590 });
    // Only 10 of the 40 fit before the edge, but any movement counts as taking the wheel. The same
    // turn is refused once nothing can move.
    EXPECT_TRUE(scroll->scrollWheel({ 0, View::wheelNotch }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 1600));
    EXPECT_FALSE(scroll->scrollWheel({ 0, View::wheelNotch })) << "at the end an outer view may take it";
    EXPECT_FALSE(scroll->scrollWheel({ View::wheelNotch, 0 })) << "nothing to scroll across";
    scroll->setScrollEnabled(false);
    // There is room to scroll upwards here, so the refusal comes from scrolling being disabled.
    EXPECT_FALSE(scroll->scrollWheel({ 0, -View::wheelNotch }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 1600));
}

TEST_F(ScrollFixture, AWheelNotchTurnsAPagedViewAsAFingersFlickOfOnePageDoes)
{
    scroll->setContentSize({ 320, 4 * 400 });
    scroll->setPagingEnabled(true);
    touch.dragScrollView(*scroll, { 0, -50 }, { 0, -800 });
    ASSERT_EQ(scroll->contentOffset(), Point(0, 400));
    // Finishes the slide before the log is copied, so that the finger's sequence includes "end
    // decelerating".
    process.advance(1);
    const Events byFinger = log->milestones();

    scroll->setContentOffset({ 0, 0 });
    // Going back to the first page logged a scroll of its own, so the records are emptied before
    // the wheel turn. byFinger is a copy and keeps its contents.
    log->events.clear();
    log->targets.clear();
    log->draggingWhileScrolling.clear();
    EXPECT_TRUE(scroll->scrollWheel({ 0, View::wheelNotch }));
    EXPECT_EQ(log->events, (Events { "begin drag", "scroll", "will end drag", "end drag, decelerate", "scroll" }));
    EXPECT_EQ(log->draggingWhileScrolling, (std::vector<bool> { true, false })) << "a step of the drag, then the slide";
    EXPECT_EQ(log->targets, (std::vector<Point> { { 0, 400 } }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 400));
    EXPECT_TRUE(scroll->isDecelerating());
    // The slide of a wheel turn lasts exactly this long, so its end is due now.
    process.advance(ScrollView::scrollAnimationDuration);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(log->milestones(), byFinger);
    EXPECT_EQ(byFinger.back(), "end decelerating");
}

TEST_F(ScrollFixture, WheelNotchesTurnPagesOneEachWithinTheFirstAndLastPage)
{
    struct Case {
        const char* name;
        bool across; // pages side by side, else one above the other
        int startPage;
        std::vector<Point> deltas;
        std::vector<int> pagesAfter; // after each delta
        // What scrollWheel returned for the last delta; earlier answers are not checked.
        bool lastTaken;
    };
    const double notch = View::wheelNotch;
    // A page turns when deltas in one direction add up to a notch of 40: 15 + 15 + 10 does it on
    // the third, and 4 + 8 + 12 + 16 on the fourth. A change of direction drops what was gathered:
    // after 30, two turns of -30 make -60 and go back a page, where a plain sum would be -30 and
    // turn nothing. Unlike a finger's drag, one delta of three notches moves three pages.
    const Case cases[] = {
        { "a notch down", false, 0, { { 0, notch } }, { 1 }, true },
        { "a notch up", false, 2, { { 0, -notch } }, { 1 }, true },
        { "three notches in one turn", false, 0, { { 0, 3 * notch } }, { 3 }, true },
        { "no further than the last page", false, 2, { { 0, 3 * notch } }, { 3 }, true },
        { "the last page leaves the wheel to others", false, 3, { { 0, notch } }, { 3 }, false },
        { "the first page leaves it upwards", false, 0, { { 0, -notch } }, { 0 }, false },
        { "small deltas add up to a notch", false, 0, { { 0, 15 }, { 0, 15 }, { 0, 10 } }, { 0, 0, 1 }, true },
        { "a touchpad's tenths make a notch", false, 1,
            { { 0, 0.1 * notch }, { 0, 0.2 * notch }, { 0, 0.3 * notch }, { 0, 0.4 * notch } }, { 1, 1, 1, 2 }, true },
        { "a turn the other way starts afresh", false, 1, { { 0, 30 }, { 0, -30 }, { 0, -30 } }, { 1, 1, 0 }, true },
        { "a wheel across leaves a pager down alone", false, 1, { { notch, 0 } }, { 1 }, false },
        { "a pager across turns with a wheel down", true, 0, { { 0, notch }, { 0, notch } }, { 1, 2 }, true },
        { "and with a wheel across", true, 2, { { -notch, 0 } }, { 1 }, true },
        { "by the larger part of a slanting turn", true, 1, { { -10, notch } }, { 2 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so no partly gathered notch carries over to the next.
        auto pager = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
        window->addSubview(pager);
        pager->setPagingEnabled(true);
        pager->setContentSize(c.across ? Size { 4 * 320, 400 } : Size { 320, 4 * 400 });
        // One part is zero, so multiplying by the start page moves only along the pager's own
        // direction: page 2 across is (640, 0).
        const Point page = c.across ? Point { 320, 0 } : Point { 0, 400 };
        pager->setContentOffset({ page.x * c.startPage, page.y * c.startPage });
        bool taken = false;
        std::vector<int> pages;
        for (Point delta : c.deltas) {
            taken = pager->scrollWheel(delta);
            const Point offset = pager->contentOffset();
            pages.push_back(int(c.across ? offset.x / 320 : offset.y / 400));
            // A short pause that keeps the deltas close together in time.
            process.advance(0.05);
        }
        EXPECT_EQ(pages, c.pagesAfter);
        EXPECT_EQ(taken, c.lastTaken);
        process.advance(1);
        pager->removeFromSuperview();
    }
}

TEST_F(ScrollFixture, ANotchDuringTheSlideMovesOnFromThePageSlidTo)
{
    scroll->setContentSize({ 320, 4 * 400 });
    scroll->setPagingEnabled(true);
    scroll->scrollWheel({ 0, View::wheelNotch });
    process.advance(0.1);
    scroll->scrollWheel({ 0, View::wheelNotch });
    // The second notch counts from 400, the page being slid to, and so reaches 800.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 800));
    EXPECT_EQ(log->targets, (std::vector<Point> { { 0, 400 }, { 0, 800 } }));
    // This is 0.05 s after the first slide would have ended and 0.05 s before the second does. An
    // end event here would mean that the first slide had not been called off.
    process.advance(ScrollView::scrollAnimationDuration - 0.05);
    EXPECT_EQ(log->milestones(),
        (Events { "begin drag", "will end drag", "end drag, decelerate", "begin drag", "will end drag", "end drag, decelerate" }))
        << "the first slide ends in the second drag";
    process.advance(0.1);
    EXPECT_EQ(log->milestones().back(), "end decelerating");
    // Counted over the whole log, since two slides that merge into one motion must report a single
    // end.
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "end decelerating"), 1);
}
