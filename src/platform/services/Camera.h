#pragma once

#include <memory>

namespace ui {
class Image;
}

namespace services {

// The device's camera. This machine has none: the program's camera is absent and takes nothing.
// Tests install one that is present and answers with a picture. Main thread only.
class Camera {
public:
    virtual ~Camera() = default;

    // The process context's camera.
    static Camera& shared();

    virtual bool isAvailable() const = 0;
    // A picture taken now; null when there is no camera.
    virtual std::shared_ptr<ui::Image> capturePhoto() = 0;
};

}
