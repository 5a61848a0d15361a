#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>

// A button with two states, each with its image (play and pause, full screen and back). A toggle
// sets the state again 0.2 s later, so that a state set directly in between gives way to it.
class ToggleButton : public ui::Button {
public:
    static constexpr double resetDelay = 0.2;

    using ui::Button::Button;

    // Shows the off image; toggles by itself on a tap until autotoggleEnabled is cleared.
    static std::shared_ptr<ToggleButton> buttonWithOnImage_offImage(std::shared_ptr<ui::Image> onImage,
        std::shared_ptr<ui::Image> offImage);

    bool isOn() const { return m_on; }
    // Shows the state's image when the state changes.
    void setOn(bool on);
    bool isAutotoggleEnabled() const { return m_autotoggleEnabled; }
    void setAutotoggleEnabled(bool enabled) { m_autotoggleEnabled = enabled; }
    bool isToggling() const { return m_toggling; }

    bool toggle() { return toggleWithComplete({}); }
    // Flips the state, tells `complete` the new one and returns it; while a toggle runs it only
    // returns the state. A pending reset to the opposite state is cancelled.
    bool toggleWithComplete(const std::function<void(bool)>& complete);

protected:
    void endTracking(ui::Point point) override;

private:
    void resetBackground(bool on);

    bool m_on { false };
    bool m_autotoggleEnabled { false };
    bool m_toggling { false };
    std::shared_ptr<ui::Image> m_onImage;
    std::shared_ptr<ui::Image> m_offImage;
    base::TaskHandle m_reset[2]; // the pending reset to off [0] and to on [1]
};
