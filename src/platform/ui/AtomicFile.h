#pragma once

#include <filesystem>
#include <string_view>

namespace ui {

// Files of the image cache and rendered pictures, written whole or not at all.
class AtomicFile {
public:
    // Writes a temporary file beside `path` (making the folder when missing) and renames it over
    // `path`, so that a reader, or a crash, never sees half a file. False when it failed; the
    // temporary file is then gone and `path` untouched.
    static bool write(const std::filesystem::path& path, std::string_view bytes);
};

}
