/*
 * Checks the views that tell the user about waiting, results and errors: a busy overlay, a short
 * text notice, a progress strip, an empty placeholder and a connection error. The fixture supplies
 * a key window, a screen view inside it and a recorder of animations. Time passes when a test
 * advances the process, so delays and fades can be checked just before and just after they end.
 * The overlay counts as showing until its fade-out is over, which is why the tests add the fade
 * time to a delay.
 */
#include "Views/CommonActivityView.h"
#include "Views/CommonAutoAlertView.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

class FeedbackViews : public ::testing::Test {
protected:
    FeedbackViews()
    {
        // show() takes no parent and puts its view in the key window, so the window must be made
        // key first.
        window->makeKeyAndVisible();
        window->addSubview(screen);
    }

    // Declared first because members are built in this order: the recorder is installed on the
    // current process, which must exist by then. It is also destroyed last.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 568 });
};

TEST_F(FeedbackViews, TheBusyOverlayFadesInAndOutAroundItsShowing)
{
    auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 504 }, "提交中...");
    overlay->showForView(screen);
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_EQ(overlay->textLabel()->text(), "提交中...");
    // A square of 102 centred in the overlay: (320 - 102) / 2 = 109 and (504 - 102) / 2 = 201.
    EXPECT_EQ(overlay->bezelView()->frame(), (ui::Rect { 109, 201, 102, 102 }));
    EXPECT_TRUE(overlay->activity()->isAnimating());
    auto* fadeIn = animations->lastChange(overlay.get(), "alpha");
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_DOUBLE_EQ(fadeIn->duration, CommonActivityView::FadeDuration);
    EXPECT_EQ(fadeIn->options, unsigned(ui::AnimationCurveEaseInOut));
    // The alpha reads 1 at once, although the fade has not been given any time to run.
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1);

    overlay->dismiss();
    // Dismissing only starts the fade; the overlay leaves its parent when the fade has ended.
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_DOUBLE_EQ(overlay->bezelView()->alpha(), CommonActivityView::FaintAlpha);
    process.advance(CommonActivityView::FadeDuration);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(overlay->superview(), nullptr);
}

