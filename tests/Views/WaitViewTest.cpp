/*
 * Checks the rolling wait view by counting the quarter turns its circle animates as simulated time
 * passes. startRoll begins a turn at once and each turn leads to the next; stopRoll only asks for
 * the end, and the turning goes on until the circle is upright again. The last test checks the
 * texts of the view's variants.
 */
#include "Views/WaitMutibleError.h"
#include "Views/WaitView.h"
#include "Views/WaitViewCannotRoll.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

class WaitViewRoll : public ::testing::Test {
protected:
    // Quarter turns the circle has started so far.
    long turns() const
    {
        // Matched by the current view's circle, so animations of other views or properties do not
        // count.
        return std::ranges::count_if(animations->entries(),
            [&](const auto& entry) { return entry.changed(view->circle().get(), "transform"); });
    }
    bool restsUpright() const
    {
        // a and b are the cosine and sine of the angle. b is 0 at 180° too, so a has to be near 1
        // as well.
        const auto& t = view->circle()->transform();
        return std::abs(t.a - 1) < 1e-9 && std::abs(t.b) < 1e-9;
    }

    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<WaitView> view = std::make_shared<WaitView>(ui::Rect { 0, 237, 320, 94 });
};

TEST_F(WaitViewRoll, TurnsAQuarterEveryStepAndIgnoresASecondStart)
{
    view->startRoll();
    view->startRoll();
    EXPECT_TRUE(view->isRolling());
    EXPECT_EQ(turns(), 1);
    const auto& first = animations->entries().back();
    EXPECT_DOUBLE_EQ(first.duration, WaitView::QuarterTurnDuration);
    EXPECT_EQ(first.options, unsigned(ui::AnimationCurveLinear));
    // Clockwise a quarter turn.
    EXPECT_NEAR(view->circle()->transform().b, 1, 1e-9);
    // Turns start after 0, 1, 2 and 3 steps, which makes four; angle() is already 360 although the
    // fourth turn has only begun.
    process.advance(3 * WaitView::QuarterTurnDuration);
    EXPECT_EQ(turns(), 4);
    EXPECT_EQ(view->angle(), 360);
}

TEST_F(WaitViewRoll, StoppingFinishesTheTurnAndRestsUpright)
{
    struct Case {
        double stopAfter; // seconds after the start
        long turns;
    };
    // Three quarters through the turn, the circle only finishes it; early, it goes on to 360°.
    const Case cases[] = { { 0.95, 4 }, { 0.1, 4 }, { 1.25, 8 } };
    for (const auto& c : cases) {
        // A new view gives each row a circle that has not turned yet, and clearing the recorder
        // keeps the count to this row.
        view = std::make_shared<WaitView>(ui::Rect { 0, 237, 320, 94 });
        animations->clear();
        view->startRoll();
        process.advance(c.stopAfter);
        view->stopRoll();
        // Reads false as soon as the stop is asked for, though the circle is still turning to its
        // end.
        EXPECT_FALSE(view->isRolling()) << c.stopAfter;
        process.advance(5);
        EXPECT_EQ(turns(), c.turns) << c.stopAfter;
        EXPECT_TRUE(restsUpright()) << c.stopAfter;
        EXPECT_FALSE(view->isRolling());
    }
}

TEST_F(WaitViewRoll, StartingDuringTheLastTurnKeepsOneLoopThatAStopEnds)
{
    view->startRoll();
    process.advance(0.1);
    view->stopRoll();
    view->startRoll();
    EXPECT_TRUE(view->isRolling());
    // The time is counted from the first start, as the second start joins the loop that is still
    // finishing its turn.
    process.advance(2.85 - 0.1);
    // One quarter turn per step, not two loops sharing the angle.
    EXPECT_EQ(turns(), 10);
    EXPECT_TRUE(view->isRolling());

    // A screen stops and removes the view only when it reads as rolling.
    ASSERT_TRUE(view->isRolling());
    view->stopRoll();
    process.advance(5);
    long settled = turns();
    // A further wait without new turns shows that the loop has ended, not just that the view reads
    // as stopped.
    process.advance(5);
    EXPECT_EQ(turns(), settled);
    EXPECT_TRUE(restsUpright());
}

TEST(WaitViewVariants, ShowTheirTextsWithoutTheCircle)
{
    testsupport::TestProcess process;
    auto contact = WaitView::initWithContactLoading({ 0, 0, 320, 94 });
    EXPECT_TRUE(contact->showContact());
    EXPECT_EQ(contact->progressLabel()->text(), "0%");
    EXPECT_EQ(contact->tipsLabel()->text(), "正在导入手机通讯录，请稍候...");
    // A plain view has no progress label, so callers must expect null.
    EXPECT_EQ(std::make_shared<WaitView>(ui::Rect { 0, 0, 320, 94 })->progressLabel(), nullptr);

    auto textOnly = std::make_shared<WaitViewCannotRoll>(ui::Rect { 0, 0, 320, 94 });
    EXPECT_TRUE(textOnly->circle()->isHidden());
    EXPECT_EQ(textOnly->tipsLabel()->text(), "正在加载，请稍候...");

    auto error = std::make_shared<WaitMutibleError>(ui::Rect { 0, 0, 320, 94 });
    EXPECT_TRUE(error->circle()->isHidden());
    EXPECT_EQ(error->titleLabel()->text(), "很抱歉，无法与服务器连接");
    EXPECT_EQ(error->titleLabel2()->text(), "下拉重新加载数据");
}

}
