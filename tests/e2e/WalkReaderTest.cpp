// The walk's waits: for the animations the app started to end, and a failed step's line naming what
// it waited for in vain.

#include "app/WalkReader.h"
#include "app/WalkStep.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/View.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class WalkReaderWaits : public ::testing::Test {
protected:
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
};

}

TEST_F(WalkReaderWaits, AnimationsEndWithTheirCompletionsAndWhatTheyStart)
{
    WalkReader r({});
    auto& loop = base::RunLoop::main();
    auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, 10, 10 });
    std::vector<std::string> ended;
    const double start = loop.now();
    // A fade whose completion starts a second one after a delay: 0.2 s, then 0.1 s + 0.1 s.
    ui::View::animate(0.2, [&] { view->setAlpha(0.5); }, [&](bool) {
        ended.push_back("fade");
        ui::View::animate(0.1, 0.1, ui::AnimationNone, [&] { view->setAlpha(1); }, [&](bool) { ended.push_back("chained"); });
    });
    // A layer animation, added on a later turn as a tap's reply would.
    loop.post([&] {
        ui::BasicAnimation grow { .keyPath = "transform.scale", .fromValue = 1.0, .toValue = 2.0, .duration = 0.3 };
        view->layer().addAnimation(grow, "grow");
    });
    // One that repeats never ends: it is not waited for.
    ui::View::animate(5.0, 0, ui::AnimationRepeat, [&] { view->setAlpha(0.2); }, [&](bool) { ended.push_back("repeating"); });

    EXPECT_TRUE(r.waitForAnimationsEnded());
    EXPECT_EQ(ended, (std::vector<std::string> { "fade", "chained" }));
    EXPECT_EQ(view->layer().animationForKey("grow"), nullptr);
    EXPECT_GE(loop.now() - start, 0.4);
    EXPECT_TRUE(r.waitFor([] { return true; }));
}

TEST_F(WalkReaderWaits, APushedScreenSettlesWhenItsSlideEndsHoweverLongItTakes)
{
    WalkReader r({});
    auto container = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 480 });
    bool ended = false;
    // A slide longer than a push's own, as a slower transition or a loaded machine stretches it.
    ui::View::animate(0.8, [&] { container->setAlpha(0.5); }, [&](bool) { ended = true; });
    r.settleAfterPush();
    EXPECT_TRUE(ended);
}

TEST_F(WalkReaderWaits, EndsAtOnceWhenNothingMoves)
{
    WalkReader r({});
    auto& loop = base::RunLoop::main();
    bool posted = false;
    loop.post([&posted] { posted = true; });
    const double start = loop.now();
    EXPECT_TRUE(r.waitForAnimationsEnded());
    EXPECT_TRUE(posted);
    EXPECT_LT(loop.now() - start, 0.1);
}

TEST_F(WalkReaderWaits, AFailedStepSaysWhatItWaitedForInVain)
{
    WalkReader r({ .stepLimit = 0.2 });
    struct Case {
        WalkStep::Result result;
        std::string shown;
    };
    for (const Case& c : { Case { WalkStep::Result::Failed, "no editor; waited 0.2 s in vain for the editor on top; the home on top" },
             Case { WalkStep::Result::WentOn, "no editor" }, Case { WalkStep::Result::Passed, "no editor" } }) {
        r.startStep();
        EXPECT_TRUE(r.waitFor("the channel's rows", [] { return true; }));
        EXPECT_FALSE(r.waitFor("the editor on top", [] { return false; }));
        EXPECT_FALSE(r.waitFor("the home on top", [] { return false; }));
        WalkStep step { .shown = "no editor", .result = c.result };
        r.endStep(step);
        EXPECT_EQ(step.shown, c.shown);
        EXPECT_EQ(step.facts.texts["waited for"], "the editor on top; the home on top");
    }
    // The next step starts afresh.
    r.startStep();
    WalkStep step { .shown = "no editor", .result = WalkStep::Result::Failed };
    r.endStep(step);
    EXPECT_EQ(step.shown, "no editor");
    EXPECT_TRUE(step.facts.texts.empty());
}
