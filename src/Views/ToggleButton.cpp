/*
 * Swaps two images as a button turns on and off, and after each toggle schedules a call that sets
 * the same state once more.
 */
#include "Views/ToggleButton.h"

std::shared_ptr<ToggleButton> ToggleButton::buttonWithOnImage_offImage(std::shared_ptr<ui::Image> onImage,
    std::shared_ptr<ui::Image> offImage)
{
    auto button = std::make_shared<ToggleButton>();
    button->m_onImage = std::move(onImage);
    button->m_offImage = std::move(offImage);
    button->setImage(button->m_offImage);
    button->m_autotoggleEnabled = true;
    return button;
}

void ToggleButton::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    setImage(on ? m_onImage : m_offImage);
}

bool ToggleButton::toggleWithComplete(const std::function<void(bool)>& complete)
{
    // Stops a toggle made from inside complete, which gets the current state back.
    if (m_toggling)
        return m_on;
    m_toggling = true;
    setOn(!m_on);
    // m_on is already the new value, so this cancels the reset of the state just left. Turned on
    // and then off within the delay, the button would otherwise be switched on again.
    m_reset[!m_on].cancel();
    std::weak_ptr<ToggleButton> weak = std::static_pointer_cast<ToggleButton>(shared_from_this());
    const bool on = m_on;
    m_reset[on] = base::RunLoop::main().after(resetDelay, [weak, on] {
        if (auto self = weak.lock())
            self->resetBackground(on);
    });
    if (complete)
        complete(on);
    m_toggling = false;
    return m_on;
}

void ToggleButton::resetBackground(bool on)
{
    setOn(on);
}

void ToggleButton::endTracking(ui::Point point)
{
    ui::Button::endTracking(point);
    if (pointInside(point) && m_autotoggleEnabled)
        toggle();
}
