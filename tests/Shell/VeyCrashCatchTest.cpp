#include "Shell/VeyCrashCatch.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/HttpNewsList.h"
#include "Shell/ADViewController.h"
#include "Shell/LaunchFixture.h"
#include "Shell/ShellSettings.h"
#include "platform/base/KeyedArchive.h"
#include "platform/gfx/Image.h"
#include "platform/ui/DrawerController.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exit codes of a child whose crash did not end it, or whose set-up went wrong.
constexpr int kChildSurvived = 90;
constexpr int kChildNotHandedOver = 91;
// Seconds a child may take before it counts as hanging.
constexpr unsigned kChildTimeLimit = 30;

constexpr const char* kPictureUrl = "http://img.example.com/launch.jpg";

struct TableRow {
    const char* table;
    const char* insert;
    bool wiped;
};

// One row in each table the wipe empties, and in each it must leave alone.
const TableRow kRows[] = {
    { "NewsListInfo", "insert into NewsListInfo (newsid, category) values ('1', 'c1')", true },
    { "DetailInfo", "insert into DetailInfo (funcstring, nid, contentjson) values ('news', '1', '{}')", true },
    { "PaperListInfo", "insert into PaperListInfo (pdate, banci) values ('2015-12-14', '1')", true },
    { "PaperAreaInfo", "insert into PaperAreaInfo (date, banci) values ('2015-12-14', '1')", true },
    { "AskCatsInfo", "insert into AskCatsInfo (catid, cid) values ('1', '2')", true },
    { "NewsCatogoryTable", "insert into NewsCatogoryTable (cid, typename, position) values ('1', 'news', 1)", false },
    { "AreaTable", "insert into AreaTable (aid, upid, aname) values ('1', '17', 'city')", false },
    { "SearchHistoryInfo", "insert into SearchHistoryInfo (query, place) values ('weather', 'news')", false },
    { "VoteHistoryInfo", "insert into VoteHistoryInfo (voteid, userid) values ('7', '0')", false },
    { "PostBarSaveInfo", "insert into PostBarSaveInfo (postbarid, title, userid) values ('1', 'draft', '0')", false },
    { "AttachInfo", "insert into AttachInfo (imageid, datetime, userid) values ('a.jpg', '2015-12-14 10:00:00', '0')", false },
};

struct SettingsKey {
    const char* key;
    bool wiped;
};

const SettingsKey kSettings[] = {
    { HttpNewsList::kCacheKey, true },
    { ShellSettings::kListDetailCacheKey, true },
    { ActiveUser::kStoredUsersKey, false }, // the logged-in user
    { "MY_COLLECT", false }, // favourites
    { "MY_MESSAGE", false }, // the inbox
};

// What each key holds: the stored users and the inbox hold archives of their kind (a value of
// another kind would be kept aside as unreadable when read), the caches a text.
base::Value storedValue(std::string_view key)
{
    if (key == ActiveUser::kStoredUsersKey) {
        LoginUnit::registerArchiveClass();
        auto user = std::make_shared<LoginUnit>();
        user->uid = 7;
        return base::KeyedArchive::archiveList(std::vector { user });
    }
    if (key == MyMessageUnit::kStoreKey) {
        auto message = std::make_shared<MyMessageUnit>();
        message->strId = "1";
        message->content = "stored";
        return base::KeyedArchive::archiveList(std::vector { message });
    }
    return "stored";
}

long long rowCount(const char* table)
{
    long long count = -1;
    (void)DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) {
        (void)db.executeQuery(std::string("select count(*) as n from ") + table, {}, [&](const SqlRow& row) { count = row.intForColumn("n"); });
    });
    return count;
}

[[gnu::noinline]] void throwBadPage()
{
    throw std::runtime_error("bad page");
}

// An exception that no handler catches: it leaves a function that may not throw.
void throwUncaught() noexcept
{
    throwBadPage();
}

class CrashCatch : public LaunchFixture {
protected:
    static constexpr double kLaunchTime = kFirstWallTime + 86400;

