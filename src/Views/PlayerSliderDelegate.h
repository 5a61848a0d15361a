#pragma once

// What the video player's seek bar tells its owner.
class PlayerSliderDelegate {
public:
    virtual ~PlayerSliderDelegate() = default;
    // The bar was tapped on its track and now shows `value`.
    virtual void sliderToValueAction(float) { }
};
