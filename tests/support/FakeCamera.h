#pragma once

#include "platform/gfx/Image.h"
#include "platform/services/Camera.h"

#include <memory>

namespace testsupport {

// A camera that is present and takes the picture a test gave it (a 40 × 30 grey one unless set).
// Install it with `base::ProcessContext::current().install<services::Camera>(camera)`.
class FakeCamera final : public services::Camera {
public:
    bool isAvailable() const override { return true; }
    std::shared_ptr<ui::Image> capturePhoto() override
    {
        ++m_captures;
        return picture;
    }
    int captures() const { return m_captures; }

    std::shared_ptr<ui::Image> picture = ui::Image::filled(ui::Color::grayColor(), { 40, 30 });

private:
    int m_captures = 0;
};

}
