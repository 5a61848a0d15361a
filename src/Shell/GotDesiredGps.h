#pragma once

#include "Shell/GpsPoint.h"

#include <optional>
#include <string>

// What Gps tells its owner.
class GotDesiredGps {
public:
    virtual ~GotDesiredGps() = default;
    // A fix or a time-out ended; sent before any place is known.
    virtual void gotDesiredGps(const GpsPoint& point) = 0;
    // A place was found (its city), or geocoding failed (no name).
    virtual void gotPlace(const std::optional<std::string>& city) = 0;
    // The fix failed, or a place had no city.
    virtual void gotDesiredGpsFailed() = 0;
};

// Declared for a second listener of Gps; nothing implements it.
class GotLocalGpsSets {
public:
    virtual ~GotLocalGpsSets() = default;
};
