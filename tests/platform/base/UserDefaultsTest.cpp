#include "platform/base/UserDefaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "support/TestProcess.h"
#include "support/TestFiles.h"

using base::UserDefaults;
using base::Value;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Makes every rename fail while it lives, as a process killed after writing the temporary file
// but before renaming it would leave things.
class FailingRename {
public:
    explicit FailingRename(testsupport::TestProcess& process)
        : m_process(process)
    {
        m_process.context().setRenameFunction([this](const char*, const char*) {
            ++attempts;
            errno = EIO;
            return -1;
        });
    }
    ~FailingRename() { m_process.context().setRenameFunction(nullptr); }
    int attempts = 0;

private:
    testsupport::TestProcess& m_process;
};

std::filesystem::path defaultsFile(const testsupport::TestProcess& process)
{
    return process.home() / "Library" / "Preferences" / "defaults.json";
}

}

TEST(UserDefaults, TypedGettersApplyThePlatformKindChecks)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    defaults.set("string", "12abc");
    defaults.set("yes", "YES");
    defaults.set("integer", 42);
    defaults.set("negative double", -3.7);
    defaults.set("double", 1.5);
    defaults.set("huge double", 1e300);
    defaults.set("true", true);
    defaults.set("date", base::Date { 100 });
    defaults.set("data", Value::Data { 1, 2, 3 });
    defaults.set("array", Value::Array { 1 });
    defaults.set("dictionary", Value::Dictionary { { "a", 1 } });

    struct Case {
        const char* key;
        std::string string;
        int64_t integer;
        double doubleValue;
        bool boolValue;
    };
    const Case cases[] = {
        { "string", "12abc", 12, 12.0, true },
        { "yes", "YES", 0, 0.0, true },
        { "integer", "42", 42, 42.0, true },
        { "negative double", "-3.7", -3, -3.7, true },
        { "double", "1.5", 1, 1.5, true },
        { "huge double", "1e+300", std::numeric_limits<int64_t>::max(), 1e300, true },
        { "true", "1", 1, 1.0, true },
        { "date", "", 0, 0.0, false },
        { "data", "", 0, 0.0, false },
        { "array", "", 0, 0.0, false },
        { "dictionary", "", 0, 0.0, false },
        { "missing", "", 0, 0.0, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.string(c.key), c.string);
        EXPECT_EQ(defaults.integer(c.key), c.integer);
        EXPECT_DOUBLE_EQ(defaults.doubleValue(c.key), c.doubleValue);
        EXPECT_EQ(defaults.boolValue(c.key), c.boolValue);
    }

    EXPECT_EQ(defaults.date("date"), base::Date { 100 });
    EXPECT_EQ(defaults.date("integer"), std::nullopt);
    EXPECT_EQ(defaults.data("data"), (Value::Data { 1, 2, 3 }));
    EXPECT_TRUE(defaults.data("string").empty());
    EXPECT_EQ(defaults.array("array"), Value::Array { 1 });
    EXPECT_TRUE(defaults.array("dictionary").empty());
    EXPECT_EQ(defaults.dictionary("dictionary").size(), 1u);
    EXPECT_TRUE(defaults.dictionary("array").empty());
}

TEST(UserDefaults, ValuesSurviveARelaunchOnlyAfterSynchronize)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    defaults.set("kept", "one");
    defaults.set("date", base::Date { 1450000000.25 });
    defaults.set("data", Value::Data { 0, 255 });
    defaults.set("removed", 1);
    defaults.remove("removed");
    ASSERT_TRUE(defaults.synchronize());

    defaults.set("unsynchronized", 2);
    defaults.set("kept", "changed");
    defaults.reload();
    EXPECT_EQ(defaults.string("kept"), "one");
    EXPECT_TRUE(defaults.object("unsynchronized").isNull());

    UserDefaults relaunched(file);
    EXPECT_EQ(relaunched.string("kept"), "one");
    EXPECT_EQ(relaunched.date("date"), base::Date { 1450000000.25 });
    EXPECT_EQ(relaunched.data("data"), (Value::Data { 0, 255 }));
    EXPECT_TRUE(relaunched.object("removed").isNull());
}

