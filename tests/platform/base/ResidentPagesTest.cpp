#include "platform/base/ResidentPages.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using base::ResidentPages;

namespace {

// The process's resident pages of mapped files, in kB (/proc/self/status's "RssFile").
long residentFileKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssFile:", 0) == 0)
            return std::stol(line.substr(8));
    }
    return -1;
}

// The resident kB of the mapping that starts at `address` (/proc/self/smaps).
long residentKilobytesAt(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0;
        if (std::sscanf(line.c_str(), "%lx-", &start) == 1 && line.find(' ') > line.find('-'))
            inside = start == reinterpret_cast<uintptr_t>(address);
        else if (inside && line.rfind("Rss:", 0) == 0)
            return std::stol(line.substr(4));
    }
    return -1;
}

// The files of the objects loaded now.
std::set<std::string> loadedObjectFiles()
{
    std::set<std::string> files;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::set<std::string>*>(found)->insert(std::filesystem::canonical(info->dlpi_name));
            return 0;
        },
        &files);
    return files;
}

// The resident kB of file pages in the mappings of these files that nobody can write
// (/proc/self/smaps; a relocated read-only part is the process's own copy, not the file's).
long residentReadOnlyFileKilobytesOf(const std::set<std::string>& files)
{
    std::ifstream smaps("/proc/self/smaps");
    bool counted = false;
    long total = 0;
    for (std::string line; std::getline(smaps, line);) {
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%*lx-%*lx %4s", perms) == 1 && line.find(' ') > line.find('-')) {
            const auto slash = line.find('/');
            counted = perms[1] != 'w' && slash != std::string::npos && files.contains(line.substr(slash));
        } else if (counted && line.rfind("Rss:", 0) == 0) {
            total += std::stol(line.substr(4));
        } else if (counted && line.rfind("Anonymous:", 0) == 0) {
            total -= std::stol(line.substr(10));
        }
    }
    return total;
}

struct Shape {
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
struct Square final : Shape {
    int sides() const override { return 4; }
};

const char* const kLiteral = "read-only data after relocation";
int g_counter = 41;

}

TEST(ResidentPages, ReleasedCodeRunsAgainWithItsDataUntouched)
{
    // Writable and relocated data (a global, a vtable, a pointer to a literal, a function's
    // target) before the release...
    ++g_counter;
    std::unique_ptr<Shape> shape = std::make_unique<Square>();
    std::function<std::string(int)> name = [](int n) { return std::to_string(n) + " sides"; };
    std::vector<std::string> words { "sorted", "again" };
    const long before = residentFileKilobytes();
    ASSERT_GT(before, 0);

    ResidentPages::releaseLoadedCode();
    EXPECT_LT(residentFileKilobytes(), before) << "no page of the program's or libraries' code was given back";

    // ...is there after it, and the code runs again from the files.
    EXPECT_EQ(g_counter, 42);
    EXPECT_EQ(shape->sides(), 4);
    EXPECT_EQ(name(shape->sides()), "4 sides");
    EXPECT_STREQ(kLiteral, "read-only data after relocation");
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words.front(), "again");
}

TEST(ResidentPages, MappedFilesGiveBackTheirReadOnlyPagesAndKeepWhatWasWritten)
{
    constexpr size_t kBytes = 1 << 20;
    // As the process opened them, which is how its mappings name them.
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string readOnly = dir / "resident-read-only";
    const std::string written = dir / "resident-written";
    for (const auto& path : { readOnly, written })
        std::ofstream(path, std::ios::binary) << std::string(kBytes, 'x');
    auto map = [&](const std::string& path, int protection) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        void* at = mmap(nullptr, kBytes, protection, MAP_PRIVATE, fd, 0);
        ::close(fd);
        return static_cast<char*>(at);
    };
    char* shown = map(readOnly, PROT_READ);
    char* changed = map(written, PROT_READ | PROT_WRITE);
    ASSERT_NE(shown, MAP_FAILED);
    ASSERT_NE(changed, MAP_FAILED);
    long sum = 0;
    for (size_t i = 0; i < kBytes; i += 4096) {
        sum += shown[i];
        changed[i] = 'y'; // the process's own copy of the page, nowhere else
    }
    ASSERT_EQ(sum, long('x') * long(kBytes / 4096));
    ASSERT_GE(residentKilobytesAt(shown), 1000);

    ResidentPages::releaseMappedFiles({ readOnly, written });
    EXPECT_EQ(residentKilobytesAt(shown), 0);
    EXPECT_GE(residentKilobytesAt(changed), 1000);
    for (size_t i = 0; i < kBytes; i += 4096) {
        ASSERT_EQ(shown[i], 'x') << "at " << i;
        ASSERT_EQ(changed[i], 'y') << "at " << i;
    }
    munmap(shown, kBytes);
    munmap(changed, kBytes);
}

TEST(ResidentPages, ALibraryLoadsWithWhatItNeedsAndTheirLoadingsPagesGoBack)
{
    const std::filesystem::path library = FERROVAL_TEST_LIBRARY;
    const auto before = loadedObjectFiles();
    const auto loaded = ResidentPages::loadLibrary(library, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded.handle, nullptr) << loaded.error;
    EXPECT_EQ(loaded.error, "");

    std::set<std::string> added;
    for (const auto& file : loadedObjectFiles()) {
        if (!before.contains(file))
            added.insert(file);
    }
    ASSERT_TRUE(added.contains(std::filesystem::canonical(library))) << library;
    ASSERT_GT(added.size(), 10u) << "the libraries it needs came with it";
    // Left, at most, a page at either end of each code or read-only segment.
    EXPECT_LE(residentReadOnlyFileKilobytesOf(added), long(added.size()) * 4 * 8);

    // And it works as loaded: its code runs.
    auto version = reinterpret_cast<unsigned (*)()>(dlsym(loaded.handle, "avformat_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_GT(version(), 0u);
}

TEST(ResidentPages, ALibraryThatCannotBeLoadedSaysWhyAndLoadsNothing)
{
    const std::filesystem::path dir = ::testing::TempDir();
    std::ofstream(dir / "resident-not-a-library.so") << "text, not code";
    for (const auto& path : { dir / "resident-no-such-library.so", dir / "resident-not-a-library.so" }) {
        const auto before = loadedObjectFiles();
        const auto loaded = ResidentPages::loadLibrary(path, RTLD_NOW | RTLD_LOCAL);
        EXPECT_EQ(loaded.handle, nullptr) << path;
        EXPECT_NE(loaded.error.find(path.filename().string()), std::string::npos) << loaded.error;
        EXPECT_EQ(loadedObjectFiles(), before) << path;
    }
}
