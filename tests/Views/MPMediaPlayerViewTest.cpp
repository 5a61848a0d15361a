/*
 * Runs the player view against a fake media engine and simulated time, with PlayerView building
 * the process, engine, owner, container and view that most tests share. A test starts in the
 * loading state, calls ready() to make the video playable, then drives the view through its
 * actions, the slider, the item's stall flag or the app's state. Results are read back from the
 * player, the labels and buttons, and the list of wishes kept by Owner. The last test covers
 * ToggleButton by itself.
 */
#include "Views/MPMediaPlayerView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "support/FakeMediaEngine.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kUrl = "http://127.0.0.1/media/hill.mp4";

// The owner's side: records each full-screen wish, and whether the view still sat in its
// container when it was told.
class Owner final : public MediaChangeDelegate {
public:
    std::vector<std::string> told;
    std::shared_ptr<ui::View> container;
    // Weak, so that recording does not keep the view alive; once the view is gone, lock() gives
    // null and the wish is logged as "removed".
    std::weak_ptr<ui::View> view;

    void changeViewFrameAction(bool fullScreen) override
    {
        auto shown = view.lock();
        const bool inContainer = shown && shown->superview() == container;
        told.push_back(std::string(fullScreen ? "full" : "embedded") + (inContainer ? " in container" : " removed"));
    }
};

// Members are initialised from top to bottom, so the process and the fake engine are in place
// before the view is created. Keep that order when adding members.
struct PlayerView {
    testsupport::TestProcess process { { .reachable = true } };
    std::shared_ptr<testsupport::FakeMediaEngine> engine = testsupport::FakeMediaEngine::install();
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<ui::View> container = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MPMediaPlayerView> view = MPMediaPlayerView::initWithFrame_mediaUrl({ 10, 110, 300, 228 }, kUrl);

    PlayerView()
    {
        ui::Application::shared().setApplicationState(ui::ApplicationState::Active);
        // The owner is wired up before the view is attached and prepared, so a wish sent at any
        // point from then on is compared with the right container.
        owner->container = container;
        owner->view = view;
        view->changeDelegate = owner;
        container->addSubview(view);
        view->doPrepareAction();
    }

    // The video opens with `duration` seconds and becomes ready; playback starts.
    void ready(double duration = 100)
    {
        engine->finishOpening(duration);
        // Drains the queued work, so a test can read the view's state straight after ready()
        // returns.
        process.runUntilIdle();
    }

    std::shared_ptr<services::MediaPlayerItem> item() const { return view->mPlayer->currentItem(); }
    // Both conditions count: the bar may be hidden outright or merely faded to transparent.
    bool toolBarVisible() const { return !view->toolsView->isHidden() && view->toolsView->alpha() > 0; }
};

}

TEST(MPMediaPlayerView, LoadsWithTheSpinnerThenPlaysWithTheToolBarShown)
{
    PlayerView p;
    EXPECT_EQ(p.engine->openedUrls(), std::vector<std::string> { kUrl });
    EXPECT_TRUE(p.view->activeView->isAnimating());
    EXPECT_TRUE(p.view->toolsView->isHidden());
    // The status values seen in these tests are 0 before the video is ready, 3 shown, 2 fading out
    // and 1 hidden.
    EXPECT_EQ(p.view->toolBarStatus(), 0);
    p.view->handleSwipe();
    EXPECT_EQ(p.view->toolBarStatus(), 0) << "taps do nothing before the video is ready";
    EXPECT_EQ(p.view->timeLabel->text(), "--:--/--:--");

    p.ready(95.9);
    EXPECT_FALSE(p.view->activeView->isAnimating());
    EXPECT_TRUE(p.toolBarVisible());
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    EXPECT_TRUE(p.view->mPlayer->playing());
    EXPECT_TRUE(p.view->playButton->isOn());
    EXPECT_DOUBLE_EQ(p.view->mediaSeakableDuration, 95.9);

    // Progress every 0.5 s.
    p.view->mPlayer->seekToTime(60.7);
    p.process.advance(0.5);
    // The seek to 60.7 s plus 0.5 s of play gives 61.2 s. The label drops the fractions, so 61.2
    // reads 01:01 and 95.9 reads 01:35, while the slider keeps them: 100 × 61.2 / 95.9 is about
    // 63.8.
    EXPECT_EQ(p.view->timeLabel->text(), "01:01/01:35");
    EXPECT_NEAR(p.view->mSlider->value(), 100 * 61.2 / 95.9, 1e-9);
    ASSERT_TRUE(p.view->player()->currentFrame());
}

