#pragma once

#include <filesystem>
#include <memory>
#include <set>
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
    // Deletes the files of the user's folder whose names are not in `kept`; keeps the folder.
    static void removeFilesFromDocumentExcept(const std::set<std::string>& kept);
    // Deletes one file of the user's folder; a missing file is no error.
    static void removeFileFromDocument(std::string_view fileName);
    // Whether the user's folder holds a file of that name.
    static bool fileExistsInDocument(std::string_view fileName);

    // The draft's file name of a picture: "%d_%@.png" of the uid and the picture's idName, with
    // "%" and "/" of the idName escaped so that every idName gives a plain name of its own.
    static std::string draftFileName(int32_t uid, std::string_view idName);
};
