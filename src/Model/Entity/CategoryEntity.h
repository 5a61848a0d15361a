#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Model/Entity/CategoryDetailEntity.h"

// A category with its sub-categories. Nothing creates one yet.
class CategoryEntity {
public:
    std::string typeName;
    std::vector<std::shared_ptr<CategoryDetailEntity>> subsArray;
    bool twoLevels { false };

    bool operator==(const CategoryEntity&) const = default;
};
