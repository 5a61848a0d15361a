#pragma once

#include "platform/ui/WebImage.h"

namespace testsupport {

// What tests read of the picture loads: whether a view has one running.
class WebImageTestApi {
public:
    static bool isLoading(const ui::ImageView& view) { return ui::WebImage::isLoading(view); }
};

}