// A dismiss from another thread leaves the overlay alone until the main loop runs the work, and
// returns only after it.
TEST_F(FeedbackViews, ADismissFromAnotherThreadRunsOnTheMainThreadAndWaitsForIt)
{
    auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 504 }, "请稍候...");
    overlay->showForView(screen);
    process.advance(CommonActivityView::FadeDuration);
    ASSERT_DOUBLE_EQ(overlay->bezelView()->alpha(), 1);
    // Read before the thread starts, so a different count later means that the thread has posted
    // its work.
    const size_t pending = process.loop().pendingCount();

    // Written by the other thread and read by this one, so it must be atomic.
    std::atomic<bool> returned { false };
    std::thread other([&] {
        overlay->dismiss();
        returned = true;
        process.loop().post([] { }); // wakes the waiting loop
    });
    // Until the other thread has handed its work to the main loop (or, wrongly, done it itself).
    while (process.loop().pendingCount() == pending && !returned)
        std::this_thread::yield();
    EXPECT_FALSE(returned) << "it waits for the main thread";
    EXPECT_DOUBLE_EQ(overlay->bezelView()->alpha(), 1) << "nothing changed off the main thread";
    EXPECT_TRUE(process.loop().runUntil([&] { return returned.load(); }, 30));
    // Joining has to come after the loop has run. Before that, this thread would wait for the
    // other while the other waits for the main loop, and neither could go on.
    other.join();
    EXPECT_DOUBLE_EQ(overlay->bezelView()->alpha(), CommonActivityView::FaintAlpha);
    process.advance(CommonActivityView::FadeDuration);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(FeedbackViews, ADurationAboveZeroDismissesAShowingOverlayAfterIt)
{
    auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 504 }, "请稍候...");
    overlay->setDuration(0);
    overlay->setDuration(-1);
    // Zero and a negative value both leave the duration at 0, which means no automatic dismissal.
    EXPECT_DOUBLE_EQ(overlay->duration(), 0);
    overlay->showForView(screen);
    process.advance(10);
    EXPECT_TRUE(overlay->isShowing());

    // Setting a duration on an overlay that is already showing starts the countdown from now.
    overlay->setDuration(2);
    process.advance(1.9);
    EXPECT_TRUE(overlay->isShowing());
    // The first 0.1 completes the 2 seconds, and the rest lets the fade finish.
    process.advance(0.1 + CommonActivityView::FadeDuration);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(FeedbackViews, TheOverlayCanStandAtAPointWithoutItsMask)
{
    const struct {
        bool mask;
        // Without a mask the view behind the bezel keeps an empty frame.
        ui::Rect maskFrame;
    } cases[] = { { true, { 0, 0, 320, 504 } }, { false, {} } };
    for (const auto& c : cases) {
        auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 504 }, "请稍候...");
        EXPECT_EQ(overlay->msgStr(), "请稍候...");
        // A message changed before the showing replaces the one given at creation.
        overlay->setMsgStr("提交中...");
        overlay->showForView_atPosition_isMask(screen, { 100, 150 }, c.mask);
        EXPECT_TRUE(overlay->isShowing()) << c.mask;
        EXPECT_EQ(overlay->superview(), screen) << c.mask;
        EXPECT_EQ(overlay->textLabel()->text(), "提交中...") << c.mask;
        EXPECT_EQ(overlay->bezelView()->center(), (ui::Point { 100, 150 })) << c.mask;
        EXPECT_EQ(overlay->transparent()->frame(), c.maskFrame) << c.mask;
        overlay->dismiss();
        process.advance(CommonActivityView::FadeDuration);
    }
}

TEST_F(FeedbackViews, ADelayedDismissActsOnlyOnAShowingOverlayAndOnlyAfterADelay)
{
    auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 504 }, "请稍候...");
    overlay->dismissAfterDelay(1); // not showing: nothing is scheduled
    overlay->showForView(screen);
    process.advance(5);
    EXPECT_TRUE(overlay->isShowing());
    // Neither zero nor a negative delay dismisses at once; both are ignored.
    overlay->dismissAfterDelay(0);
    overlay->dismissAfterDelay(-1);
    process.advance(5);
    EXPECT_TRUE(overlay->isShowing());

    overlay->dismissAfterDelay(2);
    process.advance(1.9);
    EXPECT_TRUE(overlay->isShowing());
    process.advance(0.1 + CommonActivityView::FadeDuration);
    EXPECT_FALSE(overlay->isShowing());
}

TEST_F(FeedbackViews, TheTextNoticeShowsWithoutMaskOrSpinnerForOneSecond)
{
    auto notice = CommonAutoAlertView::initWithMsg("已收藏");
    // Centred across the 320-point window: (320 - 220) / 2 = 50.
    EXPECT_EQ(notice->frame(), (ui::Rect { 50, 360, 220, 44 }));
    EXPECT_EQ(notice->transparent()->superview(), nullptr);
    EXPECT_EQ(notice->activity()->superview(), nullptr);
    EXPECT_EQ(notice->bezelView()->frame(), (ui::Rect { 0, 0, 220, 44 }));
    notice->show();
    EXPECT_EQ(notice->superview(), window);
    process.advance(1 + CommonActivityView::FadeDuration);
    EXPECT_EQ(notice->superview(), nullptr);
}

