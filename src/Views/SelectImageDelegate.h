#pragma once

#include "Model/Entity/ImageEntity.h"

#include <memory>
#include <vector>

// The screen that opened the multi-photo picker: it receives the chosen pictures.
class SelectImageDelegate {
public:
    virtual ~SelectImageDelegate() = default;
    // Every chosen picture, the handed-in ones first; possibly none.
    virtual void multipleSelectAction(const std::vector<std::shared_ptr<ImageEntity>>& chosen) = 0;
};
