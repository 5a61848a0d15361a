#pragma once

#include "platform/services/Geocoder.h"
#include "platform/services/LocationService.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The process context's source of location service objects and geocoders.
//
// No positioning hardware is reachable here, so the program's version knows one fixed position
// (the command line's `--location LAT,LON`) or none, in which case location services are off. Its
// service objects report that position, measured now with 10 m accuracy, soon after they start.
// Its geocoder names places from a table shipped among the resources ("places.json": the
// province's cities with their districts, each with a centre): the city whose centre is nearest,
// within kPlaceRadius, and the district of that city nearest to the position. Tests install a
// fake. Main thread only.
class LocationServices {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    // The place table's resource name.
    static constexpr const char* PlacesResource = "places";
    // How far (km) from a city's centre the program's geocoder still names that city.
    static constexpr double kPlaceRadius = 80;

    virtual ~LocationServices() = default;

    // The process context's location services.
    static LocationServices& shared();

    virtual bool locationServicesEnabled() const { return m_position.has_value(); }
    virtual std::shared_ptr<LocationService> makeLocationService();
    virtual std::shared_ptr<Geocoder> makeGeocoder();

    // The position the program's service objects report; none switches location services off.
    void setFixedPosition(std::optional<Coordinate> position) { m_position = position; }

    // Reads "LAT,LON" (degrees, latitude -90 to 90, longitude -180 to 180); nothing for any other
    // text.
    static std::optional<Coordinate> parseCoordinate(const std::string& text);

    // The placemark the program's geocoder gives for a position, looked up in the place table
    // file; nothing when no city of the table is near enough or the table cannot be read.
    static std::optional<Placemark> placeAt(const std::filesystem::path& table, double latitude, double longitude);

private:
    std::optional<Coordinate> m_position;
};

}
