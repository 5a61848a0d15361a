#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/GeometryPrinting.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ui;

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
    testsupport::TestProcess process;
};

}

TEST(View, FrameIsTheBoundingBoxOfTheTransformedBounds)
{
    testsupport::TestProcess process; // not the default process on the real home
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
    process.runUntilIdle();
    EXPECT_EQ(child->layouts, 1); // an added view lays out in the next turn
    parent->layouts = 0;
    child->layouts = 0;

    parent->setNeedsLayout();
    parent->setNeedsLayout();
    parent->setFrame({ 0, 0, 200, 100 });
    child->setNeedsLayout();
    EXPECT_EQ(parent->layouts, 0);
    process.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    process.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);

    // layoutIfNeeded lays out at once, and only what is marked.
    child->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 2);
    process.runUntilIdle();
    EXPECT_EQ(child->layouts, 2);

    // A frame that keeps its size needs no layout.
    parent->setFrame({ 50, 50, 200, 100 });
    process.runUntilIdle();
    EXPECT_EQ(parent->layouts, 1);
}

TEST(View, AutoresizingSpreadsTheChangeOverTheFlexibleParts)
{
    testsupport::TestProcess process; // not the default process on the real home
    struct Case {
        unsigned mask;
        Rect expected; // of a (20, 10, 60, 30) child when its 100 × 50 parent becomes 200 × 100
    };
    const Case cases[] = {
        { AutoresizingNone, { 20, 10, 60, 30 } },
        { FlexibleWidth, { 20, 10, 160, 30 } },
        { FlexibleLeftMargin, { 120, 10, 60, 30 } },
        { FlexibleRightMargin, { 20, 10, 60, 30 } },
        { FlexibleWidth | FlexibleHeight, { 20, 10, 160, 80 } },
        // Both margins: in proportion to their sizes (20 and 20), so the child stays centred.
        { FlexibleLeftMargin | FlexibleRightMargin, { 70, 10, 60, 30 } },
        // Margin and width share 100 by 20 : 60.
        { FlexibleLeftMargin | FlexibleWidth, { 45, 10, 135, 30 } },
        { FlexibleTopMargin | FlexibleBottomMargin, { 20, 35, 60, 30 } },
    };
    for (const auto& c : cases) {
        auto parent = makeView({ 0, 0, 100, 50 });
        auto child = makeView({ 20, 10, 60, 30 });
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({ 0, 0, 200, 100 });
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }

    // A turned child resizes its frame; its bounds take the change with width and height swapped.
    auto parent = makeView({ 0, 0, 100, 100 });
    auto turned = makeView({ 0, 0, 100, 40 });
    turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    turned->setAutoresizingMask(FlexibleWidth);
    parent->addSubview(turned);
    Rect before = turned->frame(); // 40 wide, 100 high
    parent->setFrame({ 0, 0, 150, 100 });
    EXPECT_EQ(turned->frame().size, Size(before.width() + 50, 100));
    EXPECT_EQ(turned->bounds().size, Size(100, before.width() + 50));

    // Switched off on the parent, nothing moves.
    auto fixed = makeView({ 0, 0, 100, 100 });
    auto stretchy = makeView({ 0, 0, 100, 100 });
    stretchy->setAutoresizingMask(FlexibleWidth);
    fixed->setAutoresizesSubviews(false);
    fixed->addSubview(stretchy);
    fixed->setFrame({ 0, 0, 300, 100 });
    EXPECT_EQ(stretchy->frame().width(), 100);
}

TEST(View, ScaleAndTranslationTransformsAreAppliedAroundTheCentre)
{
    testsupport::TestProcess process; // not the default process on the real home
    auto view = makeView({ 100, 100, 40, 20 });
    view->setTransform(AffineTransform::makeScale(2, 3));
    EXPECT_EQ(view->frame(), Rect(80, 80, 80, 60));
    view->setTransform(AffineTransform::makeTranslation(10, -5));
    EXPECT_EQ(view->frame(), Rect(110, 95, 40, 20));
    // The frame of a 45° turn is the bounding box of the turned corners.
    view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4));
    double side = (40 + 20) / std::numbers::sqrt2;
    EXPECT_NEAR(view->frame().width(), side, 1e-9);
    EXPECT_NEAR(view->frame().height(), side, 1e-9);
    EXPECT_EQ(view->center(), Point(120, 110));
}

TEST_F(ViewFixture, ConversionsFollowTransformsAndCrossWindows)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    auto turned = makeView({ 100, 100, 100, 50 });
    turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window->addSubview(turned);
    // Turned clockwise about its centre (150, 125): its top-left corner lands top-right.
    Point corner = turned->convertPointTo({ 0, 0 }, window.get());
    EXPECT_NEAR(corner.x, 175, 1e-9);
    EXPECT_NEAR(corner.y, 75, 1e-9);
    Point back = turned->convertPointFrom({ 175, 75 }, window.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    EXPECT_EQ(window->hitTest({ 170, 80 }), turned);
    EXPECT_EQ(window->hitTest({ 110, 110 }), window); // inside the unturned frame only

    // A second window lower on the screen: conversions go through screen coordinates.
    auto lower = std::make_shared<Window>(Rect(0, 300, 320, 268));
    auto inLower = makeView({ 10, 10, 50, 50 });
    lower->addSubview(inLower);
    EXPECT_EQ(inLower->convertPointTo({ 0, 0 }, window.get()), Point(10, 310));
    // A view of no window converts against its root.
    auto loose = makeView({ 5, 5, 10, 10 });
    auto root = makeView({ 50, 50, 100, 100 });
    root->addSubview(loose);
    EXPECT_EQ(loose->convertPointTo({ 0, 0 }, nullptr), Point(5, 5));
}