TEST(MPMediaPlayerView, ShowsNothingButTheSpinnerForAVideoThatCannotBeRead)
{
    PlayerView p;
    p.engine->failOpening();
    p.process.runUntilIdle();
    // Ten seconds is well past the tool bar's five, so a late change after the failed opening
    // would show up here.
    p.process.advance(10);
    EXPECT_TRUE(p.view->activeView->isAnimating());
    EXPECT_TRUE(p.view->toolsView->isHidden());
    p.view->handleSwipe();
    EXPECT_EQ(p.view->toolBarStatus(), 0);
}

TEST(MPMediaPlayerView, TheToolBarHidesFiveSecondsAfterItsLastUseButNotWhileTheSeekBarIsHeld)
{
    PlayerView p;
    p.ready();
    p.process.advance(4.9);
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    p.process.advance(0.1);
    EXPECT_EQ(p.view->toolBarStatus(), 2) << "fading";
    // The 0.3 s fade follows the 5 s wait, which is why the status passes through 2 before it
    // settles on 1.
    p.process.advance(0.3);
    EXPECT_EQ(p.view->toolBarStatus(), 1);
    EXPECT_FALSE(p.toolBarVisible());

    // Taps toggle at once.
    p.view->handleSwipe();
    p.process.runUntilIdle();
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    EXPECT_TRUE(p.toolBarVisible());
    p.view->handleSwipe();
    p.process.runUntilIdle();
    EXPECT_EQ(p.view->toolBarStatus(), 1);
    p.view->handleSwipe();
    p.process.runUntilIdle();

    // A use restarts the 5 s.
    p.process.advance(3);
    p.view->playButtonAction(*p.view->playButton);
    // 3 + 4.9 = 7.9 s have passed since the bar was shown, so it is still up only because the
    // button press restarted the count.
    p.process.advance(4.9);
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    EXPECT_FALSE(p.view->mPlayer->playing()) << "the button paused";

    // Held while scrubbing, however long; hidden 5 s after the release.
    p.view->beginScrubbing();
    p.process.advance(20);
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    p.view->endScrubbing();
    p.process.advance(4.9);
    EXPECT_EQ(p.view->toolBarStatus(), 3);
    // 4.9 + 0.4 = 5.3 s after the release: the 5 s wait and the 0.3 s fade.
    p.process.advance(0.4);
    EXPECT_EQ(p.view->toolBarStatus(), 1);
}

