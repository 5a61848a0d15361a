/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, and handles
 * what a crash or damage leaves behind. write() is writeUnsynced() with two flushes added: the
 * file's before the rename and the folder's after it. The clean-up functions know the temporaries
 * only by their name pattern, so the pattern must change in the writer and in removeTemporaries
 * together. moveAside() renames a damaged file to a free, dated name.
 */
#include "platform/base/AtomicFile.h"

#include "platform/base/ProcessContext.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace base {

namespace {

namespace fs = std::filesystem;

// The temporary file of a write into `path` is ".<name>.XXXXXX" beside it.
std::string temporaryPrefix(const fs::path& path)
{
    return "." + path.filename().string() + ".";
}

bool writeAll(int fd, std::string_view bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the bytes, so each pass goes on from where the last one
        // ended.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder)
{
    // Failures here are not reported: the rename is already done, and write() still returns true.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

bool AtomicFile::write(const fs::path& path, std::string_view bytes)
{
    return write(path, [bytes](int fd) { return writeAll(fd, bytes); });
}

bool AtomicFile::write(const fs::path& path, const std::function<bool(int fd)>& produce)
{
    // The flush is part of produce and so comes before the rename; otherwise a crash could leave
    // the final name on a file whose bytes never reached the disk.
    const int fd = writeUnsynced(path, [&produce](int fd) { return produce(fd) && ::fsync(fd) == 0; });
    if (fd < 0)
        return false;
    ::close(fd);
    syncFolderOf(path);
    return true;
}

int AtomicFile::writeUnsynced(const fs::path& path, const std::function<bool(int fd)>& produce)
{
    std::error_code error;
    fs::path folder = path.parent_path();
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error)
        return -1;

    // It must lie in the target's folder, because a rename is atomic only within one file system.
    // For "a/b.json" the template is "a/.b.json.XXXXXX".
    std::string temporary = ((folder.empty() ? fs::path(".") : folder) / (temporaryPrefix(path) + "XXXXXX")).string();
    // mkstemp replaces the X's in the string itself, so `temporary` then holds the real name that
    // the rename and the unlink need.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return -1;
    bool ok = produce(fd);
    if (ok)
        ok = ProcessContext::current().renameFile(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

void AtomicFile::syncFolderOf(const fs::path& path)
{
    const fs::path folder = path.parent_path();
    syncFolder(folder.empty() ? fs::path(".") : folder);
}

namespace {

// Removes the files of `folder` that look like a temporary of a write: "." + `name` + "." and
// the six characters mkstemp fills in; any name when `name` is empty.
void removeTemporaries(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return;
    // Collected first, because removing files during the iteration would leave open which entries
    // it still visits.
    std::vector<fs::path> found;
    for (const auto& entry : it) {
        const std::string file = entry.path().filename().string();
        // The shortest match has 9 characters: a dot, a name of one, a dot and the six filled in.
        // The second dot checked is the one just before those six.
        if (file.size() < 9 || file[0] != '.' || file[file.size() - 7] != '.')
            continue;
        if (!name.empty() && file != temporaryPrefix(name) + file.substr(file.size() - 6))
            continue;
        found.push_back(entry.path());
    }
    for (const auto& path : found)
        fs::remove(path, error);
}

}

void AtomicFile::removeLeftovers(const fs::path& path)
{
    // The temporary of a write still under way matches too, so no write into `path` may be
    // running.
    removeTemporaries(path.parent_path(), path.filename().string());
}

void AtomicFile::removeLeftoversIn(const fs::path& folder)
{
    // Without a name the shape alone decides: a file called ".my.backup" would be removed as well.
    removeTemporaries(folder, std::string());
}

fs::path AtomicFile::moveAside(const fs::path& path, std::error_code& error, std::initializer_list<std::string_view> companions)
{
    const auto wallTime = static_cast<std::time_t>(ProcessContext::current().clock().wallTime());
    std::tm utc {};
    gmtime_r(&wallTime, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link also counts as taken. The check
    // matters because a rename would replace an existing file.
    auto taken = [&](const fs::path& candidate) { return fs::exists(fs::symlink_status(candidate, ignored)); };
    fs::path aside = fs::path(path) += std::string(".corrupt-") + stamp;
    for (int n = 2; taken(aside); ++n)
        aside = fs::path(path) += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    fs::rename(path, aside, error);
    if (error)
        return {};
    for (std::string_view companion : companions) {
        const fs::path from = fs::path(path) += companion;
        if (!taken(from))
            continue;
        // A companion's failure does not reach `error`. One that cannot be moved is removed, so
        // that it does not stay beside a new file made at `path`.
        fs::rename(from, fs::path(aside) += companion, ignored);
        if (ignored)
            fs::remove(from, ignored);
    }
    return aside;
}

}
