#pragma once

#include "platform/services/PhotoLibrary.h"

#include <filesystem>

namespace services {

// The program's photo library: the pictures in a folder (by default "Media/DCIM" under the
// home). The folder's own files are the group "Camera Roll", each folder inside it a group of its
// own name (in name order); a file found in several groups under the same name is the same item,
// with one address. A file is a photo when the image decoders read it, a video when its name
// ends in a video type, and skipped otherwise; its date is the file's. A folder the process may
// not read fails with the denied-access description; a missing one is an empty library.
class FolderPhotoLibrary final : public PhotoLibrary {
public:
    static constexpr double thumbnailSide = 75; // points, at two pixels each
    static constexpr const char* cameraRollName = "Camera Roll";

    // The folder of the current process's home.
    static std::filesystem::path defaultFolder();

    explicit FolderPhotoLibrary(std::filesystem::path folder = defaultFolder());

    void enumerateGroups(std::function<void(const PhotoGroup*)> group,
        std::function<void(const std::string& description)> failure) override;

    // The groups as they are read now, without the main loop; an error description when they
    // cannot be.
    std::vector<PhotoGroup> readGroups(std::string& error) const;

private:
    std::filesystem::path m_folder;
};

}
