#pragma once

#include "Shell/Base/AreaSettings.h"
#include "Shell/GotDesiredGps.h"
#include "Shell/LocationManager.h"

#include <memory>
#include <string>

namespace services {
class Geocoder;
}

// Drives one position fix and names its place: a fix (or a time-out) becomes a GpsPoint for the
// delegate; a fix is geocoded, and each placemark with a city stores its district as
// "CurrentSubLocation" (sent with every request as "county"; not once the reader chose the area
// in the picker) and hands the city to the delegate.
// A running fix is stopped, without a report, when the Gps goes. Main thread only.
class Gps : public LocationManagerDelegate, public std::enable_shared_from_this<Gps> {
public:
    static constexpr const char* kCurrentSubLocationKey = AreaSettings::kCurrentSubLocationKey;

    ~Gps() override;

    // Starts a fix with Accuracy, distanceFilter and timeout.
    void startGPSTrack();
    // Stops a running fix; nothing is reported.
    void stopGPSTrack();
    void LocationManager_ResultState(LocationManager& manager, int state) override;
    // Geocodes the point; a latitude or longitude of exactly 0 (a time-out) asks nothing.
    void reverseGeo(const GpsPoint& point);

    // The district text of a placemark: its sub-locality (or nothing) followed by its
    // sub-administrative area (or nothing).
    static std::string districtOf(const services::Placemark& placemark);

    double Accuracy = 0; // metres; not applied when 0 or less
    double distanceFilter = 0; // metres; not applied when 0 or less
    int timeout = 0; // seconds; none when 0 or less
    std::shared_ptr<LocationManager> locationmanager;
    std::shared_ptr<services::Geocoder> geocoder;
    std::string cityLocal;
    std::weak_ptr<GotDesiredGps> delegate;
    std::weak_ptr<GotLocalGpsSets> localDelegate;
};
