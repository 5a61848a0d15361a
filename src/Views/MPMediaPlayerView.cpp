/*
 * Joins a player, its picture and its controls in one view. build makes the controls and wires
 * them through weak pointers; doPrepareAction then registers for notifications, shows the spinner
 * and starts the load. The player calls back as its delegate: readyForPlay reveals the tool bar
 * and starts playback, and the periodic syncSlider moves the slider and asks for a redraw. Play
 * and pause requests pass through the play button, so its picture and the player agree. A drag
 * sets the player's scrubbing flag, which holds syncSlider off. stopMediaAction ends the sequence
 * and detaches the player.
 */
#include "Views/MPMediaPlayerView.h"

#include "Views/PlayerRules.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Painter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ApplicationNotifications.h"

#include <algorithm>

namespace {

// The tool bar: its ground picture repeated across its width.
class ToolBarView final : public ui::View {
public:
    using ui::View::View;
    void draw(ui::Painter& painter) override
    {
        auto ground = ui::Image::named("player_topshadow.png");
        const ui::Rect b = bounds();
        const double step = ground->size().width;
        // The test of step keeps a picture without width from looping forever. With bounds 300
        // wide and a picture 64 wide, tiles start at 0, 64, 128, 192 and 256, and the last runs on
        // to 320.
        for (double left = b.minX(); step > 0 && left < b.maxX(); left += step)
            painter.drawImage(*ground, { left, b.minY(), step, b.height() });
    }
};

// shared_from_this gives a pointer to the base type, hence the cast. The object must already be
// owned by a shared_ptr, which is why the wiring is done in build and not in the constructor.
template<typename Self>
std::weak_ptr<Self> weakOf(Self* self)
{
    return std::static_pointer_cast<Self>(self->shared_from_this());
}

}

MPMediaPlayerView::MPMediaPlayerView(ui::Rect frame)
    : ui::View(frame)
{
}

std::shared_ptr<MPMediaPlayerView> MPMediaPlayerView::initWithFrame_mediaUrl(ui::Rect frame, std::string url)
{
    auto view = std::make_shared<MPMediaPlayerView>(frame);
    view->build(std::move(url));
    return view;
}

