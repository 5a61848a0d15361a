/*
 * Checks that AtomicFile::write replaces a file whole or not at all, and that temporaries left by
 * an interrupted write can be swept up. Each test makes its own TestProcess and works on paths
 * under its home(). The failure test installs its own rename function, so it can look at the
 * temporary at the moment of the swap and then make that step fail. filesInFolder lists a folder
 * by name, which shows stray temporaries that reading the target would miss.
 */
#include "platform/base/AtomicFile.h"

#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using base::AtomicFile;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

std::set<std::string> filesInFolder(const fs::path& folder)
{
    std::set<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}

TEST(AtomicFile, WritesTheFileWholeIntoAFolderItMakes)
{
    testsupport::TestProcess process;
    const fs::path file = process.home() / "a" / "b" / "file.bin";
    std::string big(1 << 20, '\0');
    // Since 7 is odd, i * 7 cut to a byte goes through all 256 values before it repeats, zero
    // bytes and newlines included.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);

    // Longest first, empty last: each later write replaces a longer file, so a tail of old bytes
    // would show in the comparison.
    for (const std::string& bytes : { big, std::string("short"), std::string() }) {
        ASSERT_TRUE(AtomicFile::write(file, bytes));
        EXPECT_EQ(readFile(file), bytes);
        EXPECT_EQ(filesInFolder(file.parent_path()), std::set<std::string> { "file.bin" });
    }
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    testsupport::TestProcess process;
    const fs::path folder = process.home() / "Library" / "Preferences";
    const fs::path file = folder / "settings.json";
    ASSERT_TRUE(AtomicFile::write(file, "old"));

    // The rename is the last step: the temporary beside the file holds every byte by then.
    std::string renamedFrom;
    std::string temporaryBytes;
    // The temporary has to be read in here, during the call: once write has returned false it must
    // be gone.
    process.context().setRenameFunction([&](const char* from, const char*) {
        renamedFrom = from;
        temporaryBytes = readFile(from);
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(AtomicFile::write(file, "new bytes"));
    EXPECT_EQ(fs::path(renamedFrom).parent_path(), folder);
    EXPECT_EQ(temporaryBytes, "new bytes");
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(filesInFolder(folder), std::set<std::string> { "settings.json" });

    // A folder that cannot be made fails before any file is written.
    process.context().setRenameFunction(nullptr);
    writeFile(process.home() / "blocker", "a file where a folder should be");
    EXPECT_FALSE(AtomicFile::write(process.home() / "blocker" / "inner" / "file", "x"));
    EXPECT_EQ(readFile(process.home() / "blocker"), "a file where a folder should be");
}

TEST(AtomicFile, RemovesTheTemporariesThatADeadProcessLeft)
{
    testsupport::TestProcess process;
    const fs::path folder = process.home() / "Library" / "Caches" / "pictures";
    // A temporary's name is a dot, the target's name, another dot and six characters. .hidden
    // lacks that tail and must survive both sweeps.
    for (const char* name : { "file.json", ".file.json.Ab12Cd", ".file.json.x9Y8z7", ".other.png.Xy34Zw", "notes.txt", ".hidden" })
        writeFile(folder / name, "bytes");

    AtomicFile::removeLeftovers(folder / "file.json");
    EXPECT_EQ(filesInFolder(folder), (std::set<std::string> { "file.json", ".other.png.Xy34Zw", "notes.txt", ".hidden" }));

    AtomicFile::removeLeftoversIn(folder);
    EXPECT_EQ(filesInFolder(folder), (std::set<std::string> { "file.json", "notes.txt", ".hidden" }));
    EXPECT_EQ(readFile(folder / "file.json"), "bytes");

    // A missing folder is nothing to clean.
    AtomicFile::removeLeftoversIn(process.home() / "missing");
    AtomicFile::removeLeftovers(process.home() / "missing" / "file.json");
}
