#include "platform/ui/ImageCache.h"

#include "platform/base/ProcessContext.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/RunLoop.h"

#include "platform/base/Md5.h"
#include "platform/base/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace ui {

namespace fs = std::filesystem;

namespace {

// A stored file's bytes, or nothing when it cannot be read. Safe from any thread.
std::optional<std::string> readStoredFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A downloaded file into the disk store, whole or not at all as AtomicFile writes (a temporary
// ".<name>.XXXXXX" beside it, renamed over it) but not flushed to the disk: the store is a cache,
// and a file that a power cut leaves empty or torn no longer decodes, is removed when read and
// comes again from the network. A flush costs up to hundreds of milliseconds on a busy disk,
// taken on the main loop in the middle of a list's scrolling.
bool writeCacheFile(const fs::path& path, std::string_view bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return false;
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t written = 0; ok && written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += size_t(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = base::ProcessContext::current().renameFile(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}

ImageCache& ImageCache::shared()
{
    return base::ProcessContext::current().service<ImageCache>();
}

fs::path ImageCache::diskFolder() const
{
    return base::Paths::caches() / "ImageCache";
}

fs::path ImageCache::diskPath(std::string_view key) const
{
    return diskFolder() / base::Md5::hex(key);
}

std::shared_ptr<Image> ImageCache::imageFromMemory(std::string_view key)
{
    auto it = m_memory.find(std::string(key));
    if (it == m_memory.end())
        return nullptr;
    m_uses.splice(m_uses.begin(), m_uses, it->second.use);
    return it->second.image;
}

std::shared_ptr<Image> ImageCache::imageFromMemoryOrDisk(std::string_view key)
{
    if (auto image = imageFromMemory(key))
        return image;
    return decodeFromDisk(key, key, [](std::string_view bytes) { return Image::decode(bytes); });
}

std::shared_ptr<Image> ImageCache::decodeFromDisk(std::string_view key, std::string_view memoryKey,
    const std::function<std::shared_ptr<Image>(std::string_view)>& decode)
{
    fs::path path = diskPath(key);
    auto bytes = readStoredFile(path);
    if (!bytes)
        return nullptr;
    auto image = decode(*bytes);
    if (!image) {
        std::error_code error;
        fs::remove(path, error);
        return nullptr;
    }
    keepInMemory(memoryKey, image);
    return image;
}

void ImageCache::imageFromDiskLater(std::string_view key, std::optional<std::pair<PixelSize, PixelFit>> box,
    std::function<void(std::shared_ptr<Image>)> done)
{
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    const fs::path path = diskPath(key);
    std::string memoryKey = box ? sizedKey(key, box->first, box->second) : std::string(key);
    pictureDecodingQueue().post(
        [loop, expected, path, box, memoryKey = std::move(memoryKey), done = std::move(done)]() mutable {
            const auto bytes = readStoredFile(path);
            const bool found = bytes.has_value();
            std::shared_ptr<Image> image;
            if (found)
                image = box ? decodeImageForView(*bytes, box->first, box->second) : Image::decode(*bytes);
            loop->post([found, image, path, memoryKey = std::move(memoryKey), done = std::move(done)] {
                auto& cache = ImageCache::shared();
                if (image) {
                    cache.keepInMemory(memoryKey, image);
                } else if (found) {
                    std::error_code error;
                    fs::remove(path, error);
                }
                done(image);
            });
        });
}

std::string ImageCache::sizedKey(std::string_view key, PixelSize box, PixelFit fit)
{
    // A separator no address holds: the sized entries of an address sort right after it. One box
    // gives different pictures by fit (a fitted one is smaller than a covering one).
    static constexpr const char* fits[] = { "s", "f", "c" };
    static_assert(int(PixelFit::Stretch) == 0 && int(PixelFit::Fit) == 1 && int(PixelFit::Cover) == 2);
    return std::string(key) + '\x1f' + std::to_string(box.width) + 'x' + std::to_string(box.height) + fits[int(fit)];
}

std::shared_ptr<Image> ImageCache::imageFromMemory(std::string_view key, PixelSize box, PixelFit fit)
{
    return imageFromMemory(sizedKey(key, box, fit));
}

std::shared_ptr<Image> ImageCache::imageFromMemoryOrDisk(std::string_view key, PixelSize box, PixelFit fit)
{
    if (auto image = imageFromMemory(key, box, fit))
        return image;
    return decodeFromDisk(key, sizedKey(key, box, fit), [&](std::string_view bytes) { return decodeImageForView(bytes, box, fit); });
}

bool ImageCache::store(std::string_view key, PixelSize box, PixelFit fit, std::shared_ptr<Image> image, std::string_view data)
{
    if (!image)
        return false;
    keepInMemory(sizedKey(key, box, fit), std::move(image));
    return data.empty() || writeCacheFile(diskPath(key), data);
}

bool ImageCache::diskImageExists(std::string_view key) const
{
    std::error_code error;
    return fs::is_regular_file(diskPath(key), error);
}

bool ImageCache::store(std::string_view key, std::shared_ptr<Image> image, std::string_view data)
{
    if (!image)
        return false;
    std::string png;
    if (data.empty()) {
        png = image->pngData();
        data = png;
    }
    keepInMemory(key, std::move(image));
    return !data.empty() && writeCacheFile(diskPath(key), data);
}

void ImageCache::removeImage(std::string_view key)
{
    removeImageFromMemory(key);
    std::error_code error;
    fs::remove(diskPath(key), error);
}

void ImageCache::removeImageFromMemory(std::string_view key)
{
    forget(key);
    const std::string prefix = std::string(key) + '\x1f';
    std::vector<std::string> sized;
    for (const auto& [stored, entry] : m_memory) {
        if (stored.starts_with(prefix))
            sized.push_back(stored);
    }
    for (const auto& stored : sized)
        forget(stored);
}

void ImageCache::clearMemory()
{
    m_memory.clear();
    m_uses.clear();
    m_memoryCost = 0;
}

ImageCache::ImageCache()
{
    // A process that ended before its worker deleted what a clear set aside left the folders.
    if (!clearedFolders().empty())
        sweepClearedFolders();
}

ImageCache::~ImageCache() = default;

std::vector<fs::path> ImageCache::clearedFolders() const
{
    const fs::path folder = diskFolder();
    const std::string prefix = folder.filename().string() + std::string(kClearedSuffix);
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder.parent_path(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix))
            found.push_back(it->path());
    }
    return found;
}

void ImageCache::sweepClearedFolders()
{
    if (!m_clearing)
        m_clearing = std::make_unique<base::BackgroundQueue>();
    m_clearing->post([folder = diskFolder()] {
        std::error_code error;
        const std::string prefix = folder.filename().string() + std::string(kClearedSuffix);
        for (fs::directory_iterator it(folder.parent_path(), error), end; !error && it != end; it.increment(error)) {
            if (it->path().filename().string().starts_with(prefix)) {
                std::error_code removing;
                fs::remove_all(it->path(), removing);
            }
        }
    });
}

void ImageCache::clearDisk()
{
    // The folder is renamed aside at once, so the store is empty from now on; its files, which
    // may be thousands, are deleted on a worker of the cache's own, with any folder an earlier
    // process left aside before its worker ended.
    const fs::path folder = diskFolder();
    std::error_code error;
    if (!fs::exists(folder, error))
        return;
    fs::path aside;
    for (int n = 1; aside.empty() || fs::exists(aside, error); ++n)
        aside = fs::path(folder.string() + std::string(kClearedSuffix) + std::to_string(n));
    fs::rename(folder, aside, error);
    if (error) {
        fs::remove_all(folder, error);
        return;
    }
    m_clearedHere.insert(aside);
    sweepClearedFolders();
}

namespace {

// The bytes of the regular files directly in `folder`.
uint64_t bytesOfFilesIn(const fs::path& folder)
{
    uint64_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            uint64_t size = it->file_size(sizeError);
            if (!sizeError)
                total += size;
        }
    }
    return total;
}

}

