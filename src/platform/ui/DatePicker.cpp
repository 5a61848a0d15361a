/*
 * Does the calendar arithmetic, touch handling and drawing of a date wheel. The only value stored
 * is one moment, m_date; the rows are worked out from it in the picker's zone when they are asked
 * for. Drags, taps and wheel notches all end in moveColumn, which takes the new moment from moved
 * and reports it only if it differs. While a finger drags, m_dragColumn and m_dragOffset merely
 * shift the drawing, and the date changes when the finger lifts.
 */
#include "platform/ui/DatePicker.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace ui {

namespace {

constexpr double kTapSlop = 10;
// The grey of the values the bounds do not allow.
const Color kOutOfBoundsText = Color::fromRGB255(170, 170, 170);
// The columns' share of the width: year, month, day.
constexpr double kColumnShare[] = { 0.4, 0.3, 0.3 };

int daysInMonth(int year, int month)
{
    using namespace std::chrono;
    // The calendar library finds the last day, leap years included: February 2016 gives 29,
    // February 2015 gives 28.
    return int(unsigned((year_month_day_last { std::chrono::year { year } / std::chrono::month { unsigned(month) } / last }).day()));
}

// The calendar fields of a moment in a zone.
base::DateComponents componentsIn(base::Date date, std::optional<int> offset)
{
    if (!offset)
        return base::DateFormat::components(date);
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps moments before 1970 in the right second: -0.5 becomes
    // -1. Adding the offset makes the fields below read as local time.
    const auto seconds = static_cast<int64_t>(std::floor(date.secondsSince1970)) + *offset;
    const sys_seconds moment { std::chrono::seconds { seconds } };
    // This floor also rounds towards the past, so the time of day is not negative for dates before
    // 1970.
    const auto dayStart = floor<days>(moment);
    const year_month_day ymd { dayStart };
    const hh_mm_ss time { moment - dayStart };
    base::DateComponents c;
    c.year = int(ymd.year());
    c.month = int(unsigned(ymd.month()));
    c.day = int(unsigned(ymd.day()));
    c.hour = int(time.hours().count());
    c.minute = int(time.minutes().count());
    c.second = int(time.seconds().count());
    // The library counts Sunday as 0; the fields count it as 1, up to 7 for Saturday.
    c.weekday = int(weekday { dayStart }.c_encoding()) + 1;
    return c;
}

// The moment of calendar fields in a zone.
std::optional<base::Date> dateIn(const base::DateComponents& c, std::optional<int> offset)
{
    if (!offset)
        return base::DateFormat::fromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second);
    using namespace std::chrono;
    const year_month_day ymd { std::chrono::year { c.year }, std::chrono::month { unsigned(c.month) }, std::chrono::day { unsigned(c.day) } };
    // A day that does not exist, such as 31 February, would otherwise be turned into some other
    // date.
    if (!ymd.ok())
        return std::nullopt;
    // The fields are counted as if they were GMT and the offset is then taken away: 08:00 on 1
    // January 1970 at offset 28800 gives 28800 - 28800 = 0.
    const auto seconds = sys_days { ymd }.time_since_epoch() / std::chrono::seconds { 1 } + c.hour * 3600 + c.minute * 60 + c.second;
    return base::Date { double(seconds - *offset) };
}

// A transparent view over one column: the window finds it under the pointer and offers it the
// wheel, which turns its column. Touches pass on to the picker.
class DateColumnView final : public View {
public:
    explicit DateColumnView(int column)
        : m_column(column)
    {
    }
    bool scrollWheel(Point delta) override
    {
        auto picker = std::dynamic_pointer_cast<DatePicker>(superview());
        return picker && picker->turnColumn(m_column, delta.y);
    }

private:
    int m_column;
};

}

DatePicker::DatePicker(Rect frame)
    : View(frame)
{
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
    // Added in column order, because layoutSubviews finds each cover by its position among the
    // subviews.
    for (int column = 0; column < 3; ++column) {
        auto over = std::make_shared<DateColumnView>(column);
        over->setFrame(columnRect(column));
        addSubview(over);
    }
}

void DatePicker::layoutSubviews()
{
    for (size_t column = 0; column < subviews().size() && column < 3; ++column)
        subviews()[column]->setFrame(columnRect(int(column)));
}

void DatePicker::setTimeZoneOffset(std::optional<int> secondsFromGMT)
{
    // The moment itself stays; only the calendar day it is shown as may change.
    m_timeZoneOffset = secondsFromGMT;
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<base::Date> date)
{
    m_minimumDate = date;
    m_date = clamped(m_date);
    setNeedsDisplay();
}

void DatePicker::setMaximumDate(std::optional<base::Date> date)
{
    m_maximumDate = date;
    m_date = clamped(m_date);
    setNeedsDisplay();
}

void DatePicker::setDate(base::Date date)
{
    m_date = clamped(date);
    setNeedsDisplay();
}

// The minimum is applied last, so it wins if the two bounds are ever set the wrong way round.
base::Date DatePicker::clamped(base::Date date) const
{
    if (m_maximumDate && date > *m_maximumDate)
        date = *m_maximumDate;
    if (m_minimumDate && date < *m_minimumDate)
        date = *m_minimumDate;
    return date;
}

