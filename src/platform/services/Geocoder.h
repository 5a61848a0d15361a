#pragma once

#include "platform/services/Location.h"

#include <functional>
#include <memory>
#include <vector>

namespace services {

// The reverse geocoder: names the places at a position. Objects come from the process context's
// LocationServices (make()). Main thread only.
class Geocoder {
public:
    // The placemarks found, or an error code (not 0) and no placemarks; always called later, on
    // the main thread, never inside reverseGeocodeLocation.
    using Completion = std::function<void(const std::vector<Placemark>& placemarks, int error)>;
    static constexpr int ErrorNetwork = 2;
    static constexpr int ErrorNoResult = 8;

    virtual ~Geocoder() = default;

    // A new geocoder of the process context's location services.
    static std::shared_ptr<Geocoder> make();

    virtual void reverseGeocodeLocation(const Location& location, Completion completion) = 0;
};

}
