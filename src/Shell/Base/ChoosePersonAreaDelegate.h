#pragma once

#include <string>

// The opener of the city picker in profile mode: receives the chosen city and county.
class ChoosePersonAreaDelegate {
public:
    virtual ~ChoosePersonAreaDelegate() = default;
    virtual void chooseInfoBack_county(const std::string& /*city*/, const std::string& /*county*/) { }
};