base::DateComponents DatePicker::day() const
{
    return componentsIn(m_date, m_timeZoneOffset);
}

// Adds up the shares of the columns to the left: at a width of 300 the day column starts at 120 +
// 90 = 210 and is 90 wide.
Rect DatePicker::columnRect(int column) const
{
    const Rect b = bounds();
    double x = b.minX();
    for (int c = 0; c < column; ++c)
        x += b.width() * kColumnShare[c];
    return { x, b.minY(), b.width() * kColumnShare[column], b.height() };
}

DatePicker::Row DatePicker::row(int column, int offset) const
{
    const auto c = day();
    // Calendar days as comparable numbers, year, month and day in order.
    auto key = [](int year, int month, int day) { return (int64_t(year) * 100 + month) * 100 + day; };
    // first and last are the ends of the span of days the row stands for: a whole year, a whole
    // month or a single day. The row is allowed if that span touches the days from the minimum to
    // the maximum.
    Row shown {};
    int64_t first = 0;
    int64_t last = 0;
    if (column == 0) {
        shown.value = c.year + offset;
        shown.text = std::to_string(shown.value) + "年";
        first = key(shown.value, 1, 1);
        last = key(shown.value, 12, 31);
    } else if (column == 1) {
        // Adding 12 after the remainder keeps a negative offset in range: four rows above March is
        // (2 - 4 + 12) % 12 + 1 = 11, November.
        shown.value = (c.month - 1 + offset % 12 + 12) % 12 + 1;
        shown.text = std::to_string(shown.value) + "月";
        first = key(c.year, shown.value, 1);
        last = key(c.year, shown.value, daysInMonth(c.year, shown.value));
    } else {
        const int days = daysInMonth(c.year, c.month);
        // The same wrap over the length of the month shown: one row above 1 April is (0 - 1 + 30)
        // % 30 + 1 = 30.
        shown.value = (c.day - 1 + offset % days + days) % days + 1;
        shown.text = std::to_string(shown.value) + "日";
        first = last = key(c.year, c.month, shown.value);
    }
    shown.allowed = true;
    if (m_minimumDate) {
        // The bound is compared as a day, not as a moment, so a minimum at noon still allows the
        // day it falls on.
        const auto bound = componentsIn(*m_minimumDate, m_timeZoneOffset);
        shown.allowed = shown.allowed && last >= key(bound.year, bound.month, bound.day);
    }
    if (m_maximumDate) {
        const auto bound = componentsIn(*m_maximumDate, m_timeZoneOffset);
        shown.allowed = shown.allowed && first <= key(bound.year, bound.month, bound.day);
    }
    return shown;
}

// Points left of the picker count as the year column and points right of it as the day column; one
// exactly on a border belongs to the column on its right.
int DatePicker::columnAt(Point point) const
{
    for (int column = 0; column < 2; ++column) {
        if (point.x < columnRect(column).maxX())
            return column;
    }
    return 2;
}

base::Date DatePicker::moved(int column, int rows) const
{
    auto c = day();
    if (column == 2) {
        // Whole calendar days, across months and years.
        using namespace std::chrono;
        // Counting in days carries over month ends: 31 January plus one is 1 February, although
        // row shows the days going round within the month.
        const year_month_day moved { sys_days { std::chrono::year { c.year } / std::chrono::month { unsigned(c.month) } / std::chrono::day { unsigned(c.day) } } + days { rows } };
        c.year = int(moved.year());
        c.month = int(unsigned(moved.month()));
        c.day = int(unsigned(moved.day()));
    } else {
        // Counted as months from year 0, so that a step carries into the year: one month back from
        // January 2016 is 24191, which is 2015 with remainder 11, December.
        int months = c.year * 12 + (c.month - 1) + (column == 0 ? rows * 12 : rows);
        c.year = months / 12;
        c.month = months % 12 + 1;
        // A shorter month pulls the day back to its end: 31 January 2016 moved on a month becomes
        // 29 February.
        c.day = std::min(c.day, daysInMonth(c.year, c.month));
    }
    auto moment = dateIn(c, m_timeZoneOffset);
    // If the fields name no moment, the date stays where it is.
    return moment ? clamped(*moment) : m_date;
}

void DatePicker::moveColumn(int column, int rows)
{
    if (rows == 0)
        return;
    const base::Date next = moved(column, rows);
    // At a bound the clamped result equals the present date, and nothing is reported.
    if (next == m_date)
        return;
    m_date = next;
    setNeedsDisplay();
    // Called last, since the callback may drop the picker or set another date.
    if (onChange)
        onChange(m_date);
}

