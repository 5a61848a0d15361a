/*
 * Switches the whole process's time zone through TZ and turns wall-clock values into a moment.
 */
#include "support/LocalTime.h"

#include "platform/base/DateFormat.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    // The value is copied because setenv may invalidate the pointer from getenv. An unset TZ
    // leaves m_old empty, and the destructor then unsets it again.
    if (const char* old = std::getenv("TZ"))
        m_old = old;
    set(zone);
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_old) {
        set(m_old->c_str());
    } else {
        unsetenv("TZ");
        tzset();
    }
}

void ScopedTimeZone::set(const char* zone)
{
    setenv("TZ", zone, 1);
    // Makes the C library take up the changed TZ at once.
    tzset();
}

base::Date localDate(int year, int month, int day, int hour, int minute, int second)
{
    auto date = base::DateFormat::fromComponents(year, month, day, hour, minute, second);
    if (!date) {
        ADD_FAILURE() << "no such local time: " << year << "-" << month << "-" << day << " " << hour << ":" << minute
                      << ":" << second;
        // The test is marked failed but runs on with a default Date.
        return {};
    }
    return *date;
}

}
