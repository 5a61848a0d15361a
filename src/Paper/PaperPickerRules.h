#pragma once

#include "platform/base/Date.h"
#include "platform/gfx/Rect.h"

#include <optional>
#include <string>
#include <string_view>

// The printed paper's edition and date pickers, apart from their views: where a picker sits open
// and closed, the wheel's titles, how a day text becomes the wheel's moment and back, the wheel's
// bounds and what a confirmation does.
class PaperPickerRules {
public:
    static constexpr double kEditionHeight = 225;
    static constexpr double kDateHeight = 250;
    // Opening and closing slide for this long.
    static constexpr double kSlide = 0.3;
    // The dimming view's alpha behind an open picker.
    static constexpr double kDimming = 0.6;
    static constexpr double kEditionRowHeight = 35;
    // The earliest day offered when the start-up check named none.
    static constexpr const char* kEarliestDay = "2011-01-01";

    // A picker `height` high, full width, just below the view's bottom edge (closed) or resting on it.
    static ui::Rect pickerFrame(double viewWidth, double viewHeight, double height, bool open);

    // "第01版" for the banci "01".
    static std::string editionTitle(std::string_view banci);
    // The edition row a picker opens at: the current one, kept within the pages (0 without pages).
    static int editionRow(int current, int pages);

    // A day "yyyy-MM-dd" as the wheel's moment: 08:00 of that day in the device's time zone, the
    // zone the wheel runs in. None for a text that is not a day.
    static std::optional<base::Date> momentOfDay(std::string_view day);
    // The wheel's moment as a day "yyyy-MM-dd" in the device's time zone.
    static std::string dayOfMoment(base::Date moment);
    // The wheel's bounds from the stored range: the earliest day, or 2011-01-01; the latest day,
    // or `now`. A stored day that cannot be read counts as absent.
    static base::Date minimumMoment(std::string_view storedMin);
    static base::Date maximumMoment(std::string_view storedMax, base::Date now);

    // The day a date confirmation loads: none when the picked day is the one shown (the picker
    // only closes).
    static std::optional<std::string> dayToLoad(std::string_view picked, std::string_view shown);
};
