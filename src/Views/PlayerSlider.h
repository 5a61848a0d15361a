#pragma once

#include "Views/PlayerSliderDelegate.h"
#include "platform/ui/Slider.h"

#include <memory>

// The video player's seek bar. A touch that starts on it never starts a drag-back. A touch on
// its track jumps there at once (and tells the delegate), then drags on from there.
class PlayerSlider : public ui::Slider {
public:
    using ui::Slider::Slider;

    std::weak_ptr<PlayerSliderDelegate> delegate;

    // The track's rectangle: the bounds' whole width, 2 points high, centred.
    ui::Rect trackRect() const;

protected:
    bool beginTracking(ui::Point point) override;
};
