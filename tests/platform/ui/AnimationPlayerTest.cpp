/*
 * Drives the animation player on a loop whose clock moves only when told to, so each expected
 * position can be worked out exactly. A view takes its end values as soon as an animation is made.
 * The object that `frameAt` returns puts the values for a given moment on the view, and once it is
 * gone the view has its end values again. Each frame is therefore held in a small block, with the
 * model checked outside it.
 */
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

// A window with one view, the player installed, on the manual clock.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything animates, because an observer hears only of animations made
        // after it.
        AnimationObserver::install(player);
        window->addSubview(view);
        window->makeKeyAndVisible();
    }

    double now() { return process.loop().now(); }

    testsupport::TestProcess process;
    std::shared_ptr<AnimationPlayer> player = std::make_shared<AnimationPlayer>();
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    std::shared_ptr<View> view = std::make_shared<View>(Rect(0, 0, 100, 100));
};

}

TEST(AnimationPlayerCurve, RunsFromStartToEndAlongEachCurve)
{
    // Where `low` equals `high` the value is exact but for rounding; the eased curves are held to
    // a band.
    struct Case {
        const char* name;
        TimingFunction curve;
        double time;
        double low, high;
    } cases[] = {
        { "linear, middle", TimingFunction::linear(), 0.5, 0.5, 0.5 },
        { "ease in and out, middle", TimingFunction::easeInEaseOut(), 0.5, 0.5, 0.5 },
        { "ease in, slow start", TimingFunction::easeIn(), 0.3, 0.05, 0.2 },
        { "ease out, fast start", TimingFunction::easeOut(), 0.3, 0.4, 0.6 },
        { "before the start", TimingFunction::easeOut(), -1, 0, 0 },
        { "past the end", TimingFunction::easeIn(), 2, 1, 1 },
    };
    for (const auto& c : cases) {
        const double value = AnimationPlayer::curveValue(c.curve, c.time);
        EXPECT_GE(value, c.low - 1e-6) << c.name;
        EXPECT_LE(value, c.high + 1e-6) << c.name;
    }
}

TEST_F(AnimationPlayerTest, AFrameShowsTheInBetweenValuesAndLeavesTheViewAtItsEnd)
{
    const double start = now();
    View::animate(0.4, 0, AnimationCurveLinear, [&] {
        view->setFrame({ 200, 0, 100, 100 });
        view->setAlpha(0);
    });
    // The model has its end values at once, as headless.
    EXPECT_EQ(view->center(), Point(250, 50));
    EXPECT_TRUE(player->isAnimating(start + 0.1));
    {
        // A quarter of the way through: the centre's x is 50 + 200 × 0.25 = 100 and alpha is 1 -
        // 0.25 = 0.75.
        auto frame = player->frameAt(start + 0.1);
        EXPECT_NEAR(view->center().x, 100, 1e-6);
        EXPECT_NEAR(view->alpha(), 0.75, 1e-6);
    }
    EXPECT_EQ(view->center(), Point(250, 50));
    EXPECT_EQ(view->alpha(), 0);
    // The end is exclusive: at exactly 0.4 nothing runs any more, and a frame shows the end
    // values.
    EXPECT_FALSE(player->isAnimating(start + 0.4));
    {
        auto frame = player->frameAt(start + 0.4);
        EXPECT_EQ(view->center(), Point(250, 50));
    }
}

TEST_F(AnimationPlayerTest, ADelayedAnimationWaitsAtItsStartAndANewOneGoesOnFromWhereTheViewShows)
{
    const double start = now();
    View::animate(0.2, 0.1, AnimationCurveLinear, [&] { view->setCenter({ 150, 50 }); });
    {
        auto frame = player->frameAt(start + 0.05);
        EXPECT_EQ(view->center(), Point(50, 50));
    }
    process.loop().advance(0.2); // halfway: the view shows at x 100
    // Starts from the 100 on show, not from the model's 150, so halfway to 50 it is at 75; from
    // 150 it would be at 100.
    View::animate(0.2, 0, AnimationCurveLinear, [&] { view->setCenter({ 50, 50 }); });
    {
        auto frame = player->frameAt(now());
        EXPECT_NEAR(view->center().x, 100, 1e-6);
    }
    {
        auto frame = player->frameAt(now() + 0.1);
        EXPECT_NEAR(view->center().x, 75, 1e-6);
    }
}

TEST_F(AnimationPlayerTest, ALayerFadeMovesAndAViewOffScreenStops)
{
    const double start = now();
    BasicAnimation fade;
    fade.keyPath = "opacity";
    fade.fromValue = 0.0;
    fade.toValue = 1.0;
    fade.duration = 0.5;
    fade.timing = TimingFunction::linear();
    view->layer().addAnimation(fade, "fade");
    {
        auto frame = player->frameAt(start + 0.25);
        EXPECT_NEAR(view->alpha(), 0.5, 1e-6);
    }
    // The fade never touched the model, so alpha is still 1.
    EXPECT_EQ(view->alpha(), 1);
    // An animation with no change, or of a view that left its window, draws nothing.
    View::animate(0.3, [&] { view->setAlpha(1); });
    view->removeFromSuperview();
    // The fade would last until 0.5, so at 0.25 only the view's removal can have stopped it.
    EXPECT_FALSE(player->isAnimating(start + 0.25));
}
