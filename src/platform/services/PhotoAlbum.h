#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

namespace services {

// The device's saved-photos album. A save answers later, on the main run loop, never inside the
// call: with 0 when the item is in the album, otherwise with one of the errors below. A saved
// picture also answers its library address, under which the photo library lists it. Main thread
// only.
class PhotoAlbum {
public:
    using Completion = std::function<void(int error)>;
    // The error and, when it is 0, the saved picture's library address; else an empty text.
    using SaveCompletion = std::function<void(int error, const std::string& assetUrl)>;

    static constexpr int NoItem = -1; // no picture, or no file at the path
    static constexpr int WriteFailed = -2; // the item could not be encoded or written

    virtual ~PhotoAlbum() = default;

    // The process context's album: the program's folder album unless another was installed.
    static PhotoAlbum& shared();

    // The picture, as a JPEG.
    virtual void saveImage(std::shared_ptr<ui::Image> image, SaveCompletion completion) = 0;
    // The same, for a caller that needs only the error.
    void saveImage(std::shared_ptr<ui::Image> image, Completion completion);
    // A copy of the movie file.
    virtual void saveVideoAtPath(const std::filesystem::path& path, Completion completion) = 0;
};

// The album as a folder of files: "IMG_0001.JPG", "IMG_0002.MOV"…, numbered on from the highest
// number the folder holds. Each file is written whole or not at all (base::AtomicFile). A saved
// picture's address is the one FolderPhotoLibrary gives the file when the album's folder is the
// library's.
class FolderPhotoAlbum final : public PhotoAlbum {
public:
    // The program's album folder: the photo library's folder (FolderPhotoLibrary), so that the
    // album's pictures are the library's camera roll.
    static std::filesystem::path defaultFolder();

    explicit FolderPhotoAlbum(std::filesystem::path folder = defaultFolder());

    const std::filesystem::path& folder() const { return m_folder; }
    // The album's files, in the order they were saved.
    std::vector<std::filesystem::path> items() const;

    using PhotoAlbum::saveImage;
    void saveImage(std::shared_ptr<ui::Image> image, SaveCompletion completion) override;
    void saveVideoAtPath(const std::filesystem::path& path, Completion completion) override;

    static constexpr double jpegQuality = 0.9;

private:
    // Writes the bytes as the next item with the extension: 0 or WriteFailed, and the file written.
    int addItem(std::string_view bytes, std::string_view extension, std::filesystem::path* written = nullptr);

    std::filesystem::path m_folder;
};

}
