/*
 * Writes a colour as text and reads numbers back from it, so components carry the rounding of %g
 * to six significant digits.
 */
#include "Views/ColorDescription.h"

#include "platform/base/Text.h"

std::string ColorDescription::of(ui::Color color)
{
    return base::Text::format("UIDeviceRGBColorSpace %g %g %g %g", color.red, color.green, color.blue, color.alpha);
}

std::vector<double> ColorDescription::rgbComponents(ui::Color color, bool requireFiveParts)
{
    const std::vector<std::string> parts = base::Text::split(of(color), " ");
    if (requireFiveParts && parts.size() != 5)
        return {};
    std::vector<double> components;
    // Part 0 is the space name, so red, green and blue are parts 1 to 3, and alpha in part 4 is
    // dropped.
    for (size_t i = 1; i <= 3; ++i)
        components.push_back(i < parts.size() ? base::Text::doubleValue(parts[i]) : 0);
    return components;
}

ui::Color ColorDescription::strokeColor(const std::vector<double>& components)
{
    auto part = [&](size_t i) { return i < components.size() ? components[i] : 0.0; };
    return { part(0), part(1), part(2), 1.0 };
}