TEST_F(FeedbackViews, TheKeyWindowsTaggedOverlayCanBeDismissedByTag)
{
    auto overlay = CommonActivityView::initWithFrame_message({ 0, 0, 320, 568 }, "请稍候...");
    overlay->show();
    // The overlay is in the key window but lacks the tag, so this call passes it by.
    CommonActivityView::dismissCommonActivityView();
    process.advance(1);
    EXPECT_TRUE(overlay->isShowing());
    overlay->setTag(CommonActivityView::DismissableTag);
    CommonActivityView::dismissCommonActivityView();
    process.advance(CommonActivityView::FadeDuration);
    EXPECT_FALSE(overlay->isShowing());
}

TEST_F(FeedbackViews, TheProgressStripEndsItsPassAfterFinishingAndKeepsOneLoop)
{
    // Counts the recorded frame changes of the first image, one for each pass of the strip.
    auto passes = [&](const PercentActivityView& strip) {
        return std::ranges::count_if(animations->entries(),
            [&](const auto& entry) { return entry.changed(strip.percentImageView1().get(), "frame"); });
    };
    auto strip = std::make_shared<PercentActivityView>(ui::Rect { 0, 64, 320, 2.5 });
    EXPECT_EQ(strip->percentImageView1()->frame(), (ui::Rect { -320, 0, 320, 2.5 }));
    strip->setFinished(false);
    strip->showForView(screen);
    // The frames already hold the end of the first pass: both images move right by one width, the
    // first from -320 to 0.
    EXPECT_EQ(strip->percentImageView1()->frame().origin.x, 0);
    EXPECT_EQ(strip->percentImageView2()->frame().origin.x, 320);
    process.advance(2.5);
    // The counts fit passes of about one second: starts at 0, 1 and 2 fall within 2.5 seconds.
    EXPECT_EQ(passes(*strip), 3);

    // Finished and removed by its screen, then shown again within the same pass.
    strip->setFinished(true);
    strip->removeFromSuperview();
    strip->setFinished(false);
    strip->showForView(screen);
    process.advance(3);
    // The loop that was running carries on with starts at 3, 4 and 5, up to 5.5 seconds. A second
    // loop begun by the new showing would push the count above 6.
    EXPECT_EQ(passes(*strip), 6);

    strip->setFinished(true);
    // Finishing doesn't cut the pass short, so the strip gets time to complete it and go.
    process.advance(0.6);
    EXPECT_EQ(strip->superview(), nullptr);
    EXPECT_DOUBLE_EQ(strip->alpha(), 0);
    process.advance(3);
    EXPECT_EQ(passes(*strip), 6);
}

TEST_F(FeedbackViews, TheEmptyPlaceholderNeverShowsItsPicture)
{
    auto placeholder = ExpectionHandleView::instanseFromNib();
    placeholder->setFrame({ 0, 0, 320, 400 });
    placeholder->errImg()->setImage(ui::Image::named("小人暂无"));
    placeholder->errImg()->setFrame({ 110, 30, 100, 100 });
    screen->addSubview(placeholder);
    // Adding the placeholder to a parent empties the picture's frame and gives the label the whole
    // area.
    EXPECT_TRUE(placeholder->errImg()->frame().isEmpty());
    EXPECT_EQ(placeholder->errLabel()->frame(), (ui::Rect { 0, 0, 320, 400 }));

    // The frame is set again because removal from the parent must empty it too.
    placeholder->errImg()->setFrame({ 110, 30, 100, 100 });
    placeholder->removeFromSuperview();
    EXPECT_TRUE(placeholder->errImg()->frame().isEmpty());
}

TEST_F(FeedbackViews, TheCannotConnectViewPutsItsButtonOverTheText)
{
    auto error = std::make_shared<WaitSingleError>(ui::Rect { 0, 50, 320, 400 });
    screen->addSubview(error);
    EXPECT_EQ(error->errLabel()->text(), "很抱歉，无法与服务器连接");
    // The point is the middle of the view in window coordinates: 50 + 400 / 2 = 250. The button
    // has to win the hit test there for a tap on the text to reach it.
    EXPECT_EQ(window->hitTest({ 160, 250 }), error->btn());
}

}
