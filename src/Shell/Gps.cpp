/*
 * Turns a location result into a city name for the delegate. startGPSTrack sets the manager going,
 * LocationManager_ResultState receives its outcome, asks for the place and reports the point, and
 * the geocoder's answer follows through gotPlace or gotDesiredGpsFailed. On the way the district
 * is saved as the current county, unless the city was chosen by hand.
 */
#include "Shell/Gps.h"

#include "Shell/ShellSettings.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Geocoder.h"

#include <vector>

Gps::~Gps()
{
    stopGPSTrack();
}

void Gps::startGPSTrack()
{
    if (!locationmanager) {
        locationmanager = std::make_shared<LocationManager>();
        locationmanager->delegate = weak_from_this();
    }
    locationmanager->startLocationDesiredAccuracy_DistanceFilter_TimeOut(Accuracy, distanceFilter, static_cast<double>(timeout));
}

void Gps::stopGPSTrack()
{
    if (!locationmanager)
        return;
    locationmanager->delegate.reset();
    locationmanager->stopUpdatingLocation(LocationManager::Stopped);
}

void Gps::LocationManager_ResultState(LocationManager& manager, int state)
{
    // A time-out is treated like a fix and uses whatever location the manager has. With none, the
    // point is all zeros, which reverseGeo turns away.
    if (state == LocationManager::Fixed || state == LocationManager::TimedOut) {
        GpsPoint point;
        const auto& location = manager.myLocation;
        point.latitude = location ? location->latitude : 0;
        point.longitude = location ? location->longitude : 0;
        point.accuracy = location ? location->horizontalAccuracy : 0;
        reverseGeo(point);
        if (auto target = delegate.lock())
            target->gotDesiredGps(point);
    } else if (state == LocationManager::Failed) {
        if (auto target = delegate.lock())
            target->gotDesiredGpsFailed();
    }
}

std::string Gps::districtOf(const services::Placemark& placemark)
{
    // A missing part counts as empty, so one part alone is returned as it is, and none gives an
    // empty string.
    return placemark.subLocality.value_or("") + placemark.subAdministrativeArea.value_or("");
}

void Gps::reverseGeo(const GpsPoint& point)
{
    const double latitude = point.latitude.value_or(0);
    const double longitude = point.longitude.value_or(0);
    // Zero stands for no location here; the delegate then hears of the point but of no place.
    if (latitude == 0 || longitude == 0)
        return;
    if (!geocoder)
        geocoder = services::Geocoder::make();
    services::Location location { .latitude = latitude, .longitude = longitude };
    geocoder->reverseGeocodeLocation(location, [weak = weak_from_this()](const std::vector<services::Placemark>& placemarks, int error) {
        auto self = weak.lock();
        if (!self)
            return;
        // A geocoding error is told as a place without a name, not as a failed fix.
        if (error != 0) {
            if (auto target = self->delegate.lock())
                target->gotPlace(std::nullopt);
            return;
        }
        // Placemarks are reported in order, and the first without a city ends the loop as a
        // failure. An empty list reports nothing.
        for (const auto& placemark : placemarks) {
            self->cityLocal = placemark.locality.value_or("");
            if (self->cityLocal.empty()) {
                if (auto target = self->delegate.lock())
                    target->gotDesiredGpsFailed();
                return;
            }
            // A county the reader chose goes with the chosen city; the fix leaves both alone.
            if (!ShellSettings::cityChosenByHand()) {
                auto& defaults = base::UserDefaults::standard();
                defaults.set(kCurrentSubLocationKey, districtOf(placemark));
                (void)defaults.synchronize();
            }
            if (auto target = self->delegate.lock())
                target->gotPlace(self->cityLocal);
        }
    });
}
