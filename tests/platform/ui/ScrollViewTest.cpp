#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

struct ScrollLog : ScrollViewDelegate {
    std::vector<std::string> events;
    std::vector<bool> draggingWhileScrolling;
    std::shared_ptr<View> zoomView;
    std::function<void(ScrollView&)> onEndDragging;

    void scrollViewDidScroll(ScrollView& s) override
    {
        events.push_back("scroll");
        draggingWhileScrolling.push_back(s.isDragging());
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin drag"); }
    void scrollViewDidEndDragging_willDecelerate(ScrollView& s, bool decelerate) override
    {
        events.push_back(decelerate ? "end drag, decelerate" : "end drag");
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
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    std::shared_ptr<ScrollLog> log = std::make_shared<ScrollLog>();
    testsupport::TouchDriver touch { window };

    ScrollFixture()
    {
        window->makeKeyAndVisible();
        window->addSubview(scroll);
        scroll->setContentSize({ 320, 2000 });
        scroll->setDelegate(log);
    }
};

}

TEST_F(ScrollFixture, EveryChangeOfTheOffsetTellsTheDelegate)
{
    scroll->setContentOffset({ 0, 100 });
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
    touch.dragScrollView(*scroll, { 0, -100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 100));
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "end drag" }));
    EXPECT_EQ(log->events[1], "scroll");
    for (bool dragging : log->draggingWhileScrolling)
        EXPECT_TRUE(dragging);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
    process.advance(5);
    EXPECT_EQ(log->milestones().size(), 2u);
}

TEST_F(ScrollFixture, AFlickComesToRestWithinTheEdgesAndReportsTheEndLater)
{
    // The finger leaves upwards at 1000 pt/s: the content moves on by about half that.
    touch.dragScrollView(*scroll, { 0, -100 }, { 0, -1000 });
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "end drag, decelerate" }));
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_NEAR(scroll->contentOffset().y, 100 + 1000 * 0.499, 1e-6);
    EXPECT_FALSE(log->draggingWhileScrolling.back());
    process.advance(0.5);
    EXPECT_TRUE(scroll->isDecelerating());
    process.advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(log->milestones().back(), "end decelerating");

    // A harder flick stops at the far edge.
    touch.dragScrollView(*scroll, { 0, -100 }, { 0, -10000 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 1600));
}

TEST_F(ScrollFixture, APullPastTheTopSettlesAtTheInsetsTheDelegateSetsOnRelease)
{
    // As a pull-to-refresh header does: a release 65 pt down holds the content 60 pt down.
    log->onEndDragging = [](ScrollView& s) {
        if (s.contentOffset().y <= -65)
            s.setContentInset({ 60, 0, 0, 0 });
    };
    touch.dragScrollView(*scroll, { 0, 65 });
    EXPECT_EQ(log->milestones(), (Events { "begin drag", "end drag, decelerate" }));
    EXPECT_EQ(scroll->contentOffset(), Point(0, -60));
    process.advance(0.3);
    EXPECT_EQ(log->milestones().back(), "end decelerating");

    // Taking the inset away brings the content back to the top.
    scroll->setContentInset({});
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));

    // Without bouncing the content stops at its edge while dragged.
    scroll->setBounces(false);
    touch.dragScrollView(*scroll, { 0, 100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollFixture, ShrinkingTheContentPullsTheOffsetBackExceptWhileDragging)
{
    scroll->setContentOffset({ 0, 1500 });
    scroll->setContentSize({ 320, 1000 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 600));
    scroll->setContentSize({ 320, 100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));

    scroll->setContentSize({ 320, 2000 });
    touch.panBegin({ 160, 200 });
    touch.panMove({ 160, 100 });
    scroll->setContentInset({ 0, 0, 0, 0 });
    scroll->setContentSize({ 320, 300 });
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
        process.advance(1);
    }
    // Vertical drags do nothing where nothing scrolls vertically.
    touch.dragScrollView(*scroll, { 0, -100 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollFixture, AnimatedScrollingPlacesTheContentAndReportsTheEndOfTheAnimation)
{
    scroll->setContentOffset({ 0, 300 }, true);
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
    EXPECT_EQ(scroll->contentOffset(), Point(160, 200)) << "the middle stays in the middle";

    // A double-tap zoom onto a point: the rectangle of a fifth of the view around it.
    scroll->setZoomScale(1);
    scroll->zoomToRect({ 100 - 32, 100 - 40, 64, 80 }, true);
    EXPECT_EQ(scroll->zoomScale(), 5);
    EXPECT_EQ(scroll->contentOffset(), Point(500 - 160, 500 - 200));
    // And back to the whole view.
    scroll->zoomToRect(scroll->bounds(), true);
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_EQ(picture->frame(), Rect(0, 0, 320, 400));

    scroll->setZoomScale(10);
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
    auto button = std::make_shared<Button>(Rect { 100, 150, 120, 100 });
    scroll->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(this, ControlEvent::TouchCancel, [&] { events.push_back("cancel"); });
    button->addTarget(this, ControlEvent::TouchUpInside, [&] { events.push_back("up inside"); });
    std::vector<GestureRecognizerState> panStates;
    scroll->panGestureRecognizer()->addTarget(this, [&](GestureRecognizer& r) { panStates.push_back(r.state()); });

    touch.dragScrollView(*scroll, { 0, -50 });
    EXPECT_EQ(events, (std::vector<std::string> { "cancel" }));
    EXPECT_EQ(panStates.front(), GestureRecognizerState::Began);
    EXPECT_EQ(panStates.back(), GestureRecognizerState::Ended);

    scroll->setScrollEnabled(false);
    panStates.clear();
    touch.dragScrollView(*scroll, { 0, -50 });
    EXPECT_EQ(scroll->contentOffset(), Point(0, 50));
    EXPECT_TRUE(panStates.empty());
}
