#pragma once

#include <compare>

namespace base {

// A point in time: seconds since 1 January 1970 UTC. Calendar views of it are in DateFormat.
struct Date {
    double secondsSince1970 { 0.0 };

    // The main run loop's wall clock (a manual clock in tests).
    static Date now();

    double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    Date addingSeconds(double seconds) const { return Date { secondsSince1970 + seconds }; }

    auto operator<=>(const Date&) const = default;
    bool operator==(const Date&) const = default;
};

}
