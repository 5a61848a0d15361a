/*
 * Pure arithmetic between times, bar values and points, with no state kept. The value range must
 * not be empty, and seekableEnd must not be 0 for progressValue.
 */
#include "Views/PlayerRules.h"

#include "platform/base/Text.h"

#include <cmath>
#include <cstdlib>

namespace PlayerRules {

namespace {

std::string minutesAndSeconds(double seconds)
{
    const long whole = long(seconds);
    return base::Text::format("%02ld:%02ld", whole / 60, whole % 60);
}

}

std::string timeText(double total, double current)
{
    return minutesAndSeconds(current) + "/" + minutesAndSeconds(total);
}

double scrubTime(double seekableEnd, double value, double minimum, double maximum)
{
    double time = seekableEnd * (value - minimum) / (maximum - minimum);
    // In a 100 s video, a value asking for 96.5 leaves 3.5, cut to 3, and lands at 96; asking for
    // 95 stays 95.
    if (std::labs(long(seekableEnd - time)) <= 3)
        time = seekableEnd - 4;
    return time;
}

double progressValue(double seekableEnd, double current, double minimum, double maximum)
{
    return minimum + (maximum - minimum) * current / seekableEnd;
}

double tapValue(ui::Rect track, double x, double minimum, double maximum)
{
    // On a 108-point track from 0, x 54 gives the middle value.
    return minimum + (x - track.minX() - 4) * (maximum - minimum) / (track.width() - 8);
}

ControlLayout controlLayout(ui::Size frameSize, bool rotated)
{
    // A turned 320 by 568 view is laid out 568 wide and 320 high.
    const double w = rotated ? frameSize.height : frameSize.width;
    const double h = rotated ? frameSize.width : frameSize.height;
    return {
        .actionButton = { 0, 0, w, h },
        .spinner = { (w - 20) / 2, (h - 20) / 2, 20, 20 },
        .toolBar = { 0, h - 40, w, 40 },
        .slider = { 45, -20, w - 90, 80 },
        .timeLabel = { w - 195, 18, 150, 22 },
        .modelButton = { w - 40, 0, 40, 40 },
    };
}

}
