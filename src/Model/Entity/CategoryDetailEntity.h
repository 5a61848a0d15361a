#pragma once

#include <cstdint>
#include <string>

// One sub-category. Nothing creates one yet.
class CategoryDetailEntity {
public:
    std::string value;
    std::string label;
    int32_t show_area { 1 };

    bool operator==(const CategoryDetailEntity&) const = default;
};
