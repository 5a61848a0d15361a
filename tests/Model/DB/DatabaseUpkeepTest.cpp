#include "Model/DB/DatabaseTablesTest.h"
#include "support/DataBaseOperationsTestApi.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A disk with little room, as SQLite sees it: the connections opened while it is there write
// through it. A write that grows a file takes from `room` and fails as on a full disk
// (SQLITE_FULL) beyond it; a file cut shorter or deleted gives its room back.
class ScarceDisk {
public:
    // More than any test writes, and far from overflowing when room is given back.
    static constexpr long long kUnlimited = 1ll << 50;
    static inline std::atomic<long long> room { kUnlimited };

    ScarceDisk()
    {
        room = kUnlimited;
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.pNext = nullptr;
        s_vfs.zName = "scarce-disk";
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = open;
        s_vfs.xDelete = remove;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~ScarceDisk()
    {
        room = kUnlimited;
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    ScarceDisk(const ScarceDisk&) = delete;
    ScarceDisk& operator=(const ScarceDisk&) = delete;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static long long sizeOf(sqlite3_file* file)
    {
        sqlite3_int64 size = 0;
        return real(file)->pMethods->xFileSize(real(file), &size) == SQLITE_OK ? size : 0;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int rc = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        own->base.pMethods = own->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir)
    {
        std::error_code error;
        const auto size = fs::file_size(name, error);
        const int rc = s_real->xDelete(s_real, name, syncDir);
        if (rc == SQLITE_OK && !error)
            room += (long long)size;
        return rc;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        const long long grows = offset + amount - sizeOf(file);
        if (grows > 0) {
            long long left = room.load();
            do {
                if (grows > left)
                    return SQLITE_FULL;
            } while (!room.compare_exchange_weak(left, left - grows));
        }
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        const long long before = sizeOf(file);
        const int rc = real(file)->pMethods->xTruncate(real(file), size);
        if (rc == SQLITE_OK && before > size)
            room += before - size;
        return rc;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs {};
    static inline const sqlite3_io_methods s_methods {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) { return real(f)->pMethods->xRead(real(f), data, amount, offset); },
        write,
        truncate,
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) { return real(f)->pMethods->xFetch(real(f), offset, amount, out); },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); },
    };
};

class UpkeepTest : public DatabaseTablesTest {
protected:
    static constexpr int kDays = 50;
    static constexpr int kAreasPerDay = 2400;

    // kDays printed-paper days from 2016-01-01 on, each of a page and kAreasPerDay areas of
    // about 450 bytes (some 55 MB in all), stored in one go.
    static void storeManyDays()
    {
        ASSERT_TRUE(exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                         "insert into PaperAreaInfo (points, funcstr, title, thumb, date, banci, showtime) "
                         "select '0,0;100,0;100,50', 'f' || i, hex(zeroblob(200)), 't', 'd', '01', "
                         "date('2016-01-01', '+' || (i / ?) || ' days') from n",
            { kDays * kAreasPerDay - 1, kAreasPerDay }));
        ASSERT_TRUE(exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                         "insert into PaperListInfo (pdate, banci, bname, cover, thumb, showtime) "
                         "select 'd', '01', 'b', 'c', 't', date('2016-01-01', '+' || i || ' days') from n",
            { kDays - 1 }));
    }
    // The areas of the days before the two newest.
    static constexpr const char* kOldAreas = "select count(*) as n from PaperAreaInfo where showtime < '2016-02-18'";

    // The integer a query answers in its column "n" (-1 when none), on a connection of its own.
    static long long countOnOwnConnection(const std::string& sql)
    {
        long long n = -1;
        if (auto own = SqlDatabase::open(DataBaseOperations::databasePath()))
            (void)own->executeQuery(sql, {}, [&](const SqlRow& row) { n = row.intForColumn("n"); });
        return n;
    }

    static long long countOf(const std::string& sql)
    {
        long long n = -1;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery(sql, {}, [&](const SqlRow& row) { n = row.intForColumn("n"); });
        });
        return n;
    }

    // Waits, with a generous bound, until done answers true; false when it never did.
    static bool waitUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

}