TEST(MPMediaPlayerView, DraggingTheSeekBarSeeksAndATapOnItsTrackJumps)
{
    PlayerView p;
    p.ready(100);
    auto& slider = *p.view->mSlider;
    // Dragging the thumb to the far end asks for 100 % and lands 4 s before the end.
    slider.setValue(98);
    p.view->scrub(&slider);
    EXPECT_DOUBLE_EQ(p.view->mPlayer->currentTime(), 96);
    EXPECT_EQ(p.view->timeLabel->text(), "01:36/01:40");
    slider.setValue(100);
    p.view->scrub(&slider);
    EXPECT_DOUBLE_EQ(p.view->mPlayer->currentTime(), 96);
    // Only a slider seeks.
    p.view->scrub(p.view->playButton.get());
    // Moved to 50 so that a seek made on the button's behalf would show up as 50 s instead of
    // leaving 96.
    slider.setValue(50);
    p.view->scrub(p.view->playButton.get());
    EXPECT_DOUBLE_EQ(p.view->mPlayer->currentTime(), 96);

    // A tap at the left end of the track plus 4 points: the start.
    const auto track = slider.trackRect();
    // The slider still stands at 50, so the left end of the track is away from the thumb and this
    // touch is a tap on the track.
    slider.touchBegan({ track.minX() + 4, track.midY() });
    EXPECT_DOUBLE_EQ(slider.value(), 0);
    EXPECT_DOUBLE_EQ(p.view->mPlayer->currentTime(), 0);
    EXPECT_TRUE(p.view->mPlayer->isSliderScrubing()) << "the touch goes on as a drag";
    // The scrubbing state lasts from touchBegan to touchEnded; without the release the player
    // would still count as being scrubbed.
    slider.touchEnded({ track.minX() + 4, track.midY() });
    EXPECT_FALSE(p.view->mPlayer->isSliderScrubing());
}

TEST(MPMediaPlayerView, SeekingAndProgressDoNothingBeforeTheVideoIsReady)
{
    PlayerView p;
    p.view->mSlider->setValue(50);
    p.view->scrub(p.view->mSlider.get());
    // With no duration known there is no position to show, so the slider keeps the 50 set above
    // and the label keeps its dashes.
    p.view->syncSlider();
    EXPECT_EQ(p.view->timeLabel->text(), "--:--/--:--");
    EXPECT_EQ(p.view->mSlider->value(), 50);
}

TEST(MPMediaPlayerView, PausesWhenTheAppGoesInactiveAndResumesOnlyWhatWasPlaying)
{
    PlayerView p;
    p.ready();
    auto& app = ui::Application::shared();
    app.setApplicationState(ui::ApplicationState::Background);
    EXPECT_FALSE(p.view->mPlayer->playing());
    app.setApplicationState(ui::ApplicationState::Active);
    EXPECT_TRUE(p.view->mPlayer->playing());

    // Paused before the app leaves the foreground, so there is nothing to resume on return.
    // Inactive is used here and Background above, which covers both ways of leaving the active
    // state.
    p.view->doPlayAction(false);
    app.setApplicationState(ui::ApplicationState::Inactive);
    app.setApplicationState(ui::ApplicationState::Active);
    EXPECT_FALSE(p.view->mPlayer->playing()) << "paused by the reader, it stays paused";
}

TEST(MPMediaPlayerView, SpinsWhileStalledAndALostNetworkPausesAndStopsTheSpinner)
{
    PlayerView p;
    p.ready();
    // With the network reachable a stall is taken as buffering: the spinner turns, but the player
    // stays in its playing state and the spinner stops once the item keeps up.
    p.item()->setPlaybackLikelyToKeepUp(false);
    EXPECT_TRUE(p.view->activeView->isAnimating());
    EXPECT_TRUE(p.view->mPlayer->playing());
    p.item()->setPlaybackLikelyToKeepUp(true);
    EXPECT_FALSE(p.view->activeView->isAnimating());

    p.process.context().setReachable(false); // the network goes away while the video plays
    // The same stall signal as above, but with the network unreachable it ends in a pause.
    // Reachability has to be changed first, so that it is already false when the stall is
    // reported.
    p.item()->setPlaybackLikelyToKeepUp(false);
    EXPECT_FALSE(p.view->mPlayer->playing());
    EXPECT_FALSE(p.view->activeView->isAnimating());
    EXPECT_FALSE(p.view->playButton->isOn()) << "the reader resumes with the play button";
}

