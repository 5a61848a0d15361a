/*
 * Drives the bar through its states with a one-shot hide timer. A show or hide passes through
 * Moving, which blocks further ones until the view calls done.
 */
#include "Views/PlayerToolBarState.h"

PlayerToolBarState::PlayerToolBarState()
    : m_life(std::make_shared<int>(0))
{
}

void PlayerToolBarState::setStatus(int32_t status)
{
    m_status = status;
    // Each new state cancels the old countdown, so repeated use restarts the full delay.
    m_timer.stop();
    if (status == Shown)
        m_timer.start(base::RunLoop::main(), autoHideDelay, false, [this] { timerFired(); });
}

void PlayerToolBarState::timerFired()
{
    // While the seek bar is held the bar stays; letting go of it sets the shown state again.
    if (isScrubbing && isScrubbing())
        return;
    if (m_status == Shown)
        show(false, true);
}

void PlayerToolBarState::show(bool show, bool animated)
{
    if (m_status == Moving)
        return;
    setStatus(Moving);
    std::weak_ptr<int> life = m_life;
    auto done = [this, life, show] {
        // The weak token is tested before `this` is touched.
        if (life.lock())
            setStatus(show ? Shown : Hidden);
    };
    if (move)
        move(show, animated ? fadeDuration : 0, done);
    else
        done();
}

void PlayerToolBarState::tap()
{
    if (m_status == Hidden)
        show(true, false);
    else if (m_status == Shown)
        show(false, false);
}
