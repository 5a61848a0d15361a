#pragma once

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <unordered_map>

namespace base {
class BackgroundQueue;
}

namespace ui {

// The one shared store of downloaded pictures, keyed by their address.
//
// Memory: decoded pictures, up to a limit on their pixel bytes; when a new picture goes over it,
// the least recently used ones are dropped. A picture shown in a view of known size is kept as
// decoded for that box of pixels, under its address, the box and how it fits the box; the disk
// keeps the file as it came, which any other size is decoded from. Disk: the downloaded file's
// bytes, one file per address (named by the MD5 of the address) in the "ImageCache" folder of
// the home's caches folder, written whole or not at all; they outlive the process. Main thread
// only.
class ImageCache {
public:
    // Pictures are decoded at the size they are shown, so a screenful of them takes a few MB:
    // this keeps about two screens' worth, the one shown and the one beneath it.
    static constexpr uint64_t DefaultMemoryLimit = 8ull * 1024 * 1024;

    static ImageCache& shared();

    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture kept in memory, or null.
    std::shared_ptr<Image> imageFromMemory(std::string_view key);
    // Memory first, then the disk store; a picture read from disk is kept in memory. A file that
    // no longer decodes is removed. Null when neither has it.
    std::shared_ptr<Image> imageFromMemoryOrDisk(std::string_view key);
    // The picture decoded for `box` by `fit`, from memory; else the disk file decoded for it
    // (kept in memory). Null when neither has it.
    std::shared_ptr<Image> imageFromMemory(std::string_view key, PixelSize box, PixelFit fit);
    std::shared_ptr<Image> imageFromMemoryOrDisk(std::string_view key, PixelSize box, PixelFit fit);
    // The disk file read and decoded on the pictures' worker thread, whole or for `box` (given
    // with its `fit`), kept in memory; `done` runs on the main loop with the picture, or null when
    // there is no file or it no longer decodes (then it is removed). The main loop goes on
    // meanwhile; its runUntilIdle waits for the answer.
    void imageFromDiskLater(std::string_view key, std::optional<std::pair<PixelSize, PixelFit>> box,
        std::function<void(std::shared_ptr<Image>)> done);
    // Keeps a picture decoded for `box` by `fit` in memory and the file's bytes on disk (when
    // `data` is not empty). False when the disk store could not be written.
    bool store(std::string_view key, PixelSize box, PixelFit fit, std::shared_ptr<Image> image, std::string_view data);
    // Whether the disk store has a file for the address (without reading it).
    bool diskImageExists(std::string_view key) const;

    // Keeps the picture in memory and `data` on disk (the picture as PNG when `data` is empty).
    // False when the disk store could not be written; memory keeps it all the same.
    bool store(std::string_view key, std::shared_ptr<Image> image, std::string_view data = {});
    // Purges one address, at every size, from memory and disk.
    void removeImage(std::string_view key);
    // Lets go of one address's pictures kept in memory, at every size; its file stays on disk.
    void removeImageFromMemory(std::string_view key);
    void clearMemory();
    // Empties the disk store at once; the files go on a worker. Folders an earlier process set
    // aside so and left undeleted go on that worker too, from the cache's making on.
    void clearDisk();

    // Bytes of the files in the disk store, with those of folders an earlier process cleared
    // until they are deleted (they still take the disk); and the number of the store's files.
    uint64_t diskSize() const;
    size_t diskCount() const;
    // Bytes of the pixels kept in memory.
    uint64_t memoryCost() const { return m_memoryCost; }
    // The bytes of the pictures kept in memory that `counted` does not hold yet; they are added
    // to it. For the memory figures.
    uint64_t memoryCost(std::set<const Image*>& counted) const;
    void setMemoryLimit(uint64_t bytes);

    std::filesystem::path diskFolder() const;
    std::filesystem::path diskPath(std::string_view key) const;

private:
    struct Entry {
        std::shared_ptr<Image> image;
        uint64_t cost;
        std::list<std::string>::iterator use;
    };
    void keepInMemory(std::string_view key, std::shared_ptr<Image> image);
    // The address's bytes on disk decoded by `decode` and kept in memory under `memoryKey`; a file
    // that does not decode is removed.
    std::shared_ptr<Image> decodeFromDisk(std::string_view key, std::string_view memoryKey,
        const std::function<std::shared_ptr<Image>(std::string_view)>& decode);
    void forget(std::string_view key);
    static std::string sizedKey(std::string_view key, PixelSize box, PixelFit fit);
    void trimMemory();

    // What a cleared disk folder is renamed to, followed by a number, until its files are gone.
    static constexpr std::string_view kClearedSuffix = ".cleared-";
    // The cleared folders still on disk.
    std::vector<std::filesystem::path> clearedFolders() const;
    // Deletes the cleared folders on the worker.
    void sweepClearedFolders();

    std::unordered_map<std::string, Entry> m_memory;
    std::list<std::string> m_uses; // most recently used first
    uint64_t m_memoryCost { 0 };
    uint64_t m_memoryLimit { DefaultMemoryLimit };
    // Deletes the files of cleared folders; made at the first clear.
    std::unique_ptr<base::BackgroundQueue> m_clearing;
    // The folders this cache's clears set aside: the reader saw them emptied.
    std::set<std::filesystem::path> m_clearedHere;
};

}
