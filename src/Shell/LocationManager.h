#pragma once

#include "Shell/LocationManagerDelegate.h"
#include "platform/base/RunLoop.h"
#include "platform/services/LocationService.h"

#include <memory>
#include <optional>

// One position fix from the platform's location service, with a wanted accuracy, a distance
// filter and a time-out. The first usable update (at most 5 s old, with a valid accuracy) ends
// the fix; each fix reports once to the delegate how it ended. Main thread only.
class LocationManager : public services::LocationServiceDelegate, public std::enable_shared_from_this<LocationManager> {
public:
    enum State { Fixed = 0, TimedOut = 1, Failed = 2, Stopped = 3 };
    // An update older than this (seconds) is a remembered position, not a fix.
    static constexpr double kMaximumAge = 5.0;

    ~LocationManager() override;

    // Starts a new fix on a new service object; an accuracy or filter of 0 or less is not set,
    // a time-out of 0 or less means none.
    void startLocationDesiredAccuracy_DistanceFilter_TimeOut(double accuracy, double distanceFilter, double timeout);
    // Ends the fix with the state: 0, 1 and 2 are reported, any other is not.
    void stopUpdatingLocation(int state);
    // Ends the fix with state 1; run by the time-out.
    void timeOutStopUpdate() { stopUpdatingLocation(TimedOut); }

    // The location service's callbacks.
    void locationManager_didUpdateToLocation_fromLocation(services::LocationService& service,
        const services::Location& newLocation, const std::optional<services::Location>& oldLocation) override;
    void locationManager_didFailWithError(services::LocationService& service, int error) override;

    std::shared_ptr<services::LocationService> locationManager;
    std::optional<services::Location> myLocation; // the fix; empty after a time-out
    std::optional<services::Location> bestEffortAtLocation; // what a time-out reports; never set
    std::weak_ptr<LocationManagerDelegate> delegate;

private:
    base::TaskHandle m_timeout;
};
