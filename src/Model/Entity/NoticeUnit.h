#pragma once

#include <cstdint>
#include <string>

// The notice picture of the start-up check.
class NoticeUnit {
public:
    int32_t aid = 0; // the notice's article id
    std::string img; // picture address
};
