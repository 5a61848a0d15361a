#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace base {

// Files written whole or not at all: the settings, pictures, caches and every other file the app
// replaces in one piece.
class AtomicFile {
public:
    // Writes a temporary file beside `path` (making the folder when missing), flushes it to disk
    // and renames it over `path` (through the process context's rename), so that a reader, or a
    // crash, never sees half a file. False when it failed; the temporary file is then gone and
    // `path` untouched.
    [[nodiscard]] static bool write(const std::filesystem::path& path, std::string_view bytes);
    // The same with the bytes that `produce` writes to the temporary file's descriptor, a part at
    // a time (false from it fails the write): a large value goes from one file to the next
    // without being held whole.
    [[nodiscard]] static bool write(const std::filesystem::path& path, const std::function<bool(int fd)>& produce);
    // As write(), but renames the temporary file without flushing it: the file is whole for any
    // reader, and after a kill, at once; it reaches the disk when the caller syncs it. The
    // descriptor of the file now named `path`, open for that sync (the caller closes it), or -1
    // when the write failed (the temporary file is then gone and `path` untouched).
    [[nodiscard]] static int writeUnsynced(const std::filesystem::path& path, const std::function<bool(int fd)>& produce);
    // Flushes the folder that holds `path`, so that a rename into it reaches the disk.
    static void syncFolderOf(const std::filesystem::path& path);

    // Removes temporary files that a write into `path` left behind when the process died before
    // its rename. Called when a file written this way is opened.
    static void removeLeftovers(const std::filesystem::path& path);
    // The same for every file of `folder` (a cache folder whose files are all written this way).
    static void removeLeftoversIn(const std::filesystem::path& folder);

    // Keeps a damaged file for a look later: renames `path` to "<path>.corrupt-<yyyyMMdd-HHmmss>"
    // (UTC on the process's wall clock; "-2", "-3"... when taken), and each companion file
    // "<path><suffix>" beside it along. The new name, or empty with `error` set when the rename
    // failed.
    static std::filesystem::path moveAside(const std::filesystem::path& path, std::error_code& error,
        std::initializer_list<std::string_view> companions = {});
};

}
