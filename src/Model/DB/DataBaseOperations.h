#pragma once

#include "Model/DB/DatabaseQueue.h"
#include "Model/DB/DatabaseUpkeep.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlValue.h"

#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {
class DataBaseOperationsTestApi;
}

class AreaInfoEntity;
class AskCatsEntity;
class ImageEntity;
class NewsCatogoryEntity;
class NewsListEntity;
class PaperAreaEntity;
class PaperlistEntity;
class PostbarDraftEntity;

// The one facade of the local database "RANTO.sqlite" in the documents folder. Every table is
// read and written only through its operations, each of which hands one unit of work to the
// serial database queue and returns when it has run. A failing statement changes nothing and is
// logged (SqlDatabase::log). A write answers true when it landed and false when it did not;
// callers that go on regardless may ignore the answer. A failing read gives its empty result.
// When the file cannot be opened every operation does nothing (a write answers false).
//
// Table operations are written as units on the queue:
//
//     bool DataBaseOperations::clearUnsubcribeInfoAction()
//     {
//         bool done = false;
//         (void)inDatabase([&](SqlDatabase& db) { done = executeUpdate_db("delete from UnSubcribInfo", db); });
//         return done;
//     }
//
// (runUpdate is that unit for one statement.) Values are always bound
// (`executeUpdateWithdb_WithFormat(db, "... where nid = ?", nid)`).
// Reads step through `db.executeQuery(sql, values, eachRow)` and read each row's columns by name
// (SqlRow); those that must give rows in the order written say "order by rowid".
//
// A unit may call other operations of the facade: on the unit's own thread they run at once,
// inside it. A caller that stores many rows in one go makes the store atomic that way:
//
//     auto& database = DataBaseOperations::shareInst();
//     bool stored = database.inTransaction([&](SqlDatabase&) {
//         bool written = database.clearNewsCatogoryAction();
//         for (const auto& channel : channels)
//             written = database.addNewNewsCatogoryAction(*channel) && written;
//         return written; // all or nothing
//     });
//
// The file is kept in write-ahead-log mode, with a second connection for reads (DatabaseQueue::
// inReader): a read, from the main thread or any other, sees the last committed state and never
// waits for a unit that writes. The file's upkeep (dropping old paper days, deleting cleared
// rows, giving free pages back, writing the log back into the file, rewriting a file of an
// earlier build, mending a damaged one) is DatabaseUpkeep's, which opens the file and runs the upkeep
// on a worker of its own, in steps that each hold the writer for about a third of a frame, so that a
// write from any other thread waits for one step at most.
//
// Rows of VoteHistoryInfo, PostBarSaveInfo and AttachInfo belong to the user logged in when the
// operation runs (the decimal uid of ActiveUser::get, "0" when nobody is logged in);
// the operations on those tables see and change only that user's rows.
class DataBaseOperations {
public:
    // The shared facade, opened (init) on the first call; safe when first called from two
    // threads at once.
    static DataBaseOperations& shareInst();

    // Opens the queue on databasePath() when there is none yet, creating an empty database
    // file when none exists (set to give free pages back incrementally), switches the file to
    // write-ahead logging with a reader connection beside the queue's, and then creates the
    // tables the file lacks (createMissingTables).
    // A file that is not a database (damaged or cut short) is moved aside and the template
    // installed in its place (openDatabaseFile). Upkeep the last process did not finish is taken
    // up on the worker: the rewrite of an earlier build's file (compact), many free pages.
    DataBaseOperations& init();
    // Closes the queue and drops it, once the facade's background job under way has stopped at
    // its next step, a rewrite's copy interrupted (what is left, and work not yet begun, is
    // dropped and done later). Must not race other operations of the facade.
    void closeDB();
    ~DataBaseOperations();

    // The database queue; nothing when the file could not be opened or after closeDB.
    std::unique_ptr<DatabaseQueue> queue;

    // Runs unit on the queue with the open database (at once when called from a unit running on
    // this thread); false, without running it, when there is no queue (and false when the unit
    // ended by an exception, which goes no further).
    [[nodiscard]] bool inDatabase(const std::function<void(SqlDatabase&)>& unit);
    // Runs unit on the queue inside one transaction (begin, then commit when unit returns true,
    // roll back when it returns false); false when nothing was committed. For operations whose
    // statements must land together or not at all, and for batches of many writes.
    [[nodiscard]] bool inTransaction(const std::function<bool(SqlDatabase&)>& unit);

