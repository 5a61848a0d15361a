#pragma once

#include "platform/base/Date.h"
#include "platform/gfx/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

// One item of the photo library. Main thread only.
class PhotoAsset {
public:
    enum class Type { Photo, Video, Unknown };

    virtual ~PhotoAsset() = default;

    virtual Type type() const = 0;
    // The library's small square picture of it: the one made last, or null before any.
    virtual std::shared_ptr<ui::Image> thumbnail() const = 0;
    // Makes the square picture `pixelSide` pixels wide (at two pixels a point) away from the
    // main loop and hands it to `done` later on the main loop, null when it cannot be read. The
    // default hands over thumbnail().
    virtual void requestThumbnail(int pixelSide, std::function<void(std::shared_ptr<ui::Image>)> done);
    virtual std::optional<base::Date> date() const = 0;
    // The library address of its default representation ("assets-library://asset/asset.JPG?id=…&ext=JPG").
    virtual std::string url() const = 0;
    // The picture fitted to the screen, read when asked; null when it cannot be read.
    virtual std::shared_ptr<ui::Image> fullScreenImage() const = 0;
    // The file that holds the item, when the library keeps its items in files; empty otherwise.
    virtual std::filesystem::path file() const { return {}; }
};

}
