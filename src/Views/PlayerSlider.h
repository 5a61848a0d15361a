#pragma once

#include "platform/ui/Slider.h"

// The video player's seek bar. A touch that starts on it never starts a drag-back.
class PlayerSlider : public ui::Slider {
public:
    using ui::Slider::Slider;
};
