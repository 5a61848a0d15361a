#include "Model/Util/ListPageStore.h"

#include "platform/base/UserDefaults.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

using base::UserDefaults;
using base::Value;

namespace {

Value pageData(const std::string& text)
{
    return Value(Value::Data(text.begin(), text.end()));
}

struct ListPageStoreTest : ::testing::Test {
    testsupport::TestProcess process;

    std::filesystem::path settingsFile() const { return process.home() / "Library" / "Preferences" / "defaults.json"; }
    void relaunch() { process.relaunch(testsupport::TestProcess::kDefaultWallTime + 60); }
};

// Each page is a file of its own: storing one neither writes the settings nor touches another
// page, and the pages are there at the next start. Keys that differ only after a line break or
// by one character never share a page.
TEST_F(ListPageStoreTest, StoresEachPageInAFileOfItsOwn)
{
    auto& defaults = UserDefaults::standard();
    auto& pages = ListPageStore::shared();
    const auto writes = defaults.writeCount();
    ASSERT_TRUE(pages.store("topcid1_", R"({"list":[1]})"));
    ASSERT_TRUE(pages.store("topcid1_\nx", R"({"list":[2]})"));
    ASSERT_TRUE(pages.store("topcid2_", ""));
    const auto firstFile = pages.fileOf("topcid1_");
    const auto firstWritten = std::filesystem::last_write_time(firstFile);
    ASSERT_TRUE(pages.store("topcid2_", R"({"list":[3]})"));
    EXPECT_EQ(std::filesystem::last_write_time(firstFile), firstWritten);
    process.runUntilIdle();
    EXPECT_EQ(defaults.writeCount(), writes);
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    relaunch();
    auto& again = ListPageStore::shared();
    EXPECT_EQ(again.page("topcid1_"), R"({"list":[1]})");
    EXPECT_EQ(again.page("topcid1_\nx"), R"({"list":[2]})");
    EXPECT_EQ(again.page("topcid2_"), R"({"list":[3]})");
    EXPECT_EQ(again.page("topcid3_"), std::nullopt);
    // A file under another key's name (a collision, or a file put there) is not that key's page.
    std::filesystem::copy_file(again.fileOf("topcid1_"), again.fileOf("topcid3_"));
    EXPECT_EQ(again.page("topcid3_"), std::nullopt);
}

// A page over the limit, or one that cannot be written, is refused and the page before stays.
TEST_F(ListPageStoreTest, ARefusedPageKeepsThePageStoredBefore)
{
    auto& pages = ListPageStore::shared();
    ASSERT_TRUE(pages.store("k", "good"));
    EXPECT_TRUE(pages.store("k", std::string(ListPageStore::kMaxPageBytes, 'a')));
    EXPECT_FALSE(pages.store("k", std::string(ListPageStore::kMaxPageBytes + 1, 'a')));
    EXPECT_EQ(pages.page("k")->size(), ListPageStore::kMaxPageBytes);
    ASSERT_TRUE(pages.store("k", "good"));

    process.context().setRenameFunction([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(pages.store("k", "new"));
    process.context().setRenameFunction(nullptr);
    EXPECT_EQ(pages.page("k"), "good");
}

// An older home kept every page in the settings: the first use moves them into their files and
// drops the entry from the settings file.
TEST_F(ListPageStoreTest, MovesTheOlderHomesPagesOutOfTheSettingsOnce)
{
    {
        auto& defaults = UserDefaults::standard();
        defaults.set(ListPageStore::kOldSettingsKey,
            Value::Dictionary { { "topcid1_", pageData("old one") }, { "topcid2_", pageData("old two") },
                { "not a page", "text" } });
        defaults.set("KCURRENTSELECTEDCITY", "济南");
        ASSERT_TRUE(defaults.synchronize());
    }
    relaunch();
    auto& pages = ListPageStore::shared();
    ASSERT_TRUE(pages.store("topcid2_", "newer two"));
    EXPECT_EQ(pages.page("topcid1_"), "old one");
    EXPECT_EQ(pages.page("topcid2_"), "newer two");
    EXPECT_EQ(pages.page("not a page"), std::nullopt);
    process.runUntilIdle();
    const std::string settings = testsupport::readFile(settingsFile());
    EXPECT_EQ(settings.find(ListPageStore::kOldSettingsKey), std::string::npos) << settings;
    EXPECT_NE(settings.find("KCURRENTSELECTEDCITY"), std::string::npos);

    relaunch();
    EXPECT_EQ(ListPageStore::shared().page("topcid1_"), "old one");
}

// When a page cannot be moved, the settings entry stays for the next start: nothing is lost.
TEST_F(ListPageStoreTest, KeepsTheOlderEntryWhenAPageCannotBeMoved)
{
    auto& defaults = UserDefaults::standard();
    defaults.set(ListPageStore::kOldSettingsKey, Value::Dictionary { { "topcid1_", pageData("old one") } });
    process.context().setRenameFunction([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(ListPageStore::shared().page("topcid1_"), std::nullopt);
    process.context().setRenameFunction(nullptr);
    EXPECT_FALSE(defaults.object(ListPageStore::kOldSettingsKey).isNull());
    ASSERT_TRUE(defaults.synchronize());

    relaunch();
    EXPECT_EQ(ListPageStore::shared().page("topcid1_"), "old one");
    EXPECT_TRUE(UserDefaults::standard().object(ListPageStore::kOldSettingsKey).isNull());
}

TEST_F(ListPageStoreTest, RemoveAllDropsThePagesAndTheOlderEntry)
{
    auto& defaults = UserDefaults::standard();
    defaults.set(ListPageStore::kOldSettingsKey, Value::Dictionary { { "old", pageData("old") } });
    auto& pages = ListPageStore::shared();
    ASSERT_TRUE(pages.store("k", "page"));
    pages.removeAll();
    EXPECT_EQ(pages.page("k"), std::nullopt);
    EXPECT_EQ(pages.page("old"), std::nullopt);
    EXPECT_TRUE(defaults.object(ListPageStore::kOldSettingsKey).isNull());
    ASSERT_TRUE(pages.store("k", "again"));
    EXPECT_EQ(pages.page("k"), "again");
}

}
