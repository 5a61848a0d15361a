#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Image;
}

// The picture files of the logged-in user's question draft: PNG files in a folder named after the
// user's uid inside the documents folder ("0" when nobody is logged in). A file name must be a
// plain name: one with a "/" or a name of "." or ".." is refused, so no file is read or written
// outside the user's folder.
class ImageReaderAndWriter {
public:
    // The user's folder, made (with its parents) when missing.
    static std::filesystem::path createPostDirectoryPathAction();
    // Writes the picture's PNG form whole or not at all; false when it could not.
    [[nodiscard]] static bool writeImageToDocument_imageName(const std::shared_ptr<ui::Image>& image, std::string_view fileName);
    // The picture of that file, or null when it is missing or unreadable.
    static std::shared_ptr<ui::Image> readImageFromDocument(std::string_view fileName);
    // Deletes the user's folder with everything in it; a missing folder is no error.
    static void removeAllFilesFromDocumentAction();

    // The draft's file name of a picture: "%d_%@.png" of the uid and the picture's idName, with
    // "%" and "/" of the idName escaped so that every idName gives a plain name of its own.
    static std::string draftFileName(int32_t uid, std::string_view idName);
};