TEST(UserDefaults, AValueNestedDeeperThanTheFileCanHoldIsRefusedAndEveryKeySurvives)
{
    // `levels` arrays and dictionaries in turn around `innermost`.
    auto nested = [](int levels, Value innermost) {
        for (int i = 0; i < levels; ++i)
            innermost = i % 2 ? Value(Value::Dictionary { { "$a", std::move(innermost) } }) : Value(Value::Array { std::move(innermost) });
        return innermost;
    };
    // The file is one object around the values, so a value may nest one level less than the reader reads.
    const int deepest = base::Json::maxDepth - 1;
    struct Case {
        const char* key;
        Value value;
        bool stored;
    } cases[] = {
        { "plain at the limit", nested(deepest, 7), true },
        { "plain beyond", nested(deepest + 1, 7), false },
        { "date at the limit", nested(deepest - 1, base::Date { 5 }), true },
        { "date beyond", nested(deepest, base::Date { 5 }), false },
        { "data beyond", nested(deepest, Value::Data { 1 }), false },
        { "far beyond", nested(1000, 7), false },
    };

    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    for (const auto& c : cases)
        defaults.set(c.key, "old");
    for (const auto& c : cases) {
        defaults.set(c.key, c.value);
        EXPECT_EQ(defaults.object(c.key), c.stored ? c.value : Value("old")) << c.key;
    }
    ASSERT_TRUE(defaults.synchronize());

    UserDefaults relaunched(file);
    for (const auto& c : cases)
        EXPECT_EQ(relaunched.object(c.key), c.stored ? c.value : Value("old")) << c.key;
}

TEST(UserDefaults, WritesTheFileAsTheJsonDumpOfItsValues)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    const Value::Dictionary values = {
        { "$top", Value::Dictionary { { "$date", 1 }, { "plain", Value::Array { 1.5, -0.0, true } } } },
        { "channel \"name\"", "新闻\n\t/" },
        { "not UTF-8", "ab\xff\xe6\x96" },
        { "date", base::Date { 1450000000.25 } },
        { "data", Value::Data { 0, 255, 7 } },
        { "integer", std::numeric_limits<int64_t>::min() },
        { "", "empty key" },
    };
    auto expected = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        defaults.set(key, value);
        expected[key] = value.toJson();
    }
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(readFile(file), base::Json::dump(expected));
}

TEST(UserDefaults, RegisteredDefaultsAnswerUnsetKeysButAreNeverWritten)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    defaults.registerDefaults({ { "volume", 5 }, { "name", "guest" } });
    EXPECT_EQ(defaults.integer("volume"), 5);

    defaults.set("volume", 9);
    EXPECT_EQ(defaults.integer("volume"), 9);
    ASSERT_TRUE(defaults.synchronize());
    defaults.remove("volume");
    EXPECT_EQ(defaults.integer("volume"), 5);

    UserDefaults relaunched(file);
    EXPECT_EQ(relaunched.integer("volume"), 9);
    EXPECT_TRUE(relaunched.object("name").isNull());
    EXPECT_EQ(readFile(file).find("guest"), std::string::npos);
}

TEST(UserDefaults, KeepsEarlierValuesWhenTheRenameFails)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    defaults.set("first", "synchronized");
    ASSERT_TRUE(defaults.synchronize());
    auto before = readFile(file);

    defaults.set("first", "lost");
    defaults.set("second", 2);
    {
        FailingRename failing(process);
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(failing.attempts, 1);
    }
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::string> { "defaults.json" });
    // The failed write keeps the changes in memory until a relaunch.
    EXPECT_EQ(defaults.string("first"), "lost");

    UserDefaults relaunched(file);
    EXPECT_EQ(relaunched.string("first"), "synchronized");
    EXPECT_TRUE(relaunched.object("second").isNull());
    defaults.reload();
    EXPECT_EQ(defaults.string("first"), "synchronized");
}

TEST(UserDefaults, ReportsFailureWhenTheFolderCannotBeMade)
{
    testsupport::TestProcess process;
    writeFile(process.home() / "blocker", "a file where a folder should be");
    UserDefaults defaults(process.home() / "blocker" / "Preferences" / "defaults.json");
    defaults.set("a", 1);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integer("a"), 1);
}

