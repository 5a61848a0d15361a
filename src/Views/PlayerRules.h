#pragma once

#include "platform/gfx/Rect.h"

#include <string>

// What the video player decides without drawing: its time text, where a seek lands, where the
// progress stands, the value of a tap on the seek bar and where its controls go.
namespace PlayerRules {

// "MM:SS/MM:SS", the current time first: both cut to whole seconds, minutes without an hour part
// ("01:01/01:35" for 61.2 of 95.9 s).
std::string timeText(double total, double current);

// The time a seek bar value asks for, in a video whose seekable range ends at `seekableEnd`
// seconds: in proportion to the value, but never within the last seconds (when the whole
// seconds left, cut, are at most 3, it lands 4 s before the end).
double scrubTime(double seekableEnd, double value, double minimum, double maximum);

// The seek bar value that shows `current` of `seekableEnd` seconds.
double progressValue(double seekableEnd, double current, double minimum, double maximum);

// The value of a tap at `x` on the bar whose track is `track`: its ends lie 4 points inside the
// track's.
double tapValue(ui::Rect track, double x, double minimum, double maximum);

// The controls of a player view of the size, in its own coordinates. A quarter-turned view is
// laid out unturned: its width and height swap.
struct ControlLayout {
    ui::Rect actionButton;
    ui::Rect spinner;
    ui::Rect toolBar;
    ui::Rect slider; // in the tool bar
    ui::Rect timeLabel; // in the tool bar
    ui::Rect modelButton; // in the tool bar
};
ControlLayout controlLayout(ui::Size frameSize, bool rotated);

}