    // Stored state of a reader who left the guide before: something in every cache and in
    // everything the wipe must keep.
    void storeEverything()
    {
        defaults().set(AppDelegate::kUserHelpVersionKey, "1.0");
        std::filesystem::remove(DataBaseOperations::databasePath());
        ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing());
        for (const auto& row : kRows) {
            ASSERT_TRUE(DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) {
                ASSERT_TRUE(DataBaseOperations::shareInst().executeUpdate_db(row.insert, db)) << row.insert;
            }));
        }
        for (const auto& entry : kSettings)
            defaults().set(entry.key, storedValue(entry.key));
        ASSERT_TRUE(defaults().synchronize());
        ASSERT_TRUE(ui::ImageCache::shared().store(kPictureUrl, ui::Image::filled(ui::Color::blackColor(), { 4, 4 })));
        endProcess();
    }

    // Runs `body` in a forked copy of this process and answers how the copy ended (waitpid's
    // status). A copy that comes back from `body` exits with kChildSurvived.
    static int inChild(const std::function<void()>& body)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            // A copy that hangs ends by the alarm.
            ::alarm(kChildTimeLimit);
            body();
            ::_exit(kChildSurvived);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // In the child: the next launch, `seconds` of it, then the crash.
    void launchAndCrash(double seconds, const std::function<void()>& crash, bool expectHandOver)
    {
        startProcess(kLaunchTime);
        launch();
        advance(seconds);
        const bool handedOver = app->drawerController() && root() == app->drawerController();
        if (handedOver != expectHandOver)
            ::_exit(kChildNotHandedOver);
        crash();
    }

    // After the crash: the launch after it, and what it finds stored.
    void expectStoredAfterTheNextStart(bool cachesWiped)
    {
        startProcess(kLaunchTime + 60);
        launch();
        for (const auto& row : kRows)
            EXPECT_EQ(rowCount(row.table), row.wiped && cachesWiped ? 0 : 1) << row.table;
        for (const auto& entry : kSettings)
            EXPECT_EQ(defaults().object(entry.key), entry.wiped && cachesWiped ? base::Value() : storedValue(entry.key)) << entry.key;
        EXPECT_EQ(ui::ImageCache::shared().diskImageExists(kPictureUrl), !cachesWiped);
        EXPECT_FALSE(std::filesystem::exists(VeyCrashCatch::crashMarkerPath())) << "the wipe is done once";
    }
};

TEST_F(CrashCatch, ACrashAfterTheHandOverEndsTheProcessAndTheNextStartFindsOnlyTheCachesEmptied)
{
    struct Case {
        const char* what;
        std::function<void()> crash;
        int signal; // that ends the process
    };
    const Case cases[] = {
        { "a memory fault", [] {
             // A page that may not be touched.
             void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile int*>(page) = 1;
         }, SIGSEGV },
        { "a broken pipe", [] { std::raise(SIGPIPE); }, SIGPIPE },
        // The thread holds the database while the main thread runs its loop: a wipe inside the
        // signal would wait for each other for ever.
        { "a memory fault inside a database unit on another thread", [this] {
             std::thread crashing([] {
                 (void)DataBaseOperations::shareInst().inDatabase([](SqlDatabase&) { std::raise(SIGSEGV); });
             });
             process.loop().runUntil([] { return false; }, 10.0);
             crashing.join();
         }, SIGSEGV },
        { "an uncaught exception on the main thread", [] { throwUncaught(); }, SIGABRT },
        // The main thread is blocked in the join: the hook stops waiting for it and the wipe is
        // left to the next start.
        { "an uncaught exception on another thread", [] { std::thread(throwBadPage).join(); }, SIGABRT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeEverything();
        const int status = inChild([&] { launchAndCrash(3.0, c.crash, true); });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), c.signal);
        expectStoredAfterTheNextStart(true);
        endProcess();
        startProcess(kFirstWallTime);
    }
}

TEST_F(CrashCatch, ACrashDuringTheLaunchAdWipesNothing)
{
    storeEverything();
    const int status = inChild([&] { launchAndCrash(1.0, [] { std::raise(SIGPIPE); }, false); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    expectStoredAfterTheNextStart(false);
}

TEST_F(CrashCatch, ElevenEventsWipeAtMostTenTimes)
{
    const int status = inChild([&] {
        int wipes = 0;
        for (int event = 0; event < 11; ++event) {
            defaults().set(HttpNewsList::kCacheKey, "stored");
            try {
                VeyCrashCatch::handleUncaughtException(std::make_exception_ptr(std::runtime_error("bad page")));
            } catch (const VeyCrashCatch::RaisedException&) {
            }
            if (defaults().string(HttpNewsList::kCacheKey).empty())
                ++wipes;
        }
        ::_exit(wipes);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), VeyCrashCatch::kMaxHandledEvents);
}

TEST(CrashCatchBacktrace, KeepsFramesFourToEightOfThoseThatExist)
{
    auto frames = [](int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(std::to_string(i));
        return lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(VeyCrashCatch::reportedFrames(frames(4)), Lines {});
    EXPECT_EQ(VeyCrashCatch::reportedFrames(frames(5)), Lines { "4" });
    EXPECT_EQ(VeyCrashCatch::reportedFrames(frames(7)), (Lines { "4", "5", "6" }));
    EXPECT_EQ(VeyCrashCatch::reportedFrames(frames(30)), (Lines { "4", "5", "6", "7", "8" }));
}

}
