#include "platform/base/MemoryFootprint.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

TEST(MemoryFootprint, ReadsTheDirtyAnonymousAndSwappedPagesOfTheRollup)
{
    struct Case {
        const char* name;
        const char* rollup;
        uint64_t dirty, anonymous, swap, resident, footprint; // kB
    };
    const Case cases[] = {
        { "private and shared dirty add up; anonymous overlaps them",
            "55d0-7ffd ---p 00000000 00:00 0 [rollup]\nRss:  9000 kB\nPss:  5000 kB\nShared_Clean: 6000 kB\n"
            "Shared_Dirty:  100 kB\nPrivate_Clean:  400 kB\nPrivate_Dirty:  2500 kB\nAnonymous:  2400 kB\nSwap:  0 kB\n",
            2600, 2400, 0, 9000, 2600 },
        { "swapped pages count; anonymous pages beyond the dirty ones too",
            "Rss: 4000 kB\nPrivate_Dirty: 1000 kB\nAnonymous: 1500 kB\nSwap: 700 kB\nSwapPss: 700 kB\n", 1000, 1500, 700, 4000, 2200 },
        { "clean file pages alone are no footprint", "Rss: 30000 kB\nPrivate_Clean: 30000 kB\n", 0, 0, 0, 30000, 0 },
    };
    for (const auto& c : cases) {
        const auto use = base::MemoryUse::parse(c.rollup);
        ASSERT_TRUE(use) << c.name;
        EXPECT_EQ(use->dirtyBytes, c.dirty * 1024) << c.name;
        EXPECT_EQ(use->anonymousBytes, c.anonymous * 1024) << c.name;
        EXPECT_EQ(use->swapBytes, c.swap * 1024) << c.name;
        EXPECT_EQ(use->residentBytes, c.resident * 1024) << c.name;
        EXPECT_EQ(use->footprintBytes(), c.footprint * 1024) << c.name;
    }
    EXPECT_FALSE(base::MemoryUse::parse(""));
    EXPECT_FALSE(base::MemoryUse::parse("Private_Dirty: 12 kB\n")) << "not a rollup";
}

TEST(MemoryFootprint, WrittenMemoryCountsAndAFileReadThroughAMappingDoesNot)
{
    constexpr size_t size = 16 << 20;
    const auto before = base::MemoryUse::now();
    ASSERT_TRUE(before);
    const auto anonymousBefore = base::MemoryUse::anonymousResidentNow();
    ASSERT_TRUE(anonymousBefore);

    // A file mapped and read: its pages are resident but clean, once on the disk (a page written
    // and not yet flushed is dirty wherever it is mapped).
    const auto path = std::filesystem::temp_directory_path() / ("footprint-" + std::to_string(::getpid()));
    FILE* file = std::fopen(path.c_str(), "w+b");
    ASSERT_TRUE(file);
    const std::string block(1 << 20, 'x');
    for (size_t written = 0; written < size; written += block.size())
        ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
    ASSERT_EQ(std::fflush(file), 0);
    ASSERT_EQ(::fsync(fileno(file)), 0);
    auto* mapped = static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0));
    ASSERT_NE(mapped, MAP_FAILED);
    unsigned sum = 0;
    for (size_t i = 0; i < size; i += 4096)
        sum += unsigned(mapped[i]);
    EXPECT_GT(sum, 0u);
    const auto read = base::MemoryUse::now();
    ASSERT_TRUE(read);
    EXPECT_GE(read->residentBytes, before->residentBytes + size / 2) << "the file's pages are in memory";
    EXPECT_LT(read->footprintBytes(), before->footprintBytes() + size / 4) << "but the system can drop them";
    const auto anonymousRead = base::MemoryUse::anonymousResidentNow();
    ASSERT_TRUE(anonymousRead);
    EXPECT_LT(*anonymousRead, *anonymousBefore + size / 4) << "nor do they move the cheap gauge";

    // Memory written: every page counts, and the sampler sees its peak after it is gone, with the
    // moment named when it was reached.
    base::FootprintSampler sampler(0.001);
    sampler.setMoment("writing");
    auto* written = static_cast<char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(written, MAP_FAILED);
    std::memset(written, 1, size);
    const auto dirty = base::MemoryUse::now();
    ASSERT_TRUE(dirty);
    EXPECT_GE(dirty->footprintBytes(), read->footprintBytes() + size - size / 8);
    EXPECT_GE(base::MemoryUse::anonymousResidentNow().value_or(0), *anonymousRead + size - size / 8) << "the gauge moves with it";
    sampler.sample();
    ::munmap(written, size);
    sampler.setMoment("after the writing");
    sampler.sample();
    EXPECT_GE(sampler.peakFootprintBytes(), read->footprintBytes() + size - size / 8);
    EXPECT_EQ(sampler.peakMoment(), "writing");
    EXPECT_GE(sampler.peakResidentBytes(), sampler.peakFootprintBytes() - size / 8);

    ::munmap(const_cast<char*>(mapped), size);
    std::fclose(file);
    std::filesystem::remove(path);
}
