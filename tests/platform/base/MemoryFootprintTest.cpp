#include "platform/base/MemoryFootprint.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

TEST(MemoryFootprint, ReadsTheDirtyAnonymousAndSwappedPagesOfTheRollup)
{
    struct Case {
        const char* name;
        const char* rollup;
        const char* status;
        uint64_t dirty, anonymous, swap, shared, resident, footprint; // kB
    };
    const Case cases[] = {
        { "anonymous pages count; the dirty file pages beside them are the page cache's",
            "55d0-7ffd ---p 00000000 00:00 0 [rollup]\nRss:  9000 kB\nPss:  5000 kB\nShared_Clean: 6000 kB\n"
            "Shared_Dirty:  100 kB\nPrivate_Clean:  400 kB\nPrivate_Dirty:  2500 kB\nAnonymous:  2400 kB\nSwap:  0 kB\n",
            "", 2600, 2400, 0, 0, 9000, 2400 },
        { "swapped pages count beside the anonymous ones",
            "Rss: 4000 kB\nPrivate_Dirty: 1000 kB\nAnonymous: 1500 kB\nSwap: 700 kB\nSwapPss: 700 kB\n", "", 1000, 1500, 700,
            0, 4000, 2200 },
        { "clean file pages alone are no footprint", "Rss: 30000 kB\nPrivate_Clean: 30000 kB\n", "", 0, 0, 0, 0, 30000, 0 },
        { "a program file the linker has just written: its pages dirty in the page cache are not the process's",
            "Rss: 40000 kB\nShared_Clean: 4000 kB\nPrivate_Clean: 1000 kB\nPrivate_Dirty: 35000 kB\nAnonymous: 3000 kB\n"
            "Swap: 0 kB\n",
            "VmRSS: 40000 kB\nRssAnon: 3000 kB\nRssFile: 37000 kB\nRssShmem: 0 kB\n", 35000, 3000, 0, 0, 40000, 3000 },
        { "shared memory the process mapped counts in full, beside its anonymous pages, not by its share",
            "Rss: 12000 kB\nPss_Shmem: 4096 kB\nShared_Dirty: 8192 kB\nPrivate_Dirty: 2000 kB\nAnonymous: 2000 kB\n"
            "Swap: 100 kB\n",
            "Name:\tferroval\nVmRSS:\t12000 kB\nRssAnon:\t2000 kB\nRssShmem:\t8192 kB\nVmSwap:\t100 kB\n", 10192, 2000, 100,
            8192, 12000, 10292 },
    };
    for (const auto& c : cases) {
        const auto use = base::MemoryUse::parse(c.rollup, c.status);
        ASSERT_TRUE(use) << c.name;
        EXPECT_EQ(use->dirtyBytes, c.dirty * 1024) << c.name;
        EXPECT_EQ(use->anonymousBytes, c.anonymous * 1024) << c.name;
        EXPECT_EQ(use->swapBytes, c.swap * 1024) << c.name;
        EXPECT_EQ(use->sharedMemoryBytes, c.shared * 1024) << c.name;
        EXPECT_EQ(use->residentBytes, c.resident * 1024) << c.name;
        EXPECT_EQ(use->footprintBytes(), c.footprint * 1024) << c.name;
    }
    EXPECT_FALSE(base::MemoryUse::parse(""));
    EXPECT_FALSE(base::MemoryUse::parse("Private_Dirty: 12 kB\n")) << "not a rollup";
    EXPECT_FALSE(base::MemoryUse::parse("", "RssShmem: 12 kB\n")) << "a status alone";
}

namespace {

// A folder for files whose pages are to be the page cache of a disk's file: the temporary folder,
// or the working one where the temporary folder is in memory (tmpfs), whose files' pages are
// shared memory. Nothing when both are in memory.
std::optional<std::filesystem::path> footprintDiskFolder()
{
    for (const auto& folder : { std::filesystem::temp_directory_path(), std::filesystem::current_path() }) {
        struct statfs system {};
        if (::statfs(folder.c_str(), &system) == 0 && system.f_type != TMPFS_MAGIC)
            return folder;
    }
    return std::nullopt;
}

constexpr size_t kFootprintFileSize = 16 << 20;

// A file of kFootprintFileSize bytes written at `path`, left open; written back to the disk when
// `writeBack`, else its pages stay dirty in the page cache until the system writes them.
FILE* writeFootprintFile(const std::filesystem::path& path, bool writeBack)
{
    FILE* file = std::fopen(path.c_str(), "w+b");
    if (!file)
        return nullptr;
    const std::string block(1 << 20, 'x');
    for (size_t written = 0; written < kFootprintFileSize; written += block.size())
        if (std::fwrite(block.data(), 1, block.size(), file) != block.size())
            return file;
    std::fflush(file);
    if (writeBack)
        ::fsync(fileno(file));
    return file;
}

// The file mapped privately, a byte of each of its pages read so that they are resident; nothing
// when it cannot be mapped.
char* mapAndRead(FILE* file, int protection)
{
    auto* mapped = static_cast<char*>(::mmap(nullptr, kFootprintFileSize, protection, MAP_PRIVATE, fileno(file), 0));
    if (mapped == MAP_FAILED)
        return nullptr;
    unsigned sum = 0;
    for (size_t i = 0; i < kFootprintFileSize; i += 4096)
        sum += unsigned(mapped[i]);
    EXPECT_GT(sum, 0u);
    return mapped;
}

}

