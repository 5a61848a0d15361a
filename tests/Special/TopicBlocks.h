#pragma once

#include "Model/Entity/SpecialType.h"

#include <memory>
#include <vector>

namespace topictest {

// A block of the style, holding the items.
inline std::shared_ptr<SpecialType> block(int32_t style, std::vector<SpecialType::Item> items)
{
    auto made = std::make_shared<SpecialType>();
    made->style = style;
    made->array = std::move(items);
    return made;
}

}