// A damaged file is kept aside under its time with a line on stderr, and the store starts empty;
// writing the store then does not destroy what the damaged file held.
TEST(UserDefaults, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    EXPECT_TRUE(UserDefaults(file).object("anything").isNull());
    EXPECT_FALSE(std::filesystem::exists(file)) << "a missing file is no damage";

    const std::string_view brokenFiles[] = { "", "not json", "{\"a\": 1", "[1, 2]", "\"text\"", { "\x00\xff", 2 } };
    std::string aside = file.filename().string() + ".corrupt-20151213-094640";
    for (auto broken : brokenFiles) {
        writeFile(file, broken);
        testing::internal::CaptureStderr();
        UserDefaults defaults(file);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("moved the unreadable defaults.json aside to " + aside), std::string::npos) << said;
        EXPECT_EQ(readFile(file.parent_path() / aside), broken);
        EXPECT_TRUE(defaults.object("a").isNull()) << broken;
        defaults.set("a", 1);
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(file).integer("a"), 1);
        EXPECT_EQ(readFile(file.parent_path() / aside), broken) << "the next write keeps it";
        // The same second again: the next one aside takes a number.
        aside = file.filename().string() + ".corrupt-20151213-094640-" + std::to_string(filesIn(file.parent_path()).size());
    }
}

// Every change reaches the file in one write after the loop turn that made it, however many
// changes the turn made; a change that changes nothing writes nothing.
TEST(UserDefaults, TheProcessStoreWritesOnceAfterEachTurnThatChangedIt)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    auto& defaults = UserDefaults::standard();
    defaults.set("kept", "old");
    defaults.set("gone", 1);
    process.runUntilIdle();
    ASSERT_EQ(UserDefaults(file).string("kept"), "old");

    const struct {
        const char* what;
        std::function<void(UserDefaults&)> change;
        uint64_t writes;
        const char* fileHolds; // the value of "kept" read from disk afterwards
    } cases[] = {
        { "many changes", [](UserDefaults& d) { for (int i = 0; i < 100; ++i) d.set("kept", std::to_string(i)); }, 1, "99" },
        { "an equal value", [](UserDefaults& d) { d.set("kept", "99"); }, 0, "99" },
        { "removing a missing key", [](UserDefaults& d) { d.remove("never set"); }, 0, "99" },
        { "a label's text", [](UserDefaults& d) { d.setWithNextWrite("kept", "label"); }, 0, "99" },
        { "the next change takes it along", [](UserDefaults& d) { d.remove("gone"); }, 1, "label" },
    };
    for (const auto& c : cases) {
        const auto before = defaults.writeCount();
        process.loop().post([&] { c.change(defaults); });
        process.runUntilIdle();
        EXPECT_EQ(defaults.writeCount() - before, c.writes) << c.what;
        EXPECT_EQ(UserDefaults(file).string("kept"), c.fileHolds) << c.what;
    }
    EXPECT_TRUE(UserDefaults(file).object("gone").isNull());
}

// A favourite and a login, acknowledged in one turn, survive a kill a second later: the process
// dies without ending its context, and the next one reads them from disk.
TEST(UserDefaults, AChangeSurvivesAKillAfterTheTurnThatMadeIt)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30); // a child that hangs ends by the alarm
        process.loop().post([] {
            auto& defaults = UserDefaults::standard();
            defaults.set("MY_COLLECT", Value::Array { "42" });
            defaults.set("LOGIN_MEASSGE", "reader");
        });
        process.advance(1.0);
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    UserDefaults next(file);
    EXPECT_EQ(next.array("MY_COLLECT"), Value::Array { "42" });
    EXPECT_EQ(next.string("LOGIN_MEASSGE"), "reader");
}

// The store of a process is its home's file: a relaunch reads that file afresh (registered
// defaults and unsynchronized values end with the process), and a process on another home has
// its own store.
TEST(UserDefaults, StandardIsTheFileOfTheProcessHomeReadAfreshByARelaunch)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.file(), base::Paths::library() / "Preferences" / "defaults.json");
    EXPECT_EQ(defaults.file(), file);
    defaults.registerDefaults({ { "registered", 1 } });
    defaults.set("key", "first home");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(std::filesystem::exists(file));
    defaults.set("unsynchronized", 2);

    process.relaunch(testsupport::TestProcess::kDefaultWallTime + 60);
    auto& again = UserDefaults::standard();
    EXPECT_EQ(again.file(), file);
    EXPECT_EQ(again.string("key"), "first home");
    EXPECT_TRUE(again.object("registered").isNull());
    EXPECT_TRUE(again.object("unsynchronized").isNull());

    {
        testsupport::TestProcess otherHome;
        auto& other = UserDefaults::standard();
        EXPECT_NE(&other, &again);
        EXPECT_EQ(other.file(), defaultsFile(otherHome));
        EXPECT_TRUE(other.object("key").isNull());
    }
    EXPECT_EQ(&UserDefaults::standard(), &again);
}

