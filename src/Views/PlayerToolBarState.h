#pragma once

#include "platform/base/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>

// The video player's tool bar: not shown before the video is ready, then shown or hidden, with a
// moving state while it fades. Every use (play, pause, seek release, showing) sets it shown and
// hides it again 5.0 s later, unless the seek bar is held then; a tap on the video toggles it at
// once. The view carries out the moves.
class PlayerToolBarState {
public:
    enum : int32_t { NotReady = 0, Hidden = 1, Moving = 2, Shown = 3 };
    static constexpr double autoHideDelay = 5.0;
    static constexpr double fadeDuration = 0.3;

    PlayerToolBarState();

    // Shows (or hides) the bar over `duration` seconds and calls `done` when it has.
    std::function<void(bool show, double duration, std::function<void()> done)> move;
    // Whether the seek bar is being dragged.
    std::function<bool()> isScrubbing;

    int32_t status() const { return m_status; }
    // Stores the state and drops a pending hide; the shown state schedules a new one.
    void setStatus(int32_t status);
    // Ignored while moving.
    void show(bool show, bool animated);
    // A tap on the video: hidden shows, shown hides, both at once; otherwise nothing.
    void tap();
    bool isHidePending() const { return m_timer.isActive(); }
    void stopTimer() { m_timer.stop(); }

private:
    void timerFired();

    int32_t m_status { NotReady };
    base::Timer m_timer;
    std::shared_ptr<int> m_life; // a move's completion does nothing once this state is gone
};
