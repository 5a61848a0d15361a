#pragma once

#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/MediaPlayerItem.h"

#include <functional>
#include <map>
#include <memory>

namespace services {

// The platform's player: plays one item at a time on the main run loop's clock. Its current time
// runs at its rate while the item is ready and likely to keep up, and stands still otherwise;
// at the end of the item the player pauses and posts ItemDidPlayToEndTimeNotification (object:
// the item) through the default notification centre. The pictures come from the item's opened
// video (currentFrame), which also tells the item when its pictures fall behind (playback waits
// for them) or break off (the item fails). Hold it by std::shared_ptr. Main thread only.
class MediaPlayer : public std::enable_shared_from_this<MediaPlayer> {
public:
    static constexpr const char* ItemDidPlayToEndTimeNotification = "services.mediaPlayerItemDidPlayToEndTime";

    MediaPlayer();
    virtual ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    const std::shared_ptr<MediaPlayerItem>& currentItem() const { return m_item; }
    // Makes the item current (null for none), from its start. An item of unknown status is
    // settled in a later turn: ready, and likely to keep up, when its asset opened a video with
    // a picture track; failed otherwise.
    void replaceCurrentItemWithPlayerItem(std::shared_ptr<MediaPlayerItem> item);

    double rate() const { return m_rate; }
    void setRate(double rate);
    void play() { setRate(1.0); }
    void pause() { setRate(0.0); }
    // Told each change of the rate, after it changed.
    std::function<void(double)> onRateChange;

    // Seconds from the item's start (0 without an item).
    double currentTime() const;
    // Moves to `seconds`, kept within the item.
    void seekToTime(double seconds);

    // Calls `tick` with the current time every `interval` seconds on the main loop until the
    // returned token is removed (or the player ends).
    int addPeriodicTimeObserverForInterval(double interval, std::function<void(double)> tick);
    void removeTimeObserver(int token);

    // The item's picture at the current time, or null.
    std::shared_ptr<ui::Image> currentFrame() const;

private:
    friend class MediaPlayerItem;
    bool isAdvancing() const;
    // Lets the current item's video tell the item when its pictures fall behind or break off.
    void watchSource(bool watch);
    // Folds the time played so far into the anchor, before anything that changes the pace.
    void reanchor();
    void scheduleEnd();
    void reachedEnd();
    void itemStateWillChange() { reanchor(); }
    void itemStateDidChange() { scheduleEnd(); }

    std::shared_ptr<MediaPlayerItem> m_item;
    double m_rate { 0 };
    double m_anchorTime { 0 }; // the item's time at m_anchorClock
    double m_anchorClock { 0 };
    base::TaskHandle m_settle;
    base::TaskHandle m_end;
    base::TaskHandle m_pace; // asks the source for the frame of the time played while it advances
    static constexpr double kPaceInterval = 0.1;
    std::map<int, base::TaskHandle> m_observers;
    int m_nextObserver { 1 };
};

}
