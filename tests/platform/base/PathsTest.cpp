/*
 * Checks where a process finds its folders, resources, device identity and bundle version, and
 * that each answer follows the current process context. Each test starts a TestProcess, whose own
 * home becomes the current one, and then asks the static functions of Paths, Device and Bundle,
 * which take no context. Tests that change the environment relaunch the process before they read
 * the new values. A second process or context made inside a test takes over the static answers for
 * as long as it lives.
 */
#include "platform/base/Bundle.h"
#include "platform/base/Device.h"
#include "platform/base/Paths.h"

#include "platform/base/ProcessContext.h"
#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sys/utsname.h>

using base::Bundle;
using base::Device;
using base::Paths;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Only the home is set, so the other options keep their defaults.
base::ProcessContext::Options optionsOnHome(const fs::path& home)
{
    base::ProcessContext::Options options;
    options.home = home;
    return options;
}

bool isUpperCaseUuid(const std::string& text)
{
    static const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    // The whole text has to match, so a newline left on an identifier read from its file would
    // fail, as would lower-case digits.
    return std::regex_match(text, uuid);
}

}

TEST(Paths, MakesTheFoldersOfANewHomeAndTheTestProcessRemovesThem)
{
    // Declared outside the block because the path is checked after the process that owned it has
    // ended.
    fs::path folder;
    {
        testsupport::TestProcess process;
        folder = process.home();
        EXPECT_EQ(Paths::home(), folder);
        EXPECT_EQ(Paths::documents(), folder / "Documents");
        EXPECT_EQ(Paths::library(), folder / "Library");
        EXPECT_EQ(Paths::caches(), folder / "Library" / "Caches");
        EXPECT_EQ(Paths::temporary(), folder / "tmp");
        for (const fs::path& f : { Paths::documents(), Paths::library(), Paths::caches(), Paths::temporary() })
            EXPECT_TRUE(fs::is_directory(f)) << f;
        // With a file inside, the home can only be removed recursively; deleting empty folders
        // would leave it behind.
        writeFile(Paths::documents() / "RANTO.sqlite", "x");
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST(Paths, ReportsAHomeWhoseFoldersCannotBeMade)
{
    testsupport::TestProcess process;
    writeFile(process.home() / "file", "not a folder");
    {
        // A regular file stands where the home should be, so no folder can be made below it. The
        // constructor still completes and reports this through homeIsUsable.
        base::ProcessContext blocked(optionsOnHome(process.home() / "file"));
        EXPECT_FALSE(blocked.homeIsUsable());
    }
    // Neither "nested" nor "home" exists yet, so the parents have to be made too.
    base::ProcessContext nested(optionsOnHome(process.home() / "nested" / "home"));
    EXPECT_TRUE(nested.homeIsUsable());
    EXPECT_EQ(Paths::home(), process.home() / "nested" / "home");
    EXPECT_TRUE(fs::is_directory(Paths::caches()));
}

TEST(Paths, FindsResourcesThatExistOnly)
{
    testsupport::TestProcess process;
    const fs::path& home = process.home();
    // With nothing set in the environment, the folder given at build time is used.
    EXPECT_EQ(Paths::resources(), fs::path(FERROVAL_RESOURCES_DIR));
    process.environment().resources = home;
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Paths::resources(), home);
    writeFile(home / "placeholder.png", "png");
    writeFile(home / "README", "text");
    // A folder with a file's name: the path exists, yet resource must not return it.
    fs::create_directory(home / "folder.png");

    EXPECT_EQ(Paths::resource("placeholder", "png"), home / "placeholder.png");
    EXPECT_EQ(Paths::resource("README", ""), home / "README");
    // The type takes part in the lookup, and "placeholder" exists here only as a png.
    EXPECT_EQ(Paths::resource("placeholder", "jpg"), std::nullopt);
    EXPECT_EQ(Paths::resource("missing", "png"), std::nullopt);
    EXPECT_EQ(Paths::resource("folder", "png"), std::nullopt);
    EXPECT_EQ(Paths::resource("", ""), std::nullopt);
}

TEST(Device, KeepsOneIdentifierPerHomeFolder)
{
    testsupport::TestProcess first;
    std::string id = Device::identifierForVendor();
    EXPECT_TRUE(isUpperCaseUuid(id)) << id;
    // The identifier is made once and then kept, not made anew for each call.
    EXPECT_EQ(Device::identifierForVendor(), id);

    // A restart reads it back from the library folder.
    first.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Device::identifierForVendor(), id);

    {
        testsupport::TestProcess second;
        // This process has a home of its own with no identifier in it yet, so a new one is made.
        std::string other = Device::identifierForVendor();
        EXPECT_TRUE(isUpperCaseUuid(other)) << other;
        EXPECT_NE(other, id);
    }

    // The first process is current again, and so is its home's identifier, also after a restart.
    EXPECT_EQ(Device::identifierForVendor(), id);
    first.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Device::identifierForVendor(), id);
}

