#pragma once

#include <optional>
#include <string>

namespace services {

// A position measured by the location service.
struct Location {
    double latitude = 0; // degrees
    double longitude = 0; // degrees
    double horizontalAccuracy = 0; // metres; negative when the position is not valid
    double timestamp = 0; // when it was measured, on the run loop's clock (seconds since 1970)
};

// The place at a position, as the reverse geocoder names it. A part the geocoder does not know
// is missing.
struct Placemark {
    std::optional<std::string> locality; // the city
    std::optional<std::string> subLocality; // the district
    std::optional<std::string> subAdministrativeArea;
    std::optional<std::string> administrativeArea; // the province
};

}