    // One statement without values, inside a unit; the result may be ignored.
    bool executeUpdate_db(std::string_view sql, SqlDatabase& db);
    // One statement with "?" placeholders and their values in order (texts, integers,
    // nullptr, optional texts), inside a unit; the result may be ignored.
    bool executeUpdateWithdb_WithFormat(SqlDatabase& db, std::string_view sql, const std::vector<SqlValue>& values);
    template<typename... Values>
        requires(std::constructible_from<SqlValue, Values &&> && ...)
    bool executeUpdateWithdb_WithFormat(SqlDatabase& db, std::string_view sql, Values&&... values)
    {
        return executeUpdateWithdb_WithFormat(db, sql, std::vector<SqlValue> { SqlValue(std::forward<Values>(values))... });
    }

    // The VersionValue of the row of Version read last; "" when there is none.
    std::string selectVersionValue();
    // Sets VersionValue of every row of Version; inserts nothing (and answers true without rows).
    bool updateVersionAction(const std::string& version);

    // Create-if-missing steps: each creates its table when the schema has none of that name
    // (letter case ignored) and otherwise does nothing; true when the table is there afterwards.
    // The first six are start-up's upgrade set.
    bool addPostBarAttachInfoDraftTableAction();
    bool addNewsCatogoryTableAction();
    bool addNewsUnSubcribInfoAction();
    bool addDetailInfoTableAction();
    bool addNewsLastCategoryInfoAction();
    bool addAreaInfoTableAction();
    bool addSearchHistoryTableAction();

    // Clear-all operations: each deletes every row of one cache table and keeps the table. A
    // table of more rows than one step deletes is set aside whole under another name, and an
    // empty one made in its place, in one transaction; its rows are then deleted in steps on the
    // upkeep's worker (and at the next opening, when the process ended first).
    bool clearAllNewsListAction();
    bool clearAllPaperListInfoAction();
    bool clearAllPaperAreaInfoAction();
    bool clearAllAskCatsInfoAction();
    bool clearDetailAction();

    // Channels and left-menu entries (NewsCatogoryTable), in the server's order.
    bool clearNewsCatogoryAction();
    bool addNewNewsCatogoryAction(const NewsCatogoryEntity& category);
    // The rows with that position (1 channels, 0 left-menu entries). The records keep position
    // 0 and subscribed false, whatever was stored.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> getNewsCatogoryAction(int position);
    // The channels (position 1) subscribed by default (ismenu 1), unsorted.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> getDefaultSubscribeAction();

    // Channel ids known at the last channel synchronisation (NewsLastCategoryInfo). An id that
    // is already there stays once.
    bool clearNewsLastCategoryAction();
    bool addNewsLastCategoryAction(const std::string& cid);
    bool isExistsLastCategoryAction(const std::string& cid);

    // Ids of channels the user took out of the subscription (UnSubcribInfo); no duplicate check.
    bool addNewUnSubcribeInfo(const std::string& cid);
    // Deletes every row with that id.
    bool deleteUnSubcribeInfo(const std::string& cid);
    std::vector<std::string> getUnsubcribeInfoAction();
    bool clearUnsubcribeInfoAction();

    // Cities and counties by parent area (AreaTable). An aid that is already there is rejected
    // and the old row stays.
    bool addNewAreaInfoAction(const AreaInfoEntity& area);
    bool clearAreaInfoAction(const std::string& upid);
    // Replaces the areas of each parent given (first) with the areas listed for it (second), all
    // in one transaction: when a statement fails nothing changes and the old areas stay. An aid
    // listed twice, or held by a parent not replaced, is kept once (its first row stays).
    bool replaceAreaInfoAction(const std::vector<std::pair<std::string, std::vector<std::shared_ptr<AreaInfoEntity>>>>& parents);
    std::vector<std::shared_ptr<AreaInfoEntity>> getAreaInfoAction(const std::string& upid);

    // Search words by place ("news", "activity", "goods", "postbar"). Adding a word that is
    // there already moves it to the end, so each word stands once per place.
    bool addNewSearchHistoryAction_place(const std::string& query, const std::string& place);
    // Oldest first.
    std::vector<std::string> getSearchHistoryAction(const std::string& place);
    bool clearSearchHistoryAction(const std::string& place);

