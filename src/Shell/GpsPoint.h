#pragma once

#include <optional>
#include <string>

// A measured point. Gps fills latitude, longitude and accuracy; the other fields stay unset.
struct GpsPoint {
    std::optional<double> _id;
    std::optional<double> latitude; // degrees
    std::optional<double> longitude; // degrees
    std::optional<std::string> gpsTime;
    std::optional<std::string> localTime;
    std::optional<double> altitude;
    std::optional<double> speed;
    std::optional<double> accuracy; // metres
    std::optional<double> distance;
    std::optional<double> curSateNum;
    std::optional<std::string> gpsKey;
    std::optional<double> power;
    std::optional<double> gpstype;
    std::optional<std::string> memo;
    std::optional<double> cid;
    std::optional<double> lac;
};