bool DatePicker::turnColumn(int column, double delta)
{
    if (delta == 0 || column < 0 || column > 2)
        return false;
    const int direction = delta > 0 ? 1 : -1;
    // What the counter holds from turning one column must not count towards another.
    if (column != m_wheelColumn) {
        m_wheel.reset();
        m_wheelColumn = column;
    }
    // A trial step: if a bound stops it, the wheel is refused and can go on to the views around.
    // This comes before the check for a drag, so a column at its bound refuses the wheel even
    // then.
    if (moved(column, direction) == m_date) {
        m_wheel.reset();
        return false;
    }
    if (m_dragColumn >= 0)
        return true;
    auto self = weak_from_this().lock(); // the report may drop the picker
    for (int notches = std::abs(m_wheel.add(delta)); notches > 0; --notches) {
        // Tested again for each notch, because the steps before it may have reached the bound or
        // onChange may have set another date.
        if (moved(column, direction) == m_date) {
            m_wheel.reset();
            break;
        }
        moveColumn(column, direction);
    }
    return true;
}

// Row 0 is centred on the middle of the bounds. With a height of 216, row 1 starts at 108 - 18 +
// 36 = 126, plus the drag offset if a finger turns this column.
Rect DatePicker::rectForRow(int column, int offset) const
{
    const Rect rect = columnRect(column);
    const double shift = column == m_dragColumn ? m_dragOffset : 0;
    return { rect.minX(), bounds().midY() - rowHeight / 2 + offset * rowHeight + shift, rect.width(), rowHeight };
}

bool DatePicker::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (touches.empty())
        return false;
    m_touchStart = touches.front()->locationInView(this);
    m_dragColumn = -1;
    m_dragOffset = 0;
    return true;
}

void DatePicker::follow(Point location)
{
    const double moved = location.y - m_touchStart.y;
    // The slop matters only until a drag has begun; after that, bringing the finger back to its
    // start keeps the drag going instead of making it a tap.
    if (m_dragColumn < 0 && std::abs(moved) < kTapSlop && std::abs(location.x - m_touchStart.x) < kTapSlop)
        return;
    // Taken from where the finger went down, so drifting sideways does not switch columns.
    m_dragColumn = columnAt(m_touchStart);
    m_dragOffset = moved;
    setNeedsDisplay();
}

void DatePicker::rest()
{
    m_dragColumn = -1;
    m_dragOffset = 0;
    setNeedsDisplay();
}

void DatePicker::touchesMoved(const std::vector<const Touch*>& touches)
{
    if (!touches.empty())
        follow(touches.front()->locationInView(this));
}

void DatePicker::touchesEnded(const std::vector<const Touch*>& touches)
{
    if (touches.empty())
        return;
    const Point end = touches.front()->locationInView(this);
    // The lift may lie further on than the last move, and may itself take the touch past the slop.
    follow(end);
    const int column = m_dragColumn;
    if (column >= 0) {
        // The value nearest the middle band; a drag down brings earlier values there.
        const int rows = -int(std::lround(m_dragOffset / rowHeight));
        // The row count is read before rest clears the offset (80 points down is 2.2 rows, so -2),
        // and rest comes before the move so that onChange sees a wheel at rest.
        rest();
        moveColumn(column, rows);
        return;
    }
    // A tap: the distance below the band's top edge in whole rows. At a height of 216 the band
    // starts at 90, so a tap at 150 gives 1, and one inside the band gives 0 and changes nothing.
    moveColumn(columnAt(m_touchStart), int(std::floor((end.y - (bounds().midY() - rowHeight / 2)) / rowHeight)));
}

void DatePicker::touchesCancelled(const std::vector<const Touch*>&)
{
    rest();
}

void DatePicker::drawRect(Rect)
{
    auto* painter = Painter::current();
    if (!painter)
        return;
    const Rect b = bounds();
    const double bandTop = b.midY() - rowHeight / 2;
    const Color line = Color::fromRGB255(200, 199, 204);
    painter->drawLine({ b.minX(), bandTop }, { b.maxX(), bandTop }, line, 0.5);
    painter->drawLine({ b.minX(), bandTop + rowHeight }, { b.maxX(), bandTop + rowHeight }, line, 0.5);
    TextOptions options;
    options.alignment = TextAlignment::Center;
    options.numberOfLines = 1;
    options.centreVertically = true;
    // At rest only whole rows, none cut by the edges; in a column a finger turns, rows slide
    // across them, and the one nearest the band is drawn large.
    const int reach = int(std::ceil(b.height() / 2 / rowHeight)) + 1;
    for (int column = 0; column < 3; ++column) {
        const bool turning = column == m_dragColumn;
        const int middle = turning ? -int(std::lround(m_dragOffset / rowHeight)) : 0;
        // At a height of 216 reach is 4, one row more than half the height needs, which covers the
        // part of a row left over after rounding the drag.
        for (int k = middle - reach; k <= middle + reach; ++k) {
            const Rect rect = rectForRow(column, k);
            // Rows cut by the edge during a drag are clipped by the view, which the constructor
            // sets to clip to its bounds.
            if (turning ? !b.intersects(rect) : !b.containsRect(rect))
                continue;
            const Row shown = row(column, k);
            painter->drawText(shown.text, Font::systemFont(k == middle ? 21 : 18), shown.allowed ? Color::blackColor() : kOutOfBoundsText,
                rect, options);
        }
    }
}

}
