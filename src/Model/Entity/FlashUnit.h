#pragma once

#include <string>

// One launch-ad picture of the start-up check.
class FlashUnit {
public:
    std::string img; // picture address
    std::string url; // the address the picture links to
};
