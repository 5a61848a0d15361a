#pragma once

#include "platform/services/LocationServices.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A location service object the test moves by hand: it reports what the test gives it, while it
// is updating.
class FakeLocationService final : public services::LocationService {
public:
    void startUpdatingLocation() override
    {
        ++starts;
        LocationService::startUpdatingLocation();
    }
    void stopUpdatingLocation() override
    {
        ++stops;
        LocationService::stopUpdatingLocation();
    }
    void update(const services::Location& location) { deliver(location); }
    void failWith(int error = ErrorLocationUnknown) { fail(error); }

    int starts = 0;
    int stops = 0;
};

// A geocoder that keeps each request for the test to answer.
class FakeGeocoder final : public services::Geocoder {
public:
    struct Request {
        services::Location location;
        Completion completion;
    };
    void reverseGeocodeLocation(const services::Location& location, Completion completion) override
    {
        requests.push_back({ location, std::move(completion) });
    }
    // Answers the oldest open request.
    void answer(const std::vector<services::Placemark>& placemarks, int error = 0)
    {
        auto request = std::move(requests.front());
        requests.erase(requests.begin());
        request.completion(placemarks, error);
    }

    std::vector<Request> requests;
};

// Location services whose objects are fakes, installed in the current process context on
// construction; location services are on unless the test switches them off.
class FakeLocationServices final : public services::LocationServices {
public:
    FakeLocationServices();
    static std::shared_ptr<FakeLocationServices> install();

    bool locationServicesEnabled() const override { return enabled; }
    std::shared_ptr<services::LocationService> makeLocationService() override;
    std::shared_ptr<services::Geocoder> makeGeocoder() override;

    // The newest service object and geocoder made; null before the first.
    FakeLocationService* lastService() const { return services.empty() ? nullptr : services.back().get(); }
    FakeGeocoder* lastGeocoder() const { return geocoders.empty() ? nullptr : geocoders.back().get(); }

    bool enabled = true;
    std::vector<std::shared_ptr<FakeLocationService>> services;
    std::vector<std::shared_ptr<FakeGeocoder>> geocoders;
};

// A placemark of city, district and sub-administrative area; an empty text leaves the part out.
services::Placemark placemark(const std::string& city, const std::string& district = {},
    const std::string& subAdministrativeArea = {});

}
