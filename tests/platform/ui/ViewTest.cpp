#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/ManualLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ui;

namespace ui {
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")"; }
}

namespace {

class Counting : public View {
public:
    using View::View;
    int layouts { 0 };
    void layoutSubviews() override { ++layouts; }
};

std::shared_ptr<View> makeView(Rect frame)
{
    return std::make_shared<View>(frame);
}

struct ViewFixture : ::testing::Test {
    testsupport::ManualLoop loop;
    ~ViewFixture() override { Application::resetForTesting(); }
};

}

TEST(View, FrameIsTheBoundingBoxOfTheTransformedBounds)
{
    auto view = makeView({ 10, 20, 100, 50 });
    view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    EXPECT_EQ(view->frame(), Rect(35, -5, 50, 100));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));

    // Setting the frame under a quarter turn sets the bounds with width and height swapped.
    view->setFrame({ 0, 0, 320, 568 });
    EXPECT_EQ(view->bounds().size, Size(568, 320));
    EXPECT_EQ(view->center(), Point(160, 284));

    view->setTransform(AffineTransform::makeScale(2, 0.5));
    view->setFrame({ 0, 0, 100, 100 });
    EXPECT_EQ(view->bounds().size, Size(50, 200));
    view->setTransform(AffineTransform::identity());
    EXPECT_EQ(view->frame(), Rect(25, -50, 50, 200));
}

TEST_F(ViewFixture, HitTestingAndConversionsFollowNestedViewsAndABoundsOffset)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    auto scroller = makeView({ 0, 64, 320, 400 });
    scroller->setBounds({ 0, 300, 320, 400 }); // scrolled down by 300
    auto row = makeView({ 10, 320, 300, 44 });
    auto badge = makeView({ 280, 0, 20, 20 });
    window->addSubview(scroller);
    scroller->addSubview(row);
    row->addSubview(badge);

    EXPECT_EQ(row->convertPointTo({ 0, 0 }, nullptr), Point(10, 84));
    EXPECT_EQ(badge->convertRectTo(badge->bounds(), window.get()), Rect(290, 84, 20, 20));
    EXPECT_EQ(window->convertPointTo({ 295, 90 }, badge.get()), Point(5, 6));
    EXPECT_EQ(badge->convertPointFrom({ 0, 0 }, scroller.get()), Point(-290, -320));

    EXPECT_EQ(window->hitTest({ 295, 90 }), badge);
    EXPECT_EQ(window->hitTest({ 100, 90 }), row);
    EXPECT_EQ(window->hitTest({ 100, 70 }), scroller);
    EXPECT_EQ(window->hitTest({ 100, 500 }), window);
    EXPECT_EQ(window->hitTest({ 100, 600 }), nullptr);

    // Views that are hidden, transparent or not interactive are skipped with their subviews.
    badge->setHidden(true);
    EXPECT_EQ(window->hitTest({ 295, 90 }), row);
    row->setAlpha(0.005);
    EXPECT_EQ(window->hitTest({ 295, 90 }), scroller);
    row->setAlpha(1);
    row->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({ 100, 90 }), scroller);
    // A subview sticking out of its superview is not reached outside the superview's bounds.
    auto outside = makeView({ 0, 0, 320, 10 });
    scroller->addSubview(outside);
    outside->setFrame({ 0, 250, 320, 30 }); // 250..280 in the content: 14..44 in the window
    EXPECT_EQ(window->hitTest({ 100, 50 }), window);
}

TEST_F(ViewFixture, LaysOutMarkedViewsOncePerTurn)
{
    auto parent = std::make_shared<Counting>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<Counting>(Rect(0, 0, 10, 10));
    parent->addSubview(child);
    loop.runUntilIdle();
    parent->layouts = 0;

    parent->setNeedsLayout();
    parent->setNeedsLayout();
    parent->setFrame({ 0, 0, 200, 100 });
    child->setNeedsLayout();
    EXPECT_EQ(parent->layouts, 0);
    loop.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    loop.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);

    // layoutIfNeeded lays out at once, and only what is marked.
    child->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 2);
    loop.runUntilIdle();
    EXPECT_EQ(child->layouts, 2);

    // A frame that keeps its size needs no layout.
    parent->setFrame({ 50, 50, 200, 100 });
    loop.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);
}