TEST(Device, ReplacesADamagedIdentifierFile)
{
    testsupport::TestProcess process;
    // The bad file is in place before the first request, so that request has to deal with it.
    writeFile(Paths::library() / "device-id", "not-a-uuid\n");
    std::string id = Device::identifierForVendor();
    EXPECT_TRUE(isUpperCaseUuid(id)) << id;
    // The replacement must have reached the disk: one held only in memory would be different after
    // the relaunch.
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Device::identifierForVendor(), id);
}

TEST(Device, DescribesTheMachineUnlessTheEnvironmentSaysOtherwise)
{
    testsupport::TestProcess process;
    utsname name {};
    // The comparisons below mean nothing without the machine's real values, so a failure ends the
    // test here.
    ASSERT_EQ(uname(&name), 0);
    std::string release = name.release;
    EXPECT_EQ(Device::model(), name.machine);
    EXPECT_EQ(Device::systemVersion(), Device::platformVersion);
    EXPECT_EQ(Device::name(), name.nodename);

    // Assigning a whole environment puts the members not named here back to their defaults.
    process.environment() = { .systemVersion = "5.1", .model = "iPhone9,1", .identifierForVendor = "fixed-id" };
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Device::model(), "iPhone9,1");
    EXPECT_EQ(Device::systemVersion(), "5.1");
    // A given identifier is returned as it stands, without the UUID form that a generated one has.
    EXPECT_EQ(Device::identifierForVendor(), "fixed-id");

    // The environment is its process's: the next one, started without it, describes the machine.
    process.environment() = {};
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(Device::model(), name.machine);
    EXPECT_EQ(Device::systemVersion(), Device::platformVersion);
    EXPECT_TRUE(isUpperCaseUuid(Device::identifierForVendor()));
}

TEST(Bundle, GivesTheBuiltInVersionUnlessTheEnvironmentGivesAnother)
{
    testsupport::TestProcess process;
    EXPECT_EQ(Bundle::shortVersion(), FERROVAL_VERSION);
    EXPECT_EQ(Bundle::infoValue("CFBundleShortVersionString"), FERROVAL_VERSION);
    EXPECT_EQ(Bundle::infoValue("NoSuchKey"), "");

    // The earlier process stays alive beside this one; the newest is the one that Bundle answers
    // for.
    testsupport::TestProcess given({ .info = { { "CFBundleShortVersionString", "4.2.1" }, { "Other", "x" } } });
    // The short version and the info value draw on the same key, so setting that key changes both.
    EXPECT_EQ(Bundle::shortVersion(), "4.2.1");
    EXPECT_EQ(Bundle::infoValue("Other"), "x");
    EXPECT_EQ(Bundle::infoValue("NoSuchKey"), "");

    testsupport::TestProcess fresh; // a new process starts from the built-in values
    EXPECT_EQ(Bundle::shortVersion(), FERROVAL_VERSION);
    EXPECT_EQ(Bundle::infoValue("Other"), "");
}
