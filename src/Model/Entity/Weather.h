#pragma once

#include <string>

// The weather of one city, as a weather reply gives it.
class Weather {
public:
    std::string city;
    std::string temp;
    std::string desc;
    std::string icon; // picture address
};
