#pragma once

// The settings of the area the news lists serve: the city chosen in the picker or found by the
// location, the county the location found, and the city served while none is known.
struct AreaSettings {
    static constexpr const char* kSelectedCityKey = "KCURRENTSELECTEDCITY";
    static constexpr const char* kCurrentSubLocationKey = "CurrentSubLocation";
    static constexpr const char* kDefaultCity = "济南市";
};