TEST(MPMediaPlayerView, AtTheEndInFullScreenTheOwnerLeavesFullScreenFirstThenTheViewIsRemoved)
{
    PlayerView p;
    p.ready(10);
    p.view->modelButtonAction(*p.view->modelButton);
    EXPECT_TRUE(p.view->modelButton->isOn());
    // Plays the 10 s video to its end. The owner hears "embedded" while the view is still in its
    // container, which lets it restore its layout before the view goes.
    p.process.advance(10);
    EXPECT_EQ(p.owner->told, (std::vector<std::string> { "full in container", "embedded in container" }));
    EXPECT_FALSE(p.view->superview());
    // Only the size collapses to zero; the origin (10, 110) from the initial frame stays.
    EXPECT_EQ(p.view->frame(), (ui::Rect { 10, 110, 0, 0 }));
    // No longer listening: another item's end or the app's state reach it no more.
    base::NotificationCenter::defaultCenter().post(services::MediaPlayer::ItemDidPlayToEndTimeNotification);
    EXPECT_EQ(p.owner->told.size(), 2u);
}

TEST(MPMediaPlayerView, StoppingClearsTheTickTheTimerAndThePlayer)
{
    PlayerView p;
    p.ready();
    p.view->stopMediaAction();
    EXPECT_FALSE(p.view->player());
    EXPECT_FALSE(p.view->mPlayer->currentItem());
    EXPECT_FALSE(p.view->mPlayer->mTimeObserver);
    EXPECT_FALSE(p.view->isToolBarHidePending());
    // Twice the 5 s hide delay. A timer left running would have moved the status on from 3;
    // stopping itself does not reset the status.
    p.process.advance(10);
    EXPECT_EQ(p.view->toolBarStatus(), 3);
}

TEST(MPMediaPlayerView, TheGravitySwitchesBetweenFitAndFillAndANewPlayerFits)
{
    PlayerView t;
    using Gravity = MPMediaPlayerView::VideoGravity;
    EXPECT_EQ(t.view->videoGravity(), Gravity::ResizeAspect);
    // Three switches from fit give fill, fit, fill. Ending on fill matters: the new player's
    // return to fit below would otherwise prove nothing.
    for (Gravity expected : { Gravity::ResizeAspectFill, Gravity::ResizeAspect, Gravity::ResizeAspectFill }) {
        t.view->toggleVideoGravity();
        EXPECT_EQ(t.view->videoGravity(), expected);
    }
    t.view->setPlayer(t.view->player());
    EXPECT_EQ(t.view->videoGravity(), Gravity::ResizeAspect);
}

TEST(ToggleButton, ATogglesStateComesBackWhenItWasSetDirectlyMeanwhile)
{
    testsupport::TestProcess process;
    auto button = ToggleButton::buttonWithOnImage_offImage(ui::Image::named("player_pause.png"), ui::Image::named("player_play.png"));
    EXPECT_EQ(button->currentImage(), ui::Image::named("player_play.png"));
    std::vector<bool> told;
    EXPECT_TRUE(button->toggleWithComplete([&](bool on) { told.push_back(on); }));
    EXPECT_EQ(button->currentImage(), ui::Image::named("player_pause.png"));
    // Turns the button off again before the reset delay is over. When the delay ends, the value
    // the toggle set (on) is restored, and the completion has run once with true.
    button->setOn(false);
    process.advance(ToggleButton::resetDelay);
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(button->currentImage(), ui::Image::named("player_pause.png"));
    EXPECT_EQ(told, std::vector<bool> { true });

    // A tap toggles it while autotoggle is on.
    button->touchBegan({ 1, 1 });
    button->touchEnded({ 1, 1 });
    EXPECT_TRUE(button->isOn()) << "the button has no size, so the touch ended outside";
    // With a 40 × 40 frame the point (1, 1) lies inside the button, so the touch that did nothing
    // above now switches it off.
    button->setFrame({ 0, 0, 40, 40 });
    button->touchBegan({ 1, 1 });
    button->touchEnded({ 1, 1 });
    EXPECT_FALSE(button->isOn());
}