void MPMediaPlayerView::build(std::string url)
{
    const double w = frame().width();
    const double h = frame().height();
    std::weak_ptr<MPMediaPlayerView> weak = weakOf(this);
    // Wraps a control's action so that an event arriving after the view is gone does nothing;
    // during the call the locked pointer keeps the view alive.
    auto run = [weak](auto action) {
        return [weak, action] {
            if (auto self = weak.lock())
                action(*self);
        };
    };

    setBackgroundColor(ui::Color::blackColor());
    mPlayer = MPMediaPlayer::initWithItem_delegate(std::move(url), weak);

    // Covers the whole view and is added first, so the spinner and tool bar added by
    // doPrepareAction lie above it.
    actionButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, w, h });
    actionButton->addTarget(this, ui::ControlEvent::TouchUpInside, run([](MPMediaPlayerView& self) { self.handleSwipe(); }));
    addSubview(actionButton);

    // Centred: in a view of 300 by 228 its origin is 140, 104.
    activeView = std::make_shared<ui::ActivityIndicator>(ui::Rect { (w - 20) / 2, (h - 20) / 2, 20, 20 },
        ui::ActivityIndicatorStyle::WhiteLarge);

    toolsView = std::make_shared<ToolBarView>(ui::Rect { 0, h - 40, w, 40 });

    playButton = ToggleButton::buttonWithOnImage_offImage(ui::Image::named("player_pause.png"), ui::Image::named("player_play.png"));
    playButton->setFrame({ 0, 0, 40, 40 });
    playButton->addTarget(this, ui::ControlEvent::TouchUpInside, run([](MPMediaPlayerView& self) { self.playButtonAction(*self.playButton); }));
    toolsView->addSubview(playButton);
    playButton->setOn(false);
    // The state is changed by playButtonAction alone; a toggle by the button itself as well would
    // undo it.
    playButton->setAutotoggleEnabled(false);

    // Starts 20 above the bar and is 80 high, so its middle falls on the middle of the 40 high
    // bar. The 45 left free at each end clears the two 40 wide buttons.
    mSlider = std::make_shared<PlayerSlider>(ui::Rect { 45, -20, w - 90, 80 });
    mSlider->setAlpha(1);
    mSlider->setBackgroundColor(ui::Color::clearColor());
    mSlider->setMaximumValue(100);
    mSlider->setMinimumValue(0);
    mSlider->delegate = weak;
    mSlider->setMinimumTrackImage(ui::Image::named("player_leftslider.png"));
    mSlider->setMaximumTrackImage(ui::Image::named("player_rightslider.png"));
    mSlider->setThumbImage(ui::Image::named("player_thumb.png"));
    mSlider->addTarget(this, ui::ControlEvent::TouchDown, run([](MPMediaPlayerView& self) { self.beginScrubbing(); }));
    // Every way a touch can end must clear the scrubbing flag, or syncSlider would stay held off
    // after the drag.
    for (auto event : { ui::ControlEvent::TouchUpInside, ui::ControlEvent::TouchUpOutside, ui::ControlEvent::TouchCancel })
        mSlider->addTarget(this, event, run([](MPMediaPlayerView& self) { self.endScrubbing(); }));
    mSlider->addTarget(this, ui::ControlEvent::ValueChanged, run([](MPMediaPlayerView& self) { self.scrub(self.mSlider.get()); }));

    timeLabel = std::make_shared<ui::Label>(ui::Rect { w - 195, 25, 150, 15 });
    timeLabel->setBackgroundColor(ui::Color::clearColor());
    timeLabel->setFont(ui::Font::systemFont(13));
    timeLabel->setTextColor(ui::Color::whiteColor());
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    timeLabel->setText("--:--/--:--");
    toolsView->addSubview(timeLabel);
    toolsView->addSubview(mSlider);

    modelButton = ToggleButton::buttonWithOnImage_offImage(ui::Image::named("player_fullscreen_small.png"),
        ui::Image::named("player_fullscreen_big.png"));
    modelButton->setFrame({ w - 40, 0, 40, 40 });
    modelButton->addTarget(this, ui::ControlEvent::TouchUpInside, run([](MPMediaPlayerView& self) { self.modelButtonAction(*self.modelButton); }));
    toolsView->addSubview(modelButton);
    modelButton->setOn(false);
    modelButton->setAutotoggleEnabled(false);

    // m_toolBar keeps the bar's state; these two hooks tell it whether a drag is under way and let
    // it move the actual view.
    m_toolBar.isScrubbing = [weak] {
        auto self = weak.lock();
        return self && self->mPlayer && self->mPlayer->isSliderScrubing();
    };
    m_toolBar.move = [weak](bool show, double duration, std::function<void()> done) {
        auto self = weak.lock();
        if (!self)
            return;
        auto bar = self->toolsView;
        // The bar is unhidden before it fades in and hidden only after it has faded out, since a
        // hidden view would show nothing of the animation.
        if (show)
            bar->setHidden(false);
        ui::View::animate(duration, [bar, show] { bar->setAlpha(show ? 1 : 0); }, [bar, show, done](bool) {
            if (!show)
                bar->setHidden(true);
            done();
        });
    };
}

void MPMediaPlayerView::doPrepareAction()
{
    addMediaPlayNoti(true);
    setPlayer(mPlayer);
    addSubview(activeView);
    activeView->startAnimating();
    addSubview(toolsView);
    toolsView->setHidden(true);
    // Comes last because the callbacks it leads to use the spinner and the tool bar set up above.
    mPlayer->prepare();
}

void MPMediaPlayerView::setPlayer(std::shared_ptr<services::MediaPlayer> player)
{
    // m_player is the source of the pictures draw paints, while mPlayer is what the controls
    // drive. stopMediaAction clears the first and keeps the second.
    m_player = std::move(player);
    m_gravity = VideoGravity::ResizeAspect;
    setNeedsDisplay();
}

void MPMediaPlayerView::toggleVideoGravity()
{
    m_gravity = m_gravity == VideoGravity::ResizeAspect ? VideoGravity::ResizeAspectFill : VideoGravity::ResizeAspect;
    setNeedsDisplay();
}

void MPMediaPlayerView::draw(ui::Painter& painter)
{
    auto frameImage = m_player ? m_player->currentFrame() : nullptr;
    if (!frameImage || frameImage->size().width <= 0 || frameImage->size().height <= 0)
        return;
    const ui::Rect b = bounds();
    const ui::Size picture = frameImage->size();
    // For a 640 by 360 picture in a 300 by 228 view the ratios are 0.469 and 0.633. Fit takes the
    // smaller and gives 300 by 168.75, with bands above and below; fill takes the larger and gives
    // about 405 by 228.
    const double fit = std::min(b.width() / picture.width, b.height() / picture.height);
    const double fill = std::max(b.width() / picture.width, b.height() / picture.height);
    const double scale = m_gravity == VideoGravity::ResizeAspect ? fit : fill;
    const double width = picture.width * scale;
    const double height = picture.height * scale;
    painter.save();
    // A filled picture is larger than the bounds in one direction, and the clip cuts off what
    // sticks out.
    painter.clipToRect(b);
    painter.drawImage(*frameImage, { b.midX() - width / 2, b.midY() - height / 2, width, height });
    painter.restore();
}

