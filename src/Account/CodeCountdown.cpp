/*
 * Runs a repeating one-second timer whose ticks lower a count and hand the owner a finished button
 * face. start() arms the timer, tick() works from it until the count is spent, and reset() cuts it
 * short; all three report through the callback that start() stored.
 */
#include "Account/CodeCountdown.h"

#include <string>

namespace {

const ui::Color kActive = ui::Color::fromRGB255(212, 44, 44);

}

bool CodeCountdown::start(std::function<void(const Face&)> show)
{
    if (isRunning())
        return false;
    m_show = std::move(show);
    m_count = kSeconds;
    Face first { .title = std::nullopt, .takesTouches = false, .background = ui::Color::fromRGB255(179, 179, 179) };
    if (m_style == Style::Recovery)
        first = { .title = std::to_string(m_count), .takesTouches = false, .background = ui::Color::fromRGB255(180, 180, 180) };
    // The timer is this object's member: it cannot fire after its owner has gone.
    m_timer.start(base::RunLoop::main(), 1.0, true, [this] { tick(); });
    if (m_show)
        m_show(first);
    return true;
}

void CodeCountdown::tick()
{
    std::optional<Face> face;
    if (m_style == Style::Registration) {
        // Shows first and lowers afterwards: ticks 1 to 120 show "120" to "1", and tick 121 finds
        // 0, stops and offers the retry.
        if (m_count >= 1) {
            face = Face { .title = std::to_string(m_count), .takesTouches = false, .background = ui::Color::fromRGB255(179, 179, 179) };
            --m_count;
        } else {
            m_timer.stop();
            m_count = kSeconds;
            face = idleFace("重新获取");
        }
    } else {
        if (m_count > 0) {
            // Lowers first, so tick 120 takes 1 to 0 and shows the idle face; tick 121 only stops
            // the timer.
            --m_count;
            face = m_count > 0 ? Face { .title = std::to_string(m_count), .takesTouches = false, .background = ui::Color::fromRGB255(180, 180, 180) }
                               : idleFace("获取验证码");
        } else {
            m_timer.stop();
        }
    }
    if (face && m_show)
        m_show(*face);
}

void CodeCountdown::reset()
{
    m_timer.stop();
    m_count = 0;
    if (m_show)
        m_show(idleFace("获取验证码"));
}

CodeCountdown::Face CodeCountdown::idleFace(std::string title) const
{
    return { .title = std::move(title), .takesTouches = true, .background = kActive };
}