uint64_t ImageCache::diskSize() const
{
    uint64_t total = bytesOfFilesIn(diskFolder());
    for (const auto& cleared : clearedFolders()) {
        if (!m_clearedHere.contains(cleared))
            total += bytesOfFilesIn(cleared);
    }
    return total;
}

size_t ImageCache::diskCount() const
{
    size_t count = 0;
    std::error_code error;
    for (fs::directory_iterator it(diskFolder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            ++count;
    }
    return count;
}

uint64_t ImageCache::memoryCost(std::set<const Image*>& counted) const
{
    uint64_t bytes = 0;
    for (const auto& [key, entry] : m_memory) {
        if (counted.insert(entry.image.get()).second)
            bytes += entry.cost;
    }
    return bytes;
}

void ImageCache::setMemoryLimit(uint64_t bytes)
{
    m_memoryLimit = bytes;
    trimMemory();
}

void ImageCache::keepInMemory(std::string_view key, std::shared_ptr<Image> image)
{
    forget(key);
    uint64_t cost = image->pixels().size();
    m_uses.emplace_front(key);
    m_memory.emplace(std::string(key), Entry { std::move(image), cost, m_uses.begin() });
    m_memoryCost += cost;
    trimMemory();
}

void ImageCache::forget(std::string_view key)
{
    auto it = m_memory.find(std::string(key));
    if (it == m_memory.end())
        return;
    m_memoryCost -= it->second.cost;
    m_uses.erase(it->second.use);
    m_memory.erase(it);
}

void ImageCache::trimMemory()
{
    // The picture just added stays even when it alone is over the limit: its caller holds it anyway.
    while (m_memoryCost > m_memoryLimit && m_uses.size() > 1)
        forget(std::string(m_uses.back()));
}

}