    // Offline copies of article and first-comment-page replies (DetailInfo), keyed by kind of
    // item and item id (indexed). Several rows may share a key; the read merges them.
    // Stored texts are bounded: an article reply of at most 2 MB, a comment page of at most
    // 1 MB (articles are tens of kilobytes). A longer one is not stored, the operation answers
    // false, and the copy stored before stays.
    static constexpr size_t kMaxStoredArticleBytes = 2 * 1024 * 1024;
    static constexpr size_t kMaxStoredCommentPageBytes = 1024 * 1024;
    bool addnewDetailInfoAction_aid_content_comment(const std::string& funcstring, const std::string& nid,
        const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson);
    // Sets the column in every row of the key; nothing when the key has no row.
    bool updateDetailContentAction_aid_content(const std::string& funcstring, const std::string& nid, const std::string& contentjson);
    bool updateDetailCommentAction_aid_comment(const std::string& funcstring, const std::string& nid, const std::string& commentjson);
    // Keeps one row per key: sets the given columns of the key's rows, or inserts the row with
    // them when the key has none. A column not given is left as it was (absent in a new row).
    bool storeDetailInfoAction_aid(const std::string& funcstring, const std::string& nid,
        const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson);
    // "contentjson" and "commentjson", each the last non-empty value among the key's rows and
    // absent when there is none.
    std::map<std::string, std::string> getDetailAction_aid(const std::string& funcstring, const std::string& nid);

    // News-list rows by list id (NewsListInfo).
    bool addNewNewsListAction_category(const NewsListEntity& item, const std::string& category);
    std::vector<std::shared_ptr<NewsListEntity>> getNewNewsListAction(const std::string& category);
    bool clearNewsListAction(const std::string& category);

    // Read marks by id and kind (ReadHistoryInfo); adding a mark that is there changes nothing.
    bool isInfoHasBeenRead_type(const std::string& readid, const std::string& readtype);
    bool addNewReadHistoryInfo_type(const std::string& readid, const std::string& readtype);
    bool clearReadHistoryInfoAction();

    // Pages of the printed edition by the day they were asked for (PaperListInfo, showtime).
    bool clearPaperListInfoAction(const std::string& showTime);
    // The page alone: its areas are stored with addNewPaperAreaInfoAction.
    bool addNewPaperListInfoAction(const PaperlistEntity& page);
    // The first PaperlistEntity::kMaxPagesPerDay pages of that day, each with showTime set to it
    // and no areas.
    std::vector<std::shared_ptr<PaperlistEntity>> getPaperListInfoAction(const std::string& showTime);
    // The latest day with stored pages, "yyyy-MM-dd"; empty when none is stored.
    std::string latestPaperDay();
    // Keeps the pages and areas of at most `days` days and deletes those of the others, oldest
    // first (days "yyyy-MM-dd" sort as the calendar does). The days in `kept` (the day just
    // stored, the day on screen) stay whatever their age and count among the `days`; an empty
    // one is ignored. Each step finds its days through the tables' showtime indexes. The rows go
    // in many small transactions (UpkeepPace), a day's areas before its pages, so that no write
    // holds the file for long; the space they took is then given back (releaseFreePages). For a
    // background thread: it runs until all of it is done, or the facade closes, or the disk is
    // full. True when nothing had to go or all of it went. Days stored while it runs stay too.
    bool dropPaperDaysBeyond(size_t days, const std::vector<std::string>& kept);
    // dropPaperDaysBeyond on the upkeep's worker; returns at once. Days stored after it is asked
    // for and before it has run stay too: it does not know them.
    void dropPaperDaysBeyondLater(size_t days, std::vector<std::string> kept);

    // Tappable areas of the pages (PaperAreaInfo).
    bool clearPaperAreaInfoAction(const std::string& showTime);
    bool addNewPaperAreaInfoAction(const PaperAreaEntity& area);
    // The areas of a page found by its date and number, whatever day they were stored under.
    std::vector<std::shared_ptr<PaperAreaEntity>> getPaperAreaInfoAction_banci(const std::string& date, const std::string& banci);
    // The areas of all the pages of a day in the order stored, at most a full day's worth
    // (kMaxPagesPerDay × kMaxAreasPerPage), in one query: the screen groups them by page.
    std::vector<std::shared_ptr<PaperAreaEntity>> getPaperAreaInfoAction_showTime(const std::string& showTime);

    // Question categories by question channel (AskCatsInfo).
    bool clearAskCatsInfoAction(const std::string& cid);
    bool addNewAskCatsInfoAction_cid(const AskCatsEntity& category, const std::string& cid);
    std::vector<std::shared_ptr<AskCatsEntity>> getAskCatsInfoAction(const std::string& cid);

    // Votes the active user cast (VoteHistoryInfo); casting one twice leaves two rows.
    bool addNewVoteHistoryInfo(const std::string& voteid);
    bool isInfoHasBeenVote(const std::string& voteid);
    // The ids of all the votes the active user cast, read in one query: a page of many votes
    // looks each one up here.
    std::set<std::string> getVoteHistoryInfoIds();
    // Deletes the votes of every user.
    bool clearVoteHistoryInfoAction();

