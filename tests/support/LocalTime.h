#pragma once

#include "platform/base/Date.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace testsupport {

// Sets TZ for the lifetime of the object and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Switches the zone within the scope; the destructor still restores the one from before.
    static void set(const char* zone);

private:
    std::optional<std::string> m_old;
};

// 08:07:09 on Saturday 5 March 2016 in Shanghai (UTC+8).
constexpr double kMorning = 1457136429.0;

// The moment the clock on the wall shows in the present time zone; the values must be a valid
// date and time.
base::Date localDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A fixture for code that reads "now": Shanghai time and a process on a fresh home folder whose
// manual clock stands at kMorning.
class ShanghaiMorningTest : public ::testing::Test {
protected:
    // Moves the manual clock to `date`.
    void setNow(base::Date date) { process.clock().setWallTime(date.secondsSince1970); }

    ScopedTimeZone zone { "Asia/Shanghai" };
    TestProcess process { kMorning };
};

}
