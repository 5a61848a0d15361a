#pragma once

#include <optional>
#include <string>

// The article body's font size: one of 14, 17, 20 and 23 points, stored for every later article
// as "KDETAILFONT" with the settings slider's matching position as "SettingsFont". A pinch moves
// it at most one step of 3 from the size it began at.
namespace ArticleFont {

constexpr double kDefaultSize = 17;
constexpr double kSmallest = 14;
constexpr double kLargest = 23;
constexpr double kStep = 3;
constexpr const char* kGuideShownKey = "firstopendetail";
// The first-time pinch guide over the window carries this tag.
constexpr int kGuideTag = 9100;

// The size for a pinch's scale, relative to the size the pinch began at: strictly below 0.85 one
// step smaller (not below 14), strictly above 1.15 one step larger (not above 23), else the start.
double sizeForScale(double initial, double scale);

// What a moving pinch does: at the end of the range only the badge shows; otherwise the size
// changes when the scale gives another one, and nothing happens when it does not.
struct PinchChange {
    bool showBadge = false;
    std::optional<double> size {};
    bool operator==(const PinchChange&) const = default;
};
PinchChange pinchMoved(double initial, double current, double scale);

// The settings slider's position for a size: 25 up to 14, 50 up to 17, 75 up to 20, else 100.
int sliderPosition(double size);

// The badge's name for a size, none for a size that is not one of the four.
std::optional<std::string> sizeName(double size);

}
