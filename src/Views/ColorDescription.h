#pragma once

#include "platform/gfx/Color.h"

#include <string>
#include <vector>

// The colour rule of the lines and the drawing base: a colour's text description
// ("UIDeviceRGBColorSpace 1 1 1 1": the space name, then red, green, blue and alpha) split at
// single spaces, with parts two to four read as the red, green and blue that a line keeps.
class ColorDescription {
public:
    // The description of an RGB colour, its components written as short decimals.
    static std::string of(ui::Color color);
    // Red, green and blue read from the description. `requireFiveParts`: only a description of
    // exactly five parts gives components, any other gives none; otherwise parts two to four are
    // read as they stand (a missing part reads 0).
    static std::vector<double> rgbComponents(ui::Color color, bool requireFiveParts);
    // The colour the kept components stroke with: alpha 1, a missing component 0 (black).
    static ui::Color strokeColor(const std::vector<double>& components);
};