// The mended fault: the log was written back only after a whole upkeep job, so a long drop grew
// it by all it deleted (hundreds of megabytes). The worker writes it back between its steps.
TEST_F(UpkeepTest, TheLogStaysShortThroughALongDrop)
{
    storeManyDays();
    restart(); // the log written back and gone
    const fs::path wal = DataBaseOperations::databasePath().string() + "-wal";
    const long long pagesBefore = countOf("select page_count as n from pragma_page_count");

    std::atomic<bool> dropping = true;
    std::uintmax_t longest = 0;
    std::thread watch([&] {
        while (dropping) {
            std::error_code error;
            const auto size = fs::file_size(wal, error);
            if (!error)
                longest = std::max(longest, size);
            std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_TRUE(db().dropPaperDaysBeyond(2, {}));
    dropping = false;
    watch.join();

    const long long pageSize = countOf("select page_size as n from pragma_page_size");
    const long long given = (pagesBefore - countOf("select page_count as n from pragma_page_count")) * pageSize;
    EXPECT_GT(given, 40ll << 20) << "the drop gave back " << given << " bytes";
    EXPECT_LT(longest, 16u << 20) << "the log grew to " << longest << " bytes";
    EXPECT_EQ(countOf("select count(*) as n from PaperAreaInfo"), 2 * kAreasPerDay);
}

// The mended fault: quitting waited for the whole job under way. A job stops between its steps
// once the facade closes, and what it left is done later: a drop at the next drop, a table a
// clear set aside at the next opening.
TEST_F(UpkeepTest, ClosingStopsALongJobBetweenItsStepsAndTheRestIsDoneLater)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        const char* left; // the rows still to delete
        long long leftAtFirst;
        std::function<void()> resume;
        long long leftAtLast; // -1: the table is gone
    };
    const Case cases[] = {
        { "a drop of old paper days", [] { db().dropPaperDaysBeyondLater(2, {}); }, kOldAreas, (kDays - 2) * kAreasPerDay,
            [] { EXPECT_TRUE(db().dropPaperDaysBeyond(2, {})); }, 0 },
        { "a table a clear set aside", [] { EXPECT_TRUE(db().clearAllPaperAreaInfoAction()); },
            "select count(*) as n from ClearedPaperAreaInfo1", kDays * kAreasPerDay,
            [] { testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork(); }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec("delete from PaperAreaInfo"));
        storeManyDays();
        restart();
        c.start();
        ASSERT_TRUE(waitUntil([&] { return countOf(c.left) < c.leftAtFirst; })) << "the job never began";

        const auto closing = std::chrono::steady_clock::now();
        db().closeDB();
        const auto closed = std::chrono::steady_clock::now() - closing;
        EXPECT_GT(countOnOwnConnection(c.left), 0) << "closing waited for the whole job";
        EXPECT_LT(closed, 3s);

        restart();
        c.resume();
        EXPECT_EQ(countOf(c.left), c.leftAtLast);
        EXPECT_EQ(countOf(kOldAreas), 0);
    }
}

// The mended fault: quitting waited for the copy of a rewrite (seconds for a large file). The
// copy is interrupted, the file stays as it was with every row, and no copy is left behind.
TEST_F(UpkeepTest, ClosingInterruptsTheCopyOfARewrite)
{
    ASSERT_TRUE(exec("pragma auto_vacuum = none")); // a file of an earlier build
    storeManyDays();
    ASSERT_TRUE(exec("vacuum"));
    restart();
    const fs::path copy = DataBaseOperations::databasePath().string() + ".rewrite";

    db().compactLater();
    ASSERT_TRUE(waitUntil([&] {
        std::error_code error;
        return fs::file_size(copy, error) > 0 && !error;
    })) << "the copy never began";
    const auto closing = std::chrono::steady_clock::now();
    db().closeDB();
    const auto closed = std::chrono::steady_clock::now() - closing;

    EXPECT_EQ(countOnOwnConnection("select auto_vacuum as n from pragma_auto_vacuum"), 0) << "the copy went on to its end";
    EXPECT_LT(closed, 3s);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(countOnOwnConnection("select count(*) as n from PaperAreaInfo"), kDays * kAreasPerDay);
}

// The mended fault: on a full disk the upkeep went on failing (the page return forever) and the
// log it had written kept its room, so the reader's own writes failed too. It stops, says so,
// and writes the log back: a write of the reader's lands in the room the log had.
TEST_F(UpkeepTest, OnAFullDiskTheUpkeepStopsSaysSoAndTheReadersWritesStillLand)
{
    ScarceDisk disk;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> job;
        // The opening's page return may also end as a rewrite that the disk cannot hold, which
        // says so in its own words.
        bool saysUpkeepStops;
    };
    const Case cases[] = {
        { "a drop of old paper days", [] {}, [] { EXPECT_FALSE(db().dropPaperDaysBeyond(2, {})); }, true },
        // The opening takes up the free pages left.
        { "giving free pages back", [] { ASSERT_TRUE(exec("delete from PaperAreaInfo where showtime < '2016-02-18'")); },
            [] { testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScarceDisk::room = ScarceDisk::kUnlimited;
        ASSERT_TRUE(exec("delete from PaperAreaInfo"));
        storeManyDays();
        restart(); // the log written back and gone
        c.setUp();
        ASSERT_TRUE(exec("pragma wal_checkpoint(truncate)"));
        relaunch(); // the old log's room given back before the disk is made scarce
        testing::internal::CaptureStderr();
        ScarceDisk::room = 2 << 20;
        (void)db(); // opened on the scarce disk

        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::thread worker([&] {
            c.job();
            std::lock_guard lock(mutex);
            done = true;
            ended.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(ended.wait_for(lock, 60s, [&] { return done; })) << "the upkeep went on on a full disk";
        }
        if (!done)
            ScarceDisk::room = ScarceDisk::kUnlimited; // lets it end
        worker.join();
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.saysUpkeepStops) {
            EXPECT_NE(log.find("the disk is full: the upkeep of RANTO.sqlite stops"), std::string::npos) << log;
        } else {
            // When the log was written back early enough (a busy machine), the pages all went
            // back within the room there was.
            long long free = -1;
            (void)db().inDatabase([&](SqlDatabase& sql) {
                (void)sql.executeQuery("pragma freelist_count", {}, [&](const SqlRow& row) { free = row.intForColumn("freelist_count"); });
            });
            EXPECT_TRUE(log.find("full") != std::string::npos || free == 0) << free << " free pages left; " << log;
        }

        EXPECT_TRUE(db().addNewVoteHistoryInfo(c.name)) << "the reader's write failed on the full disk";
        ScarceDisk::room = ScarceDisk::kUnlimited;
        restart();
        EXPECT_TRUE(db().isInfoHasBeenVote(c.name));
    }
}

// The mended fault: the rewrite asked for room for the pages in use, but the copy of a file without
// the day indexes is given them too, and grew past that room: the disk filled. An index is at most
// the size of its table, so such a copy asks for the pages in use twice.
TEST_F(UpkeepTest, ARewriteThatAddsIndexesAsksForRoomForThemToo)
{
    ASSERT_TRUE(exec("pragma auto_vacuum = none")); // a file of an earlier build, without the day indexes
    storeManyDays();
    ASSERT_TRUE(exec("drop index PaperAreaInfoDay"));
    ASSERT_TRUE(exec("drop index PaperListInfoDay"));
    ASSERT_TRUE(exec("vacuum"));
    restart();
    testsupport::DataBaseOperationsTestApi api(db());
    api.finishBackgroundWork(); // the opening's own try, with the file system's room
    ASSERT_TRUE(exec("pragma auto_vacuum = none"));
    ASSERT_TRUE(exec("drop index if exists PaperAreaInfoDay"));
    ASSERT_TRUE(exec("drop index if exists PaperListInfoDay"));
    ASSERT_TRUE(exec("vacuum"));
    const long long pages = countOf("select (page_count - freelist_count) * page_size as n from pragma_page_count, pragma_freelist_count, pragma_page_size");
    ASSERT_GT(pages, 40ll << 20);

    struct Case {
        const char* name;
        long long room;
        bool rewritten;
    };
    const Case cases[] = {
        { "room for the rows and the margin only", pages + (12ll << 20), false },
        { "room for the rows twice", 2 * pages + (12ll << 20), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.roomBeside(uintmax_t(c.room));
        testing::internal::CaptureStderr();
        EXPECT_EQ(db().compact(), c.rewritten);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("not enough room to rewrite") == std::string::npos, c.rewritten) << log;
        EXPECT_EQ(countOf("select auto_vacuum as n from pragma_auto_vacuum"), c.rewritten ? 2 : 0);
        EXPECT_EQ(countOf("select count(*) as n from PaperAreaInfo"), kDays * kAreasPerDay);
    }
}

// The mended wait: "vacuum into" writes its copy in the rollback journal's mode, and the swap's
// opening switched it to the log's mode through a journal and four syncs while every read and
// write waited. The copy is in the log's mode before the swap, its own log written into it.
TEST_F(UpkeepTest, ARewritesCopyIsInTheLogsModeBeforeTheSwap)
{
    ASSERT_TRUE(exec("pragma auto_vacuum = none")); // a file of an earlier build
    ASSERT_TRUE(exec("insert into VoteHistoryInfo (voteid, userid) values ('v', '0')"));
    ASSERT_TRUE(exec("vacuum"));
    testsupport::DataBaseOperationsTestApi api(db());
    api.finishBackgroundWork();
    ASSERT_TRUE(exec("pragma auto_vacuum = none"));
    ASSERT_TRUE(exec("vacuum"));
    std::string header;
    bool copyLogLeft = true;
    api.beforeSwap([&](const fs::path& copy) {
        std::ifstream in(copy, std::ios::binary);
        header.resize(20);
        in.read(header.data(), 20);
        copyLogLeft = fs::exists(copy.string() + "-wal");
    });
    EXPECT_TRUE(db().compact());
    ASSERT_EQ(header.size(), 20u) << "no swap";
    // Bytes 18 and 19 of a database file: its write and read versions, 2 in the log's mode.
    EXPECT_EQ(int(header[18]), 2);
    EXPECT_EQ(int(header[19]), 2);
    EXPECT_FALSE(copyLogLeft);
    EXPECT_EQ(countOf("select count(*) as n from VoteHistoryInfo"), 1);
}