void MPMediaPlayerView::addMediaPlayNoti(bool add)
{
    auto& center = base::NotificationCenter::defaultCenter();
    if (!add) {
        center.removeObserver(this);
        m_observing = false;
        return;
    }
    // A second registration would run each handler twice for one notification.
    if (m_observing)
        return;
    m_observing = true;
    std::shared_ptr<const void> owner = shared_from_this();
    std::weak_ptr<MPMediaPlayerView> weak = weakOf(this);
    auto on = [weak](void (MPMediaPlayerView::*handler)()) {
        return [weak, handler](const base::Notification&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        };
    };
    center.addObserver(owner, services::MediaPlayer::ItemDidPlayToEndTimeNotification, nullptr,
        on(&MPMediaPlayerView::playerItemDidReachEnd));
    center.addObserver(owner, ui::ApplicationWillResignActiveNotification, nullptr,
        on(&MPMediaPlayerView::applicationWillResignActiveMoviePlay));
    center.addObserver(owner, ui::ApplicationDidBecomeActiveNotification, nullptr,
        on(&MPMediaPlayerView::applicationDidBecomeActiveMoviePlay));
    // Observed as the app does, and left alone.
    center.addObserver(owner, ui::ApplicationDidEnterBackgroundNotification, nullptr, [](const base::Notification&) { });
    center.addObserver(owner, ui::ApplicationWillEnterForegroundNotification, nullptr, [](const base::Notification&) { });
}

void MPMediaPlayerView::readyForPlay(MPMediaPlayer&)
{
    activeView->stopAnimating();
    showToolBar_withAnimation(true, false);
    doPlayAction(true);
    getSeakableDurationAction();
    setMToolBarStatus(PlayerToolBarState::Shown);
}

void MPMediaPlayerView::getSeakableDurationAction()
{
    auto end = seekableEnd();
    // -1 stands for an unknown length: no item, no seekable range, or a range ending at 0.
    mediaSeakableDuration = end && *end > 0 ? *end : -1;
}

std::optional<double> MPMediaPlayerView::seekableEnd() const
{
    auto item = mPlayer ? mPlayer->currentItem() : nullptr;
    if (!item)
        return std::nullopt;
    auto ranges = item->seekableTimeRanges();
    if (ranges.empty())
        return std::nullopt;
    return ranges.front().end();
}

void MPMediaPlayerView::doPlayAction(bool play)
{
    // Set to the opposite first, because playButtonAction toggles. doPlayAction(true) turns the
    // button off, the toggle turns it on and the player plays, so repeating a request does not
    // reverse it.
    playButton->setOn(!play);
    playButtonAction(*playButton);
}

void MPMediaPlayerView::playButtonAction(ToggleButton& button)
{
    std::weak_ptr<MPMediaPlayerView> weak = weakOf(this);
    button.toggleWithComplete([weak](bool on) {
        auto self = weak.lock();
        if (!self || !self->mPlayer)
            return;
        if (on)
            self->mPlayer->play();
        else
            self->mPlayer->pause();
    });
    setMToolBarStatus(PlayerToolBarState::Shown);
}

void MPMediaPlayerView::beginScrubbing()
{
    if (mPlayer)
        mPlayer->beginScrubbing();
}

void MPMediaPlayerView::endScrubbing()
{
    if (mPlayer)
        mPlayer->endScrubbing();
    // Reported after the flag is cleared, so that m_toolBar finds the drag over if it asks
    // isScrubbing.
    setMToolBarStatus(PlayerToolBarState::Shown);
}

void MPMediaPlayerView::scrub(ui::View* sender)
{
    auto* slider = dynamic_cast<ui::Slider*>(sender);
    // The duration serves only as a test that the item is ready; the time is worked out from the
    // seekable end below.
    if (!slider || !mPlayer || !mPlayer->playerItemDuration())
        return;
    auto end = seekableEnd();
    if (!end || *end <= 0)
        return;
    const double time = PlayerRules::scrubTime(*end, slider->value(), slider->minimumValue(), slider->maximumValue());
    // The label is updated here because syncSlider does nothing during a drag.
    setTimeTitle_time(*end, time);
    mPlayer->seekToTime(time);
    setNeedsDisplay();
}

void MPMediaPlayerView::sliderToValueAction(float)
{
    if (!mPlayer)
        return;
    // The argument is unused: scrub reads mSlider, so the slider must hold its new value before
    // this is called. The flag is set on the player directly, which leaves the tool bar's state
    // alone.
    mPlayer->beginScrubbing();
    scrub(mSlider.get());
    mPlayer->endScrubbing();
}

void MPMediaPlayerView::setTimeTitle_time(double total, double current)
{
    timeLabel->setText(PlayerRules::timeText(total, current));
}

