/*
 * Does the arithmetic and decisions behind the pickers: frames, row limits, conversion between day
 * texts and moments, and whether a confirmed day needs loading. Both wheel bounds go through
 * momentOfDay, so a stored day is read the same way for either.
 */
#include "Paper/PaperPickerRules.h"

#include "Model/Util/DataTime.h"

#include <algorithm>

ui::Rect PaperPickerRules::pickerFrame(double viewWidth, double viewHeight, double height, bool open)
{
    return { 0, open ? viewHeight - height : viewHeight, viewWidth, height };
}

std::string PaperPickerRules::editionTitle(std::string_view banci)
{
    return "第" + std::string(banci) + "版";
}

int PaperPickerRules::editionRow(int current, int pages)
{
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    return pages <= 0 ? 0 : std::clamp(current, 0, pages - 1);
}

std::optional<base::Date> PaperPickerRules::momentOfDay(std::string_view day)
{
    return DataTime::getDataFormatterTime(std::string(day) + " 08:00:00");
}

std::string PaperPickerRules::dayOfMoment(base::Date moment)
{
    return DataTime::getStringFromDate(moment);
}

base::Date PaperPickerRules::minimumMoment(std::string_view storedMin)
{
    if (auto moment = momentOfDay(storedMin))
        return *moment;
    // Dereferenced unchecked, so kEarliestDay has to stay a readable day.
    return *momentOfDay(kEarliestDay);
}

base::Date PaperPickerRules::maximumMoment(std::string_view storedMax, base::Date now)
{
    return momentOfDay(storedMax).value_or(now);
}

std::optional<std::string> PaperPickerRules::dayToLoad(std::string_view picked, std::string_view shown)
{
    if (picked.empty() || picked == shown)
        return std::nullopt;
    return std::string(picked);
}
