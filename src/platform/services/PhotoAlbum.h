#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Image;
}

namespace services {

// The device's saved-photos album. A save answers later, on the main run loop, never inside the
// call: with 0 when the item is in the album, otherwise with one of the errors below. Main thread
// only.
class PhotoAlbum {
public:
    using Completion = std::function<void(int error)>;

    static constexpr int NoItem = -1; // no picture, or no file at the path
    static constexpr int WriteFailed = -2; // the item could not be encoded or written

    virtual ~PhotoAlbum() = default;

    // The process context's album: the program's folder album unless another was installed.
    static PhotoAlbum& shared();

    // The picture, as a JPEG.
    virtual void saveImage(std::shared_ptr<ui::Image> image, Completion completion) = 0;
    // A copy of the movie file.
    virtual void saveVideoAtPath(const std::filesystem::path& path, Completion completion) = 0;
};

// The album as a folder of files: "IMG_0001.JPG", "IMG_0002.MOV"…, numbered on from the highest
// number the folder holds. Each file is written whole or not at all (base::AtomicFile).
class FolderPhotoAlbum final : public PhotoAlbum {
public:
    // The program's album folder: "Album" in the home folder.
    static std::filesystem::path defaultFolder();

    explicit FolderPhotoAlbum(std::filesystem::path folder = defaultFolder());

    const std::filesystem::path& folder() const { return m_folder; }
    // The album's files, in the order they were saved.
    std::vector<std::filesystem::path> items() const;

    void saveImage(std::shared_ptr<ui::Image> image, Completion completion) override;
    void saveVideoAtPath(const std::filesystem::path& path, Completion completion) override;

    static constexpr double jpegQuality = 0.9;

private:
    // Writes the bytes as the next item with the extension; 0 or WriteFailed.
    int addItem(std::string_view bytes, std::string_view extension);

    std::filesystem::path m_folder;
};

}