    // The active user's unsent question (PostBarSaveInfo). Saving replaces the user's draft in
    // one transaction: the old draft stays when the new one cannot be stored.
    bool addNewPostBarSaveInfo(const PostbarDraftEntity& draft);
    bool deletePostBarSaveInfo();
    // The user's draft (of the last row); nothing when there is none.
    std::shared_ptr<PostbarDraftEntity> getPostBarSaveInfo();

    // Pictures of the active user's unsent question (AttachInfo): the picture's idName and its
    // date to the second ("yyyy-MM-dd HH:mm:ss", local time).
    bool addNewPostBarAttachSaveInfo(const ImageEntity& image);
    bool clearPostBarAttachSaveInfo();
    // idName and dateTime only; a stored date that cannot be read gives no date.
    std::vector<std::shared_ptr<ImageEntity>> getPostBarAttachSaveInfo();
    bool deletePostBarAttachSaveInfo(const std::string& imageid);

    // Creates, in one transaction, every table of the fifteen that the open file lacks, as
    // the template has it (a Version table made here gets the template's one row). Nothing to
    // do when the file came from the template. init() runs it after opening, so a file that
    // began empty (or from an older release) still gets every table. It also gives the file the
    // template's indexes it lacks: DetailInfo's on (funcstring, nid), PaperListInfo's and
    // PaperAreaInfo's on showtime; a table made here gets its index at once, a table that was
    // there (and may be large) when the file is rewritten aside (compact) on the upkeep's worker.
    // True when every table is there afterwards, and every index made at once.
    bool createMissingTables();

    // The file's upkeep, asked of its keeper (DatabaseUpkeep): free pages given back in steps,
    // the one rewrite of a file not in this build's form (compact), on the calling thread or
    // later on the upkeep's worker.
    bool releaseFreePages();
    bool compact();
    void compactLater();

    // "RANTO.sqlite" in the documents folder.
    static std::filesystem::path databasePath();
    // The template database: the resource "RANTO.sqlite" when the resources folder has one,
    // else the one made when the project was configured.
    static std::filesystem::path templatePath();
    // Copies the template to databasePath() when no file is there yet; true when it copied.
    // Start-up calls it before anything opens the facade. The copy is made under a temporary
    // name and renamed, so an interrupted copy never leaves a partial database behind.
    [[nodiscard]] static bool installTemplateIfMissing();
    [[nodiscard]] static bool installTemplateIfMissing(const std::filesystem::path& templateFile);

    // The VersionValue stored in the template: the version of the program that carries it
    // (configuring binds it into resources/db/RANTO.sql).
    static constexpr std::string_view templateVersion = FERROVAL_VERSION;


private:
    friend class testsupport::DataBaseOperationsTestApi;

    DataBaseOperations();

    // A printed-paper day was stored (on the queue's thread, inside the storing unit): the drops
    // asked for before, which do not know it, keep it; the day's own drop and later ones decide.
    void notePaperDayStored(const std::string& day);
    // A drop asked for (dropPaperDaysBeyondLater, or begun at once): its number, in the order asked.
    uint64_t askDrop();
    bool dropPaperDaysBeyond(size_t days, const std::vector<std::string>& kept, uint64_t drop);
    // The days drop number `drop` keeps beside its own: those stored since it was asked. Forgets
    // the days only earlier drops kept.
    std::set<std::string> daysStoredSince(uint64_t drop);
    // One query on the reader connection (DatabaseQueue::inReader).
    [[nodiscard]] bool inReader(const std::function<void(SqlDatabase&)>& unit);

    bool createTableIfMissing(std::string_view table);

    // One write with bound values as a unit of its own (or inside the running unit); true when
    // it ran.
    bool runUpdate(std::string_view sql, const std::vector<SqlValue>& values = {});
    // One query as a unit of its own; false when it failed (or there is no database), and the
    // caller then returns its empty result.
    [[nodiscard]] bool runQuery(std::string_view sql, const std::vector<SqlValue>& values, const std::function<void(const SqlRow&)>& eachRow);
    // The paper areas of the table's rows that `where` (a where clause, its order and limit) picks.
    std::vector<std::shared_ptr<PaperAreaEntity>> paperAreas(std::string_view where, const std::vector<SqlValue>& values);
    // "%d" of the logged-in user's uid, "0" when nobody is logged in.
    static std::string activeUserId();

    // The printed-paper days stored, each with the number of drops asked for before its last
    // store (notePaperDayStored).
    std::mutex m_paperDaysMutex;
    uint64_t m_dropsAsked { 0 };
    std::map<std::string, uint64_t> m_paperDaysStored;
    // Runs after each step of a drop (tests).
    std::function<void()> m_afterDropStep;

    // Opens the file and keeps it in form; declared after `queue`, so that it ends first: its
    // work uses the queue.
    DatabaseUpkeep m_upkeep;
};
