#include "platform/services/Camera.h"

#include "platform/base/ProcessContext.h"
#include "platform/gfx/Image.h"

namespace services {

namespace {

class AbsentCamera final : public Camera {
public:
    bool isAvailable() const override { return false; }
    std::shared_ptr<ui::Image> capturePhoto() override { return nullptr; }
};

}

Camera& Camera::shared()
{
    return base::ProcessContext::current().service<Camera>([] { return std::make_shared<AbsentCamera>(); });
}

}