TEST(View, KeepsSubviewsInOrderThroughTreeOperations)
{
    testsupport::TestProcess process; // not the default process on the real home
    auto parent = makeView({ 0, 0, 100, 100 });
    auto a = makeView({}), b = makeView({}), c = makeView({}), d = makeView({});
    auto order = [&] {
        std::string names;
        for (const auto& v : parent->subviews())
            names += v == a ? "a" : v == b ? "b" : v == c ? "c" : v == d ? "d" : "?";
        return names;
    };
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubviewAt(c, 0);
    EXPECT_EQ(order(), "cab");
    parent->insertSubviewAt(d, 99);
    EXPECT_EQ(order(), "cabd");
    parent->insertSubviewBelow(d, a.get());
    EXPECT_EQ(order(), "cdab");
    parent->insertSubviewAbove(c, b.get());
    EXPECT_EQ(order(), "dabc");
    parent->bringSubviewToFront(d.get());
    EXPECT_EQ(order(), "abcd");
    parent->sendSubviewToBack(c.get());
    EXPECT_EQ(order(), "cabd");
    parent->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(order(), "dabc");
    parent->exchangeSubviewAtIndex(0, 9); // out of range: nothing
    EXPECT_EQ(order(), "dabc");

    // Moving a view to another parent takes it from the first; an ancestor cannot become a child.
    auto other = makeView({});
    other->addSubview(a);
    EXPECT_EQ(order(), "dbc");
    EXPECT_EQ(a->superview(), other);
    a->addSubview(other);
    EXPECT_TRUE(a->subviews().empty());
    a->addSubview(a);
    EXPECT_TRUE(a->subviews().empty());
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());

    // A subview kept elsewhere loses its superview when the superview goes.
    auto orphan = makeView({});
    {
        auto shortLived = makeView({});
        shortLived->addSubview(orphan);
    }
    EXPECT_EQ(orphan->superview(), nullptr);
}

TEST(View, FindsTagsDepthFirstStartingWithItself)
{
    testsupport::TestProcess process; // not the default process on the real home
    auto root = makeView({});
    auto first = makeView({}), deep = makeView({}), second = makeView({});
    root->addSubview(first);
    first->addSubview(deep);
    root->addSubview(second);
    deep->setTag(7);
    second->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), deep);
    root->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

namespace {

// Builds its subviews in its constructor and records its hooks.
class Composite : public View {
public:
    Composite()
        : View(Rect(0, 0, 100, 40))
        , inner(std::make_shared<Counting>(Rect(0, 0, 10, 10)))
    {
        addSubview(inner);
    }
    std::shared_ptr<Counting> inner;
    std::vector<std::string> hooks;

protected:
    void didMoveToSuperview() override { hooks.push_back(superview() ? "superview" : "no superview"); }
    void willMoveToWindow(Window* window) override { hooks.push_back(window ? "will window" : "will no window"); }
    void didMoveToWindow() override { hooks.push_back(window() ? "window" : "no window"); }
};

}

TEST_F(ViewFixture, SubviewsMadeInAConstructorBelongToTheViewAndLayOut)
{
    auto composite = std::make_shared<Composite>();
    EXPECT_EQ(composite->inner->superview(), composite);
    process.runUntilIdle();
    EXPECT_EQ(composite->inner->layouts, 1); // a newly added view lays out once

    auto window = std::make_shared<Window>();
    window->addSubview(composite);
    composite->removeFromSuperview();
    EXPECT_EQ(composite->hooks,
        (std::vector<std::string> { "will window", "window", "superview", "will no window", "no window", "no superview" }));
}

TEST_F(ViewFixture, ApplicationOrdersWindowsByLevelAndTracksTheKeyWindow)
{
    auto& app = Application::shared();
    auto main = std::make_shared<Window>();
    auto overlay = std::make_shared<Window>();
    overlay->setWindowLevel(WindowLevelStatusBar);
    EXPECT_TRUE(app.windows().empty()); // windows start hidden

    overlay->setHidden(false);
    main->makeKeyAndVisible();
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>> { main, overlay }));
    EXPECT_EQ(app.topWindow(), overlay);
    EXPECT_EQ(app.keyWindow(), main);
    EXPECT_TRUE(main->isKeyWindow());

    main->setHidden(true);
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>> { overlay }));
    EXPECT_EQ(app.keyWindow(), nullptr);

    // A window made without a frame covers the screen, of the size the process started with.
    {
        testsupport::TestProcess shortScreen({ .screenSize = std::pair(320.0, 480.0) });
        EXPECT_EQ(std::make_shared<Window>()->frame(), Rect(0, 0, 320, 480));
        EXPECT_EQ(Screen::main().applicationFrame(), Rect(0, 20, 320, 460));
    }
    testsupport::TestProcess next; // a new process's screen has the default size
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 320, 568));
}