// A process killed after writing the temporary file but before the rename: the next launch
// reads the old file and removes the temporary.
TEST(UserDefaults, ARelaunchAfterACrashBeforeTheRenameReadsTheOldFile)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults::standard().set("key", "old");
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    writeFile(file.parent_path() / ".defaults.json.Ab3xYz", "{\"key\": \"new\"");

    process.relaunch(testsupport::TestProcess::kDefaultWallTime + 60);
    EXPECT_EQ(UserDefaults::standard().string("key"), "old");
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::string> { "defaults.json" });
}

TEST(UserDefaults, ConcurrentWritersLoseNothing)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    UserDefaults defaults(file);
    auto writer = [&](const std::string& prefix) {
        for (int i = 0; i < 200; ++i) {
            defaults.set(prefix + std::to_string(i), i);
            if (i % 50 == 0) {
                EXPECT_TRUE(defaults.synchronize());
            }
            EXPECT_EQ(defaults.integer(prefix + std::to_string(i)), i);
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    ASSERT_TRUE(defaults.synchronize());

    UserDefaults relaunched(file);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(relaunched.integer("a" + std::to_string(i)), i);
        EXPECT_EQ(relaunched.integer("b" + std::to_string(i)), i);
    }
}

// A data value an earlier build let grow under a key given a bound: a store reads its first
// bytes only, with every other value whole, moves nothing aside, and writes it back whole.
TEST(UserDefaults, ReadsNoMoreOfABoundedDataValueThanItsBoundAndEveryOtherValueWhole)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    Value::Data grown(200'000);
    for (size_t i = 0; i < grown.size(); ++i)
        grown[i] = uint8_t(i % 253);
    const Value::Dictionary others = {
        { "A before", "login" },
        { "date", base::Date { 1450000000.25 } },
        { "z after", Value::Array { 1, "channel", Value::Data { 9 } } },
        { "unbounded data", grown },
    };
    {
        UserDefaults defaults(file);
        for (const auto& [key, value] : others)
            defaults.set(key, value);
        defaults.set("grown under a bound", grown);
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults::boundDataRead("grown under a bound", 1000);

    testing::internal::CaptureStderr();
    UserDefaults defaults(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(defaults.data("grown under a bound"), Value::Data(grown.begin(), grown.begin() + 1000));
    for (const auto& [key, value] : others)
        EXPECT_EQ(defaults.object(key), value) << key;
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::string> { "defaults.json" });

    defaults.set("new", 1);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::boundDataRead("grown under a bound", grown.size() + 1);
    UserDefaults relaunched(file);
    EXPECT_TRUE(relaunched.data("grown under a bound") == grown);
    EXPECT_EQ(relaunched.object("unbounded data"), Value(grown));
}

namespace {

// `size` bytes that differ from one place to the next.
Value::Data grownBytes(size_t size)
{
    Value::Data bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i % 253);
    return bytes;
}

// The value under `key` as a store reading it whole finds it in the file.
Value::Data wholeInFile(const std::filesystem::path& file, const std::string& key, size_t size)
{
    UserDefaults::boundDataRead(key, size + 1);
    const auto data = UserDefaults(file).data(key);
    UserDefaults::boundDataRead(key, 1000);
    return data;
}

}

