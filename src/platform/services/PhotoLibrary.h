#pragma once

#include "platform/services/PhotoAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// One group (album) of the photo library, with its items in the library's order.
struct PhotoGroup {
    std::string name;
    std::vector<std::shared_ptr<PhotoAsset>> assets;
};

// The device's photo library. The program's library is a folder of pictures under the home
// (FolderPhotoLibrary); tests install one they fill themselves. Main thread only.
class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    // The description of the failure when the reader has not allowed the app into the library.
    static constexpr const char* deniedAccessDescription = "Global denied access";

    virtual ~PhotoLibrary() = default;

    // The process context's library; the folder library unless another was installed. Holding
    // it keeps its assets readable.
    static std::shared_ptr<PhotoLibrary> shared();

    // Reports every group, later, on the main loop: `group` for each, then once with null at the
    // end; or `failure` with the error's description instead, when the library cannot be read.
    virtual void enumerateGroups(std::function<void(const PhotoGroup*)> group,
        std::function<void(const std::string& description)> failure) = 0;
};

}
