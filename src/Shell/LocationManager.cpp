/*
 * Runs one position fix at a time and turns its possible endings into a single report. A start
 * replaces the service object and arms the time-out; a usable update, an error or the time-out
 * then leads to stopUpdatingLocation, which detaches from the service before it tells the
 * delegate. The manager must be owned by a shared_ptr, since the service and the time-out reach it
 * through weak_from_this.
 */
#include "Shell/LocationManager.h"

#include "platform/base/Device.h"
#include "platform/base/Text.h"


LocationManager::~LocationManager()
{
    m_timeout.cancel();
    if (locationManager)
        locationManager->setDelegate({});
}

void LocationManager::startLocationDesiredAccuracy_DistanceFilter_TimeOut(double accuracy, double distanceFilter, double timeout)
{
    // Detached first, so that a late callback from the replaced service does not end the new fix.
    if (locationManager)
        locationManager->setDelegate({});
    locationManager = services::LocationService::make();
    locationManager->setDelegate(weak_from_this());
    if (accuracy > 0)
        locationManager->setDesiredAccuracy(accuracy);
    if (distanceFilter > 0)
        locationManager->setDistanceFilter(distanceFilter);
    m_timeout.cancel();
    if (timeout > 0) {
        m_timeout = base::RunLoop::main().after(timeout, [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->timeOutStopUpdate();
        });
    }
    // Systems from version 8 ask for the permission before the first fix.
    if (base::Text::doubleValue(base::Device::systemVersion()) >= 8.0)
        locationManager->requestAlwaysAuthorization();
    locationManager->startUpdatingLocation();
}

void LocationManager::stopUpdatingLocation(int state)
{
    if (locationManager) {
        locationManager->stopUpdatingLocation();
        locationManager->setDelegate({});
    }
    m_timeout.cancel();

    if (state == TimedOut)
        myLocation = bestEffortAtLocation;
    if (state != Fixed && state != TimedOut && state != Failed)
        return;
    if (auto target = delegate.lock())
        target->LocationManager_ResultState(*this, state);
}

void LocationManager::locationManager_didUpdateToLocation_fromLocation(services::LocationService& /*service*/,
    const services::Location& newLocation, const std::optional<services::Location>& /*oldLocation*/)
{
    // An update stamped 6 s ago is skipped and the fix goes on with the time-out still armed; one
    // of exactly 5 s passes.
    const double age = base::RunLoop::main().now() - newLocation.timestamp;
    if (age > kMaximumAge || newLocation.horizontalAccuracy < 0)
        return;
    m_timeout.cancel();
    // Stored before the report, because the delegate is handed the manager and not the position.
    myLocation = newLocation;
    stopUpdatingLocation(Fixed);
}

void LocationManager::locationManager_didFailWithError(services::LocationService& /*service*/, int /*error*/)
{
    stopUpdatingLocation(Failed);
}
