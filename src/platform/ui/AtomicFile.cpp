/*
 * Replaces a file's contents by filling a ".part" sibling and renaming it into place.
 */
#include "platform/ui/AtomicFile.h"

#include <fstream>
#include <system_error>

namespace ui {

namespace fs = std::filesystem;

bool AtomicFile::write(const fs::path& path, std::string_view bytes)
{
    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    fs::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.data(), std::streamsize(bytes.size()));
        // Buffered bytes go out here, so a failed write shows in the stream's state before the
        // rename, not unseen in the destructor.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}
