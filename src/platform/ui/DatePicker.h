#pragma once

#include "platform/base/Date.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/View.h"
#include "platform/ui/WheelNotches.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

// A date wheel, date only: three columns, year, month and day, showing the picker's moment as a
// calendar day of its time zone. The moment stays within the minimum and the maximum; a change of
// a column keeps its time of day. Values outside the bounds are drawn in grey, the others in black.
//
// A finger turns the column it went down in as it moves, the values following it; when it lifts
// the column comes to rest on the value nearest the middle band, kept within the bounds. A tap on
// a value above or below the band moves the column to it. The mouse wheel turns the column under
// the pointer a value per notch: the picker lays a transparent view over each column, which the
// window finds under the pointer and offers the wheel to, and which turns its column through
// `turnColumn` (the picker itself takes no wheel, so one that a column cannot take goes on to the
// views around). The reader's change is reported through `onChange` when the column rests (a
// wheel's step at once); setting the date in code reports nothing.
class DatePicker : public View {
public:
    static constexpr double rowHeight = 36;

    explicit DatePicker(Rect frame = {});

    // Seconds east of GMT; none is the device's time zone, read afresh at each use.
    void setTimeZoneOffset(std::optional<int> secondsFromGMT);

    std::optional<base::Date> minimumDate() const { return m_minimumDate; }
    // The date is brought within the new bound.
    void setMinimumDate(std::optional<base::Date> date);
    std::optional<base::Date> maximumDate() const { return m_maximumDate; }
    void setMaximumDate(std::optional<base::Date> date);

    base::Date date() const { return m_date; }
    // Kept within the bounds; not reported.
    void setDate(base::Date date);
    // The calendar day the wheel shows: the date in the picker's time zone.
    base::DateComponents day() const;

    std::function<void(base::Date)> onChange;

    // What a column shows `offset` rows from the middle band (negative above it): the value, its
    // text ("2016年", "3月", "5日") and whether the bounds allow it, that is whether any day of
    // the year, of the month in the year shown, or the day in the month shown lies within them.
    // Months go round within the year shown and days within the month shown; years run on.
    struct Row {
        int value;
        std::string text;
        bool allowed;
    };
    Row row(int column, int offset) const;

    // The column a point of the wheel lies in: 0 year, 1 month, 2 day.
    int columnAt(Point point) const;
    // Moves a column by `rows` (a year, a month or a day each), within the bounds, and reports it.
    void moveColumn(int column, int rows);
    // The wheel turned by `delta` points (down positive) over a column: a value per notch, down to
    // the later value, each reported at once. False when the column can go no further that way.
    // While a finger turns the picker it takes the wheel and ignores it.
    bool turnColumn(int column, double delta);

    // The column a finger turns (-1 at rest) and how far, in points (down positive).
    int draggedColumn() const { return m_dragColumn; }
    double dragOffset() const { return m_dragOffset; }
    // Where a column draws what it shows `offset` rows from the middle band, moved with a finger.
    Rect rectForRow(int column, int offset) const;

    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void touchesCancelled(const std::vector<const Touch*>& touches) override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;

private:
    Rect columnRect(int column) const;
    base::Date clamped(base::Date date) const;
    // The moment a column moved by `rows` comes to, within the bounds.
    base::Date moved(int column, int rows) const;
    // Turns the touched column with a finger at `location`, once it has moved past the tap slop.
    void follow(Point location);
    void rest();

    std::optional<int> m_timeZoneOffset;
    std::optional<base::Date> m_minimumDate;
    std::optional<base::Date> m_maximumDate;
    base::Date m_date;
    Point m_touchStart;
    int m_dragColumn { -1 };
    double m_dragOffset { 0 };
    int m_wheelColumn { -1 };
    WheelNotches m_wheel;
};

}
