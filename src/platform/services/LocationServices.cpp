/*
 * Reports one fixed position, or a denial when there is none, and names places from a JSON table.
 * Both answers are posted to the main run loop, so a caller has returned from its request before
 * it hears back. Positions and errors pass through deliver and fail, which drop them unless the
 * service is updating. The place lookup picks the nearest city by great-circle distance, then the
 * nearest district within that city.
 */
#include "platform/services/LocationServices.h"

#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace services {

namespace {

constexpr double kFixedAccuracy = 10;

// A service object that reports the fixed position, or the platform's "denied" when there is
// none, once, on the run loop after it started.
class FixedLocationService final : public LocationService, public std::enable_shared_from_this<FixedLocationService> {
public:
    explicit FixedLocationService(std::optional<LocationServices::Coordinate> position)
        : m_position(position)
    {
    }

    // The base call sets the updating flag, without which deliver and fail would drop the report.
    // The task holds the service weakly, so a pending report does not keep it alive;
    // weak_from_this needs an object owned by a shared_ptr, as makeLocationService returns.
    void startUpdatingLocation() override
    {
        LocationService::startUpdatingLocation();
        m_report = base::RunLoop::main().post([weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self)
                return;
            if (!self->m_position) {
                self->fail(ErrorDenied);
                return;
            }
            self->deliver({ .latitude = self->m_position->latitude,
                .longitude = self->m_position->longitude,
                .horizontalAccuracy = kFixedAccuracy,
                .timestamp = base::RunLoop::main().now() });
        });
    }

    void stopUpdatingLocation() override
    {
        // With the flag cleared and the task cancelled, a stop before the loop's next turn leaves
        // nothing to report.
        LocationService::stopUpdatingLocation();
        m_report.cancel();
    }

private:
    std::optional<LocationServices::Coordinate> m_position;
    base::TaskHandle m_report;
};

// The geocoder of the shipped place table.
class TableGeocoder final : public Geocoder, public std::enable_shared_from_this<TableGeocoder> {
public:
    void reverseGeocodeLocation(const Location& location, Completion completion) override
    {
        auto table = base::Paths::resource(LocationServices::PlacesResource, "json");
        std::optional<Placemark> place;
        if (table)
            place = LocationServices::placeAt(*table, location.latitude, location.longitude);
        // The lookup is finished by now and only the answer waits. The closure holds the result
        // and the completion but not the geocoder, so the geocoder may be released meanwhile.
        base::RunLoop::main().post([place = std::move(place), completion = std::move(completion)] {
            if (place)
                completion({ *place }, 0);
            else
                completion({}, ErrorNoResult);
        });
    }
};

// Great-circle distance in km.
double distanceKm(double lat1, double lon1, double lat2, double lon2)
{
    // Haversine formula with the earth's mean radius. One degree of latitude gives 6371 * pi /
    // 180, about 111.2 km, so kPlaceRadius reaches some 0.72 degrees north or south.
    constexpr double radius = 6371.0;
    constexpr double toRadians = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLon = (lon2 - lon1) * toRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for points on opposite sides of the globe, where
    // asin would return NaN.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(a)));
}

}

LocationServices& LocationServices::shared()
{
    return base::ProcessContext::current().service<LocationServices>();
}

std::shared_ptr<LocationService> LocationServices::makeLocationService()
{
    // The position is copied now, so a later setFixedPosition affects only objects made after it.
    return std::make_shared<FixedLocationService>(m_position);
}

std::shared_ptr<Geocoder> LocationServices::makeGeocoder()
{
    return std::make_shared<TableGeocoder>();
}

std::optional<LocationServices::Coordinate> LocationServices::parseCoordinate(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    auto number = [](const std::string& part) -> std::optional<double> {
        if (part.empty())
            return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // The whole part must be consumed, so "31.5x" fails. strtod also accepts "nan" and "inf",
        // and NaN would pass the range tests below because its comparisons are false.
        if (end != part.c_str() + part.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    };
    auto latitude = number(text.substr(0, comma));
    auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return Coordinate { *latitude, *longitude };
}

std::optional<Placemark> LocationServices::placeAt(const std::filesystem::path& table, double latitude, double longitude)
{
    std::ifstream in(table, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto json = base::Json::parseObject(bytes.str());
    const auto* cities = json ? base::Json::array(*json, "cities") : nullptr;
    if (!cities)
        return std::nullopt;

    // The nearest of a list of named centres, with its distance.
    auto nearest = [&](const nlohmann::json& list) -> std::pair<const nlohmann::json*, double> {
        // Stays null, with an infinite distance, when the list has no named object. The strict
        // comparison below keeps the first of equally near entries.
        const nlohmann::json* best = nullptr;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (const auto& entry : list) {
            if (!entry.is_object() || !base::Json::text(entry, "name"))
                continue;
            const double d = distanceKm(latitude, longitude, base::Json::doubleValue(entry, "lat"),
                base::Json::doubleValue(entry, "lon"));
            if (d < bestDistance) {
                best = &entry;
                bestDistance = d;
            }
        }
        return { best, bestDistance };
    };

    auto [city, cityDistance] = nearest(*cities);
    if (!city || cityDistance > kPlaceRadius)
        return std::nullopt;
    Placemark place;
    place.locality = base::Json::text(*city, "name");
    place.administrativeArea = base::Json::text(*json, "province");
    if (const auto* districts = base::Json::array(*city, "districts")) {
        // No radius applies here: once the city is accepted, its nearest named district is used
        // however far away it lies.
        if (auto [district, unused] = nearest(*districts); district)
            place.subLocality = base::Json::text(*district, "name");
    }
    return place;
}

bool LocationService::locationServicesEnabled()
{
    return LocationServices::shared().locationServicesEnabled();
}

std::shared_ptr<LocationService> LocationService::make()
{
    return LocationServices::shared().makeLocationService();
}

void LocationService::deliver(const Location& location)
{
    if (!m_updating)
        return;
    // The last position is replaced before the delegate runs, and also when there is no delegate.
    // old is empty on the first report; stopping does not clear m_last, so a restarted service
    // passes on the earlier position.
    auto old = std::exchange(m_last, location);
    if (auto delegate = m_delegate.lock())
        delegate->locationManager_didUpdateToLocation_fromLocation(*this, location, old);
}

void LocationService::fail(int error)
{
    if (!m_updating)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->locationManager_didFailWithError(*this, error);
}

std::shared_ptr<Geocoder> Geocoder::make()
{
    return LocationServices::shared().makeGeocoder();
}

}