void MPMediaPlayerView::syncSlider()
{
    // Moving the thumb during a drag would pull it away from the finger.
    if (!mPlayer || mPlayer->isSliderScrubing())
        return;
    if (!mPlayer->playerItemDuration()) {
        mSlider->setMinimumValue(0);
        return;
    }
    const double current = mPlayer->currentTime();
    auto end = seekableEnd();
    // Not null here, because playerItemDuration has a value only when there is a current item.
    auto item = mPlayer->currentItem();
    auto loaded = item->loadedTimeRanges();
    const double loadedEnd = loaded.empty() ? 0 : loaded.front().end();
    // Until something is loaded and the seekable end is known, the slider and label keep what they
    // show.
    if (end && *end > 0 && loadedEnd > 0) {
        mSlider->setValue(PlayerRules::progressValue(*end, current, mSlider->minimumValue(), mSlider->maximumValue()));
        setTimeTitle_time(*end, current);
    }
    setNeedsDisplay();
}

void MPMediaPlayerView::playbackLikelyToKeepUp(bool keepUp)
{
    if (keepUp)
        _keepUpAppeared = true;
    else
        _keepUpStoped = true;
    // Without a network the video is paused even if enough is buffered, and the spinner stops.
    if (!net::Reachability::isReachable()) {
        doPlayAction(false);
        activeView->stopAnimating();
        return;
    }
    if (keepUp) {
        if (activeView->superview().get() == this)
            activeView->stopAnimating();
    } else if (!(mPlayer && mPlayer->isSliderScrubing())) {
        // Skipped during a drag, when each step seeks and may stall the player briefly.
        activeView->startAnimating();
    }
}

void MPMediaPlayerView::playRateChanged()
{
    if (!mPlayer)
        return;
    auto item = mPlayer->currentItem();
    // Catches a start with too little buffered and no network. The pause changes the rate and can
    // lead back here, but playing() is then false, so it ends there.
    if (mPlayer->playing() && item && !item->isPlaybackLikelyToKeepUp() && !net::Reachability::isReachable())
        doPlayAction(false);
}

void MPMediaPlayerView::applicationWillResignActiveMoviePlay()
{
    // Noted before the pause, which would make playing() false. A video the user had already
    // paused therefore stays paused when the app becomes active.
    _isPlaying = mPlayer && mPlayer->playing();
    if (_isPlaying) {
        _lastTimePosition = mPlayer->currentTime();
        doPlayAction(false);
    }
}

void MPMediaPlayerView::applicationDidBecomeActiveMoviePlay()
{
    if (_isPlaying)
        doPlayAction(true);
}

void MPMediaPlayerView::playerItemDidReachEnd()
{
    auto self = shared_from_this(); // leaving the superview may drop the last owner
    // Full screen is left first, so the owner is told while the view still has its superview and
    // its size.
    if (modelButton->isOn())
        modelButtonAction(*modelButton);
    // Read only now, since the owner may have moved the view on leaving full screen. A frame of
    // 10, 74, 300, 228 becomes 10, 74, 0, 0.
    const ui::Rect now = frame();
    setFrame({ now.minX(), now.minY(), 0, 0 });
    removeFromSuperview();
    addMediaPlayNoti(false);
}

void MPMediaPlayerView::modelButtonAction(ToggleButton& button)
{
    std::weak_ptr<MPMediaPlayerView> weak = weakOf(this);
    button.toggleWithComplete([weak](bool on) {
        auto self = weak.lock();
        if (!self)
            return;
        // Set before the owner is told, so the owner already reads the new value from the view.
        self->isFullPlay = on;
        if (auto owner = self->changeDelegate.lock())
            owner->changeViewFrameAction(on);
    });
}

void MPMediaPlayerView::resetToolsViewAction(bool rotated)
{
    // Works from the present frame, so the owner must set that first. playButton is not moved: its
    // place at the bar's left end holds for any width.
    const auto layout = PlayerRules::controlLayout(frame().size, rotated);
    actionButton->setFrame(layout.actionButton);
    activeView->setFrame(layout.spinner);
    toolsView->setFrame(layout.toolBar);
    mSlider->setFrame(layout.slider);
    timeLabel->setFrame(layout.timeLabel);
    modelButton->setFrame(layout.modelButton);
}

void MPMediaPlayerView::stopMediaAction()
{
    // Notifications and the bar's timer stop first, so neither can act on a player being taken
    // down.
    addMediaPlayNoti(false);
    m_toolBar.stopTimer();
    if (mPlayer) {
        // Must be called separately, as destroy does not remove the time observer.
        mPlayer->destroyTimer();
        mPlayer->pause();
        mPlayer->destroy();
    }
    // With no player draw paints no picture, which leaves the black background.
    setPlayer(nullptr);
}
