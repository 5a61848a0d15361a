/*
 * Hands out fake location services and geocoders, and keeps a shared reference to each one made.
 * The app works with the object it asked for, while a test drives that same object through the
 * lists.
 */
#include "support/FakeLocationServices.h"

#include "platform/base/ProcessContext.h"

namespace testsupport {

FakeLocationServices::FakeLocationServices() = default;

std::shared_ptr<FakeLocationServices> FakeLocationServices::install()
{
    auto fake = std::make_shared<FakeLocationServices>();
    base::ProcessContext::current().install<services::LocationServices>(fake);
    return fake;
}

std::shared_ptr<services::LocationService> FakeLocationServices::makeLocationService()
{
    // The list shares ownership, so a test can still read the start and stop counts after the app
    // drops its reference.
    services.push_back(std::make_shared<FakeLocationService>());
    return services.back();
}

std::shared_ptr<services::Geocoder> FakeLocationServices::makeGeocoder()
{
    geocoders.push_back(std::make_shared<FakeGeocoder>());
    return geocoders.back();
}

services::Placemark placemark(const std::string& city, const std::string& district, const std::string& subAdministrativeArea)
{
    services::Placemark place;
    // An empty text leaves the field untouched, so a place given only a city has no district set.
    if (!city.empty())
        place.locality = city;
    if (!district.empty())
        place.subLocality = district;
    if (!subAdministrativeArea.empty())
        place.subAdministrativeArea = subAdministrativeArea;
    return place;
}

}
