#pragma once

#include "platform/services/PhotoLibrary.h"

#include <filesystem>
#include <memory>

namespace base {
class BackgroundQueue;
}

namespace services {

// The program's photo library: the pictures in a folder (by default "Media/DCIM" under the
// home). The folder's own files are the group "Camera Roll", each folder inside it a group of its
// own name (in name order). An item is one file: its identity (the "id" of its address) is its
// path within the library without the file type, so files of one name in two folders are two
// items. A file is a photo when its first bytes are a JPEG's or a PNG's, a video when its name
// ends in a video type, and skipped otherwise; its date is the file's. Listing reads no picture:
// thumbnails are decoded on the library's worker thread, at the size asked. A folder the process
// may not read fails with the denied-access description; a missing one is an empty library.
class FolderPhotoLibrary final : public PhotoLibrary {
public:
    static constexpr const char* cameraRollName = "Camera Roll";

    // The folder of the current process's home.
    static std::filesystem::path defaultFolder();

    explicit FolderPhotoLibrary(std::filesystem::path folder = defaultFolder());
    // The library address of a file of the library in `folder`:
    // "assets-library://asset/asset.JPG?id=Album/IMG_0001&ext=JPG".
    static std::string assetUrl(const std::filesystem::path& folder, const std::filesystem::path& file);
    // Drops the thumbnails not made yet and waits for the one being made.
    ~FolderPhotoLibrary() override;

    void enumerateGroups(std::function<void(const PhotoGroup*)> group,
        std::function<void(const std::string& description)> failure) override;

    // The groups as they are read now, without the main loop; an error description when they
    // cannot be.
    std::vector<PhotoGroup> readGroups(std::string& error) const;

private:
    std::filesystem::path m_folder;
    std::shared_ptr<base::BackgroundQueue> m_worker; // makes the thumbnails

};

}
