#pragma once

#include "Views/MPMediaPlayer.h"
#include "Views/MPMediaPlayerDelegate.h"
#include "Views/MediaChangeDelegate.h"
#include "Views/PlayerSlider.h"
#include "Views/PlayerSliderDelegate.h"
#include "Views/PlayerToolBarState.h"
#include "Views/ToggleButton.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

// A video played inline by its address: black, with the video's picture, a spinner while it
// loads or stalls, and a tool bar along the bottom (play/pause, seek bar, time, full screen)
// that hides 5.0 s after its last use and comes back with a tap on the video. Full screen is
// the owner's to carry out (MediaChangeDelegate). It pauses while the app is inactive, when the
// network is lost, and leaves its superview at the end of the video.
//
//     auto view = MPMediaPlayerView::initWithFrame_mediaUrl({ 10, top + 10, 300, 228 }, url);
//     view->changeDelegate = owner;
//     container->addSubview(view);
//     view->doPrepareAction();
//     ... view->stopMediaAction(); // before the owner lets it go
class MPMediaPlayerView : public ui::View, public MPMediaPlayerDelegate, public PlayerSliderDelegate {
public:
    enum class VideoGravity { ResizeAspect, ResizeAspectFill };

    // Builds the view and its player; nothing plays yet.
    static std::shared_ptr<MPMediaPlayerView> initWithFrame_mediaUrl(ui::Rect frame, std::string url);
    explicit MPMediaPlayerView(ui::Rect frame); // use initWithFrame_mediaUrl

    void doPrepareAction();
    // Stops for good: the owner sends it before it lets the view go.
    void stopMediaAction();
    // Toggles full screen and tells the owner.
    void modelButtonAction(ToggleButton& button);
    // Lays the controls out again after the owner changed the frame (turned a quarter when `rotated`).
    void resetToolsViewAction(bool rotated);
    void toggleVideoGravity();
    VideoGravity videoGravity() const { return m_gravity; }

    // The player whose pictures the view shows; setting one shows it aspect-fit.
    std::shared_ptr<services::MediaPlayer> player() const { return m_player; }
    void setPlayer(std::shared_ptr<services::MediaPlayer> player);

    // Play and pause, through the play button.
    void doPlayAction(bool play);
    void playButtonAction(ToggleButton& button);

    // The tool bar: 0 before the video is ready, 1 hidden, 2 moving, 3 shown.
    void setMToolBarStatus(int32_t status) { m_toolBar.setStatus(status); }
    int32_t toolBarStatus() const { return m_toolBar.status(); }
    bool isToolBarHidePending() const { return m_toolBar.isHidePending(); }
    void showToolBar_withAnimation(bool show, bool animated) { m_toolBar.show(show, animated); }
    // A tap on the video.
    void handleSwipe() { m_toolBar.tap(); }

    // The seek bar.
    void beginScrubbing();
    void endScrubbing();
    void scrub(ui::View* sender);
    void setTimeTitle_time(double total, double current);

    // The notifications of the end of the video and of the app's state.
    void addMediaPlayNoti(bool add);
    void playerItemDidReachEnd();
    void applicationWillResignActiveMoviePlay();
    void applicationDidBecomeActiveMoviePlay();

    // MPMediaPlayerDelegate
    void syncSlider() override;
    void readyForPlay(MPMediaPlayer& player) override;
    void failedToLoad(MPMediaPlayer&) override { }
    void playbackLikelyToKeepUp(bool keepUp) override;
    void playRateChanged() override;
    // PlayerSliderDelegate
    void sliderToValueAction(float value) override;

    // The video's picture for the present time, fitted or filled into the bounds.
    void draw(ui::Painter& painter) override;

    double x { 0 };
    double y { 0 };
    std::weak_ptr<MediaChangeDelegate> changeDelegate;
    std::shared_ptr<MPMediaPlayer> mPlayer;
    std::shared_ptr<ui::View> toolsView;
    std::shared_ptr<ToggleButton> playButton; // on: playing
    std::shared_ptr<ToggleButton> modelButton; // on: full screen
    std::shared_ptr<PlayerSlider> mSlider; // 0 to 100
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ActivityIndicator> activeView;
    bool _isPlaying { false }; // playing when the app went inactive
    double _lastTimePosition { 0 };
    bool isFullPlay { false };
    double mediaSeakableDuration { -1 };
    bool _keepUpAppeared { false };
    bool _keepUpStoped { false };
    std::shared_ptr<ui::Button> actionButton;

private:
    void build(std::string url);
    // The end of the first seekable range of the current item, when there is one.
    std::optional<double> seekableEnd() const;
    void getSeakableDurationAction();

    PlayerToolBarState m_toolBar;
    std::shared_ptr<services::MediaPlayer> m_player;
    VideoGravity m_gravity { VideoGravity::ResizeAspect };
    bool m_observing { false };
};