TEST(MemoryFootprint, WrittenMemoryCountsAndAFileReadThroughAMappingDoesNot)
{
    constexpr size_t size = kFootprintFileSize;
    const auto folder = footprintDiskFolder();
    if (!folder)
        GTEST_SKIP() << "no folder on a disk";
    const auto before = base::MemoryUse::now();
    ASSERT_TRUE(before);
    const auto anonymousBefore = base::MemoryUse::anonymousResidentNow();
    ASSERT_TRUE(anonymousBefore);

    // A file mapped and read: its pages are resident but clean, once on the disk.
    const auto path = *folder / ("footprint-" + std::to_string(::getpid()));
    FILE* file = writeFootprintFile(path, true);
    ASSERT_TRUE(file);
    char* mapped = mapAndRead(file, PROT_READ | PROT_WRITE);
    ASSERT_TRUE(mapped);
    const auto read = base::MemoryUse::now();
    ASSERT_TRUE(read);
    EXPECT_GE(read->residentBytes, before->residentBytes + size / 2) << "the file's pages are in memory";
    EXPECT_LT(read->footprintBytes(), before->footprintBytes() + size / 4) << "but the system can drop them";
    const auto anonymousRead = base::MemoryUse::anonymousResidentNow();
    ASSERT_TRUE(anonymousRead);
    EXPECT_LT(*anonymousRead, *anonymousBefore + size / 4) << "nor do they move the cheap gauge";

    // Half of the mapping written: the pages written are the process's own copies.
    for (size_t i = 0; i < size / 2; i += 4096)
        mapped[i] = 'y';
    const auto copied = base::MemoryUse::now();
    ASSERT_TRUE(copied);
    EXPECT_GE(copied->footprintBytes(), read->footprintBytes() + size / 2 - size / 8) << "copies of a file's pages count";
    EXPECT_GE(base::MemoryUse::anonymousResidentNow().value_or(0), *anonymousRead + size / 2 - size / 8);
    ::munmap(mapped, size);
    std::fclose(file);
    std::filesystem::remove(path);
    const auto unmapped = base::MemoryUse::now();
    ASSERT_TRUE(unmapped);

    // Memory written: every page counts, and the sampler sees its peak after it is gone, with the
    // moment named when it was reached.
    base::FootprintSampler sampler(0.001);
    sampler.setMoment("writing");
    auto* written = static_cast<char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(written, MAP_FAILED);
    std::memset(written, 1, size);
    const auto dirty = base::MemoryUse::now();
    ASSERT_TRUE(dirty);
    EXPECT_GE(dirty->footprintBytes(), unmapped->footprintBytes() + size - size / 8);
    EXPECT_GE(base::MemoryUse::anonymousResidentNow().value_or(0), *anonymousRead + size - size / 8) << "the gauge moves with it";
    sampler.sample();
    ::munmap(written, size);
    sampler.setMoment("after the writing");
    sampler.sample();
    EXPECT_GE(sampler.peakFootprintBytes(), unmapped->footprintBytes() + size - size / 8);
    EXPECT_EQ(sampler.peakMoment(), "writing");
    EXPECT_GE(sampler.peakResidentBytes(), sampler.peakFootprintBytes() - size / 8);
}

// A program started right after the linker wrote it maps a file whose pages are dirty in the page
// cache until the system writes them back, minutes later: they are no more the process's than
// the same pages once written back.
TEST(MemoryFootprint, AFileJustWrittenDoesNotCountThoughItsPagesAreDirty)
{
    constexpr size_t size = kFootprintFileSize;
    const auto folder = footprintDiskFolder();
    if (!folder)
        GTEST_SKIP() << "no folder on a disk";
    // The system may write the pages back at any time, when other programs wrote much: a few
    // tries find them dirty.
    bool sawDirty = false;
    for (int attempt = 0; attempt < 5 && !sawDirty; ++attempt) {
        const auto path = *folder / ("footprint-fresh-" + std::to_string(::getpid()));
        const auto before = base::MemoryUse::now();
        ASSERT_TRUE(before);
        FILE* file = writeFootprintFile(path, false);
        ASSERT_TRUE(file);
        const char* mapped = mapAndRead(file, PROT_READ);
        ASSERT_TRUE(mapped);
        const auto read = base::MemoryUse::now();
        ASSERT_TRUE(read);
        sawDirty = read->dirtyBytes >= before->dirtyBytes + size / 2;
        if (sawDirty) {
            EXPECT_LT(read->footprintBytes(), before->footprintBytes() + size / 4) << "dirty pages of the page cache counted";
        }
        ::munmap(const_cast<char*>(mapped), size);
        std::fclose(file);
        std::filesystem::remove(path);
    }
    if (!sawDirty)
        GTEST_SKIP() << "the system wrote the file back before it was read";
}

// The window's image segments are shared memory the app makes and the display server maps too.
TEST(MemoryFootprint, SharedMemoryTheProcessMadeCounts)
{
    constexpr size_t size = 16 << 20;
    const int segment = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    ASSERT_GE(segment, 0);
    auto* memory = static_cast<char*>(::shmat(segment, nullptr, 0));
    ::shmctl(segment, IPC_RMID, nullptr); // it goes when detached
    ASSERT_NE(memory, reinterpret_cast<char*>(-1));
    const auto before = base::MemoryUse::now();
    ASSERT_TRUE(before);
    std::memset(memory, 1, size);
    const auto after = base::MemoryUse::now();
    ASSERT_TRUE(after);
    EXPECT_GE(after->sharedMemoryBytes, before->sharedMemoryBytes + size - size / 8);
    EXPECT_GE(after->footprintBytes(), before->footprintBytes() + size - size / 8);
    ::shmdt(memory);
}
