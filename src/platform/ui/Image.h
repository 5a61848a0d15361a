#pragma once

#include "platform/ui/Size.h"

namespace ui {

// A picture, shared as std::shared_ptr<Image>. Its size is in points.
class Image {
public:
    explicit Image(Size size)
        : m_size(size)
    {
    }
    virtual ~Image() = default;

    Size size() const { return m_size; }

private:
    Size m_size;
};

}
