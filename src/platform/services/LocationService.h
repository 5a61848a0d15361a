#pragma once

#include "platform/services/Location.h"

#include <memory>
#include <optional>

namespace services {

class LocationService;

// What a location service reports to its delegate, on the main thread.
class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void locationManager_didUpdateToLocation_fromLocation(LocationService& /*service*/,
        const Location& /*newLocation*/, const std::optional<Location>& /*oldLocation*/) { }
    virtual void locationManager_didFailWithError(LocationService& /*service*/, int /*error*/) { }
};

// One location service object: asked for updates, it reports positions (or an error) to its
// delegate until it is stopped. Objects come from the process context's LocationServices
// (make()). Main thread only.
class LocationService {
public:
    // Accuracies and filters as the platform names them; a value of 0 or less means "best" or
    // "none".
    static constexpr double AccuracyBest = -1;
    static constexpr double AccuracyHundredMeters = 100;
    static constexpr double DistanceFilterNone = -1;
    // Error codes.
    static constexpr int ErrorLocationUnknown = 0;
    static constexpr int ErrorDenied = 1;

    virtual ~LocationService() = default;

    // A new service object of the process context's location services.
    static std::shared_ptr<LocationService> make();
    // Whether the reader lets apps use the location at all.
    static bool locationServicesEnabled();

    std::shared_ptr<LocationServiceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<LocationServiceDelegate> delegate) { m_delegate = std::move(delegate); }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }

    // Asks the reader for permission to use the location also while the app is in the background.
    virtual void requestAlwaysAuthorization() { m_alwaysAuthorizationRequested = true; }
    bool alwaysAuthorizationRequested() const { return m_alwaysAuthorizationRequested; }

    virtual void startUpdatingLocation() { m_updating = true; }
    // Ends the updates; nothing more reaches the delegate.
    virtual void stopUpdatingLocation() { m_updating = false; }
    bool isUpdating() const { return m_updating; }

protected:
    // Tells the delegate of a position (while updating), remembering it as the last one.
    void deliver(const Location& location);
    // Tells the delegate of an error (while updating).
    void fail(int error);

private:
    std::weak_ptr<LocationServiceDelegate> m_delegate;
    double m_desiredAccuracy = AccuracyBest;
    double m_distanceFilter = DistanceFilterNone;
    bool m_alwaysAuthorizationRequested = false;
    bool m_updating = false;
    std::optional<Location> m_last;
};

}