// A value read aside stays whole in the file through every write until it is set anew: before
// it is read, after its first bytes were read (also from the file read, after a write replaced
// it), and after a relaunch, so a kill at any point loses none of it. No more than its bound is
// read of it.
TEST(UserDefaults, AValueReadAsideStaysWholeInTheFileThroughEveryWriteUntilSetAnew)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    const std::string key = "aside through writes";
    const auto grown = grownBytes(200'000);
    {
        UserDefaults defaults(file);
        defaults.set(key, grown);
        defaults.set("a", 1);
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults::boundDataRead(key, 1000);
    UserDefaults defaults(file);

    defaults.set("a", 2);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(wholeInFile(file, key, grown.size()) == grown) << "written before it was read";
    // Its first bytes, and no more than its bound.
    EXPECT_EQ(defaults.dataPrefix(key, 10), Value::Data(grown.begin(), grown.begin() + 10));
    EXPECT_EQ(defaults.dataPrefix(key, 5000), Value::Data(grown.begin(), grown.begin() + 1000));
    EXPECT_EQ(defaults.dataPrefix("a", 10), std::nullopt);
    EXPECT_EQ(defaults.data(key), Value::Data(grown.begin(), grown.begin() + 1000));
    EXPECT_EQ(defaults.dataPrefix(key, 10), Value::Data(grown.begin(), grown.begin() + 10));
    defaults.set("b", 3);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(wholeInFile(file, key, grown.size()) == grown) << "written after its first bytes were read";

    // Set to what was read of it: that is a change, and the file holds the new value.
    defaults.set(key, defaults.data(key));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(wholeInFile(file, key, grown.size()).size(), 1000u);
    UserDefaults relaunched(file);
    EXPECT_EQ(relaunched.integer("a"), 2);
    EXPECT_EQ(relaunched.integer("b"), 3);
}

// A value read aside that its reader keeps aside goes there whole, streamed from the file
// however little of it was read; one whose text is not sound base64 goes there as its JSON text
// when it is first asked for, and reads as missing.
TEST(UserDefaults, AValueReadAsideIsKeptAsideWholeHoweverLittleOfItWasRead)
{
    testsupport::TestProcess process;
    auto file = defaultsFile(process);
    const std::string key = "kept aside whole";
    const std::string unsound = "unsound text";
    const auto grown = grownBytes(200'000);
    const std::string unsoundText = R"({"$data":"AA!A)" + std::string(5000, 'B') + R"(AA=="})";
    {
        UserDefaults defaults(file);
        defaults.set(key, grown);
        defaults.set("other", "kept");
        ASSERT_TRUE(defaults.synchronize());
        auto text = readFile(file);
        text.insert(text.size() - 1, ",\"" + unsound + "\":" + unsoundText);
        writeFile(file, text);
    }
    UserDefaults::boundDataRead(key, 1000);
    UserDefaults::boundDataRead(unsound, 1000);
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.data(key).size(), 1000u);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(defaults.keepAside(key, "archive"));
    EXPECT_TRUE(defaults.object(unsound).isNull());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved the unreadable archive under " + key + " aside"), std::string::npos) << said;
    EXPECT_NE(said.find("moved the unreadable data under " + unsound + " aside"), std::string::npos) << said;

    const auto kept = [&](const std::string& name) {
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with("defaults.json." + name + ".corrupt-"))
                return readFile(entry.path());
        }
        return std::string();
    };
    EXPECT_TRUE(kept(key) == std::string(grown.begin(), grown.end()));
    EXPECT_EQ(kept(unsound), unsoundText);
    EXPECT_TRUE(defaults.object(key).isNull());
    process.runUntilIdle();
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults relaunched(file);
    EXPECT_TRUE(relaunched.object(key).isNull());
    EXPECT_TRUE(relaunched.object(unsound).isNull());
    EXPECT_EQ(relaunched.string("other"), "kept");
}

// The store's own write, while it must copy a value read aside from the file it was read from,
// runs off the loop when that is more than a megabyte (tens of them that an earlier build let
// grow, until the owner stores the value cut down); once the value is set anew, the loop writes
// again.
TEST(UserDefaults, AWriteThatCopiesMuchOfAValueReadAsideRunsOffTheLoop)
{
    const struct {
        size_t bytes;
        bool offTheLoop;
    } cases[] = { { 200'000, false }, { 1'000'000, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        testsupport::TestProcess process;
        auto file = defaultsFile(process);
        const std::string key = "copied by a write";
        const auto grown = grownBytes(c.bytes);
        {
            UserDefaults defaults(file);
            defaults.set(key, grown);
            ASSERT_TRUE(defaults.synchronize());
        }
        UserDefaults::boundDataRead(key, 1000);
        process.relaunch(testsupport::TestProcess::kDefaultWallTime + 60);
        auto& defaults = UserDefaults::standard();
        std::thread::id renamedOn;
        process.context().setRenameFunction([&](const char* from, const char* to) {
            renamedOn = std::this_thread::get_id();
            return std::rename(from, to);
        });

        process.loop().post([&] { defaults.set("a", 1); });
        process.runUntilIdle();
        EXPECT_EQ(renamedOn != std::this_thread::get_id(), c.offTheLoop);
        EXPECT_EQ(UserDefaults(file).integer("a"), 1);
        EXPECT_TRUE(wholeInFile(file, key, grown.size()) == grown);

        process.loop().post([&] { defaults.set(key, Value::Data { 1 }); });
        process.runUntilIdle();
        EXPECT_EQ(renamedOn, std::this_thread::get_id());
        EXPECT_EQ(UserDefaults(file).data(key), Value::Data { 1 });
        process.context().setRenameFunction(nullptr);
    }
}
