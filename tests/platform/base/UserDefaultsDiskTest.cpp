#include "platform/base/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

#include "support/TestFiles.h"
#include "support/TestProcess.h"

namespace {

std::atomic<int> fsyncsOfTheProgram { 0 };
thread_local int fsyncsOfThisThread = 0;

}

// Every fsync of the program goes through here (the test program's own definition comes before
// the C library's), counted per thread, then to the C library's.
extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    ++fsyncsOfThisThread;
    ++fsyncsOfTheProgram;
    return real(fd);
}

namespace {

using base::UserDefaults;
using base::Value;

std::filesystem::path settingsFileOf(const testsupport::TestProcess& process)
{
    return process.home() / "Library" / "Preferences" / "defaults.json";
}

// Polls `done` for a long while: the syncing thread may wait behind a busy disk.
bool eventually(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}

// A write leaves the disk to the store's own thread: the writer waits for no fsync, the value is
// in the file (for a relaunch after a kill) as soon as the write returns, and the file then
// reaches the disk.
TEST(UserDefaultsDisk, AWriteWaitsForNoSyncYetIsInTheFileWhenItReturns)
{
    testsupport::TestProcess process;
    const auto file = settingsFileOf(process);
    const int programBefore = fsyncsOfTheProgram;
    const int threadBefore = fsyncsOfThisThread;
    {
        UserDefaults defaults(file);
        for (int i = 1; i <= 3; ++i) {
            defaults.set("count", i);
            ASSERT_TRUE(defaults.synchronize());
            EXPECT_EQ(UserDefaults(file).integer("count"), i);
        }
        EXPECT_EQ(fsyncsOfThisThread, threadBefore) << "no write synced on the writer's thread";
        EXPECT_TRUE(eventually([&] { return fsyncsOfTheProgram > programBefore; })) << "the file was synced";
    }
    EXPECT_EQ(fsyncsOfThisThread, threadBefore) << "nor did the store's end";
}

// A power cut before the sync of a write may leave the file named but without its bytes: the
// next start reads the copy last synced, keeps the damaged file aside, and writes the file anew.
TEST(UserDefaultsDisk, AFileLostToAPowerCutBeforeItsSyncGivesWayToTheCopyLastSynced)
{
    testsupport::TestProcess process;
    const auto file = settingsFileOf(process);
    const auto synced = std::filesystem::path(file) += ".synced";
    int written = 0;
    {
        UserDefaults defaults(file);
        defaults.set("city", "杭州");
        // A write replaces a synced file only once the sync of the one before ended.
        ASSERT_TRUE(eventually([&] {
            defaults.set("count", ++written);
            return defaults.synchronize() && std::filesystem::exists(synced);
        }));
    }
    const std::string lost(std::filesystem::file_size(file), '\0');
    testsupport::writeFile(file, lost);

    testing::internal::CaptureStderr();
    UserDefaults next(file);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("read the copy last synced"), std::string::npos) << said;
    EXPECT_EQ(next.string("city"), "杭州");
    EXPECT_EQ(next.integer("count"), written - 1) << "the write before the last";
    EXPECT_EQ(UserDefaults(file).integer("count"), written - 1) << "written anew";
    EXPECT_EQ(testsupport::readFile(std::filesystem::path(file) += ".corrupt-20151213-094640"), lost);
}

// A file cut inside a value (a write cut short) is kept aside whole, and the store starts with
// every value that ends before the cut, written back at once; the cut value is gone.
TEST(UserDefaultsDisk, AFileCutInsideAValueKeepsTheValuesBeforeTheCut)
{
    testsupport::TestProcess process;
    const auto file = settingsFileOf(process);
    const std::string cut = R"({"AREA":"西湖区","CITY":"杭州","LOGIN":{"uid":"7","name":"读者"},"MY_COLLECT":[{"aid":"1","title":"一"},{"aid":"2","ti)";
    testsupport::writeFile(file, cut);

    testing::internal::CaptureStderr();
    UserDefaults defaults(file);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept the 3 values before the cut"), std::string::npos) << said;
    EXPECT_EQ(testsupport::readFile(std::filesystem::path(file) += ".corrupt-20151213-094640"), cut);
    auto holdsWhatWasWhole = [](const UserDefaults& store) {
        EXPECT_EQ(store.string("AREA"), "西湖区");
        EXPECT_EQ(store.string("CITY"), "杭州");
        EXPECT_EQ(store.dictionary("LOGIN"), (Value::Dictionary { { "uid", "7" }, { "name", "读者" } }));
        EXPECT_TRUE(store.object("MY_COLLECT").isNull());
    };
    holdsWhatWasWhole(defaults);
    holdsWhatWasWhole(UserDefaults(file));
}
