#pragma once

#include "platform/base/RunLoop.h"
#include "platform/gfx/Color.h"

#include <functional>
#include <optional>
#include <string>

// The once-a-second countdown on a button that asks for a text-message code, in the two forms the
// account screens use. It tells its owner what the button shows at each step; the owner applies it.
//
//   Registration: the button ignores touches at once and keeps its title for the first second,
//   then reads "120" down to "1", and 121 s after the start "重新获取", taking touches again.
//   Recovery: the button reads "120" at once, then "119" down to "1", and 120 s after the start
//   "获取验证码", taking touches again.
//
// One countdown runs at a time: a start while one runs changes nothing (two code replies in a row
// would otherwise count at double speed, and the first timer would never stop). The owner keeps
// the countdown as a member, so the timer ends with the owner; `show` holds the owner weakly.
class CodeCountdown {
public:
    enum class Style { Registration, Recovery };
    // What the button shows; an absent title leaves the title as it is.
    struct Face {
        std::optional<std::string> title;
        bool takesTouches = true;
        ui::Color background;
    };
    static constexpr int kSeconds = 120;

    explicit CodeCountdown(Style style) : m_style(style) { }

    // Starts a countdown and shows its first face; false, changing nothing, while one runs.
    bool start(std::function<void(const Face&)> show);
    // Ends a running countdown and shows the idle button ("获取验证码", taking touches): the
    // recovery screen's reset when it goes off screen.
    void reset();
    bool isRunning() const { return m_timer.isActive(); }
    // Seconds left.
    int count() const { return m_count; }

private:
    void tick();
    Face idleFace(std::string title) const;

    Style m_style;
    int m_count = kSeconds;
    base::Timer m_timer;
    std::function<void(const Face&)> m_show;
};
