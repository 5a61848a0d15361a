/*
 * Turns the start of a touch into a seek: the value under the finger is set and reported before
 * the base slider begins its drag.
 */
#include "Views/PlayerSlider.h"

#include "Views/PlayerRules.h"

ui::Rect PlayerSlider::trackRect() const
{
    const ui::Rect b = bounds();
    return { b.minX(), b.midY() - 1, b.width(), 2 };
}

bool PlayerSlider::beginTracking(ui::Point point)
{
    const auto value = float(PlayerRules::tapValue(trackRect(), point.x, minimumValue(), maximumValue()));
    setValue(value);
    if (auto told = delegate.lock())
        told->sliderToValueAction(value);
    return ui::Slider::beginTracking(point);
}
