/*
 * Derives the playing time from an anchor, a pair of item time and clock time, instead of counting
 * ticks. Whatever changes the pace must first fold the elapsed time into the anchor and afterwards
 * call scheduleEnd, which renews the end timer and the frame requests. The opened source reports
 * stalls and failures to the item, whose status and keep-up flag decide in isAdvancing whether
 * time runs. Run loop tasks hold the player or item weakly, so they do not extend its life.
 */
#include "platform/services/MediaPlayer.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace services {

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer()
{
    watchSource(false);
    m_settle.cancel();
    m_end.cancel();
    for (auto& [token, handle] : m_observers)
        handle.cancel();
    // The item's back pointer is cleared only if it still names this player, since another player
    // may have taken the item over.
    if (m_item && m_item->m_player == this)
        m_item->m_player = nullptr;
}

void MediaPlayer::replaceCurrentItemWithPlayerItem(std::shared_ptr<MediaPlayerItem> item)
{
    if (item == m_item)
        return;
    m_settle.cancel();
    m_end.cancel();
    m_pace.cancel();
    // Must run while m_item is still the old item, because watchSource finds the source through
    // it.
    watchSource(false);
    if (m_item && m_item->m_player == this)
        m_item->m_player = nullptr;
    m_item = std::move(item);
    m_anchorTime = 0;
    m_anchorClock = base::RunLoop::main().now();
    if (!m_item)
        return;
    m_item->m_player = this;
    watchSource(true);
    if (m_item->status() == MediaPlayerItem::Status::Unknown) {
        std::weak_ptr<MediaPlayerItem> weakItem = m_item;
        m_settle = base::RunLoop::main().post([weakItem] {
            auto item = weakItem.lock();
            // The status may have been settled between the post and this turn, and that result is
            // kept.
            if (!item || item->status() != MediaPlayerItem::Status::Unknown)
                return;
            // isPlayable is true only with a source present, so the source can be used below
            // without another test.
            if (item->asset() && item->asset()->isPlayable()) {
                item->setStatus(MediaPlayerItem::Status::ReadyToPlay);
                item->setPlaybackLikelyToKeepUp(item->asset()->source()->isKeepingUp());
            } else {
                item->setStatus(MediaPlayerItem::Status::Failed);
            }
        });
    }
    scheduleEnd();
}

void MediaPlayer::watchSource(bool watch)
{
    auto source = m_item && m_item->asset() ? m_item->asset()->source() : nullptr;
    if (!source)
        return;
    if (!watch) {
        source->onKeepUpChange = nullptr;
        source->onFailure = nullptr;
        return;
    }
    std::weak_ptr<MediaPlayerItem> weakItem = m_item;
    source->onKeepUpChange = [weakItem](bool keepUp) {
        auto item = weakItem.lock();
        // Changes before the item is ready are ignored; the settling task reads isKeepingUp
        // itself.
        if (item && item->status() == MediaPlayerItem::Status::ReadyToPlay)
            item->setPlaybackLikelyToKeepUp(keepUp);
    };
    source->onFailure = [weakItem] {
        if (auto item = weakItem.lock())
            item->setStatus(MediaPlayerItem::Status::Failed);
    };
}

bool MediaPlayer::isAdvancing() const
{
    return m_rate > 0 && m_item && m_item->status() == MediaPlayerItem::Status::ReadyToPlay
        && m_item->isPlaybackLikelyToKeepUp();
}

double MediaPlayer::currentTime() const
{
    if (!m_item)
        return 0;
    double time = m_anchorTime;
    // With an anchor of 5 s, 4 s on the clock and rate 1.5, the time is 5 + 6 = 11 s, cut to 10 s
    // if the item lasts 10.
    if (isAdvancing())
        time += (base::RunLoop::main().now() - m_anchorClock) * m_rate;
    if (auto length = m_item->duration())
        time = std::min(time, *length);
    return std::max(0.0, time);
}

void MediaPlayer::reanchor()
{
    // The time is taken first because currentTime still needs the old m_anchorClock.
    m_anchorTime = currentTime();
    m_anchorClock = base::RunLoop::main().now();
}

void MediaPlayer::setRate(double rate)
{
    rate = std::max(0.0, rate);
    if (rate == m_rate)
        return;
    // Done before m_rate changes, so time already played counts at the old rate: 4 s at rate 1
    // stay 4 s after a switch to rate 2, not 8.
    reanchor();
    m_rate = rate;
    scheduleEnd();
    if (onRateChange)
        onRateChange(rate);
}

void MediaPlayer::seekToTime(double seconds)
{
    // The anchor is overwritten, not folded, as the time played so far no longer matters after a
    // seek.
    m_anchorTime = std::max(0.0, seconds);
    if (m_item) {
        if (auto length = m_item->duration())
            m_anchorTime = std::min(m_anchorTime, *length);
    }
    m_anchorClock = base::RunLoop::main().now();
    scheduleEnd();
}

void MediaPlayer::scheduleEnd()
{
    m_end.cancel();
    m_pace.cancel();
    if (!isAdvancing())
        return;
    // The source decodes a few frames ahead of the time it was last asked for: asking as the
    // clock runs keeps it in step with the playing, not only with the drawing, so a frame drawn
    // later (a picture of the screen) finds its frame decoded.
    std::weak_ptr<MediaPlayer> weakPlayer = weak_from_this();
    m_pace = base::RunLoop::main().every(kPaceInterval, [weakPlayer] {
        if (auto self = weakPlayer.lock())
            (void)self->currentFrame();
    });
    auto length = m_item->duration();
    if (!length)
        return;
    // Clock seconds until the end: a 60 s item at 15 s and rate 1.5 has 45 / 1.5 = 30 left.
    // isAdvancing has ensured that m_rate is above zero.
    const double remaining = (*length - currentTime()) / m_rate;
    std::weak_ptr<MediaPlayer> weak = weak_from_this();
    m_end = base::RunLoop::main().after(remaining, [weak] {
        if (auto self = weak.lock())
            self->reachedEnd();
    });
}

void MediaPlayer::reachedEnd()
{
    // Keeps the finished item for the notification, because setRate calls onRateChange, which may
    // replace the current item.
    auto item = m_item;
    setRate(0);
    base::NotificationCenter::defaultCenter().post(ItemDidPlayToEndTimeNotification, item);
}

int MediaPlayer::addPeriodicTimeObserverForInterval(double interval, std::function<void(double)> tick)
{
    const int token = m_nextObserver++;
    std::weak_ptr<MediaPlayer> weak = weak_from_this();
    // Ticks follow the clock and not the playing, so they also come while paused, repeating the
    // same time.
    m_observers[token] = base::RunLoop::main().every(interval, [weak, tick = std::move(tick)] {
        if (auto self = weak.lock())
            tick(self->currentTime());
    });
    return token;
}

void MediaPlayer::removeTimeObserver(int token)
{
    auto found = m_observers.find(token);
    if (found == m_observers.end())
        return;
    found->second.cancel();
    m_observers.erase(found);
}

std::shared_ptr<ui::Image> MediaPlayer::currentFrame() const
{
    if (!m_item || !m_item->asset() || !m_item->asset()->source())
        return nullptr;
    return m_item->asset()->source()->frameAt(currentTime());
}

}
