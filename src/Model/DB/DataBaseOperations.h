#pragma once

#include "Model/DB/DatabaseQueue.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlValue.h"

#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// serial database queue and returns when it has run. Errors are dropped: a failing statement
// changes nothing, a failing read gives its empty result, and when the file cannot be opened
// every operation does nothing.
//
// Table operations are written as units on the queue:
//
//     void DataBaseOperations::clearUnsubcribeInfoAction()
//     {
//         inDatabase([&](SqlDatabase& db) { executeUpdate_db("delete from UnSubcribInfo", db); });
//     }
//
// Values are always bound (`executeUpdateWithdb_WithFormat(db, "... where nid = ?", nid)`).
// Reads step through `db.executeQuery(sql, values, eachRow)` and read each row's columns by name
// (SqlRow); those that must give rows in the order written say "order by rowid".
//
// A unit may call other operations of the facade: on the unit's own thread they run at once,
// inside it. A caller that stores many rows in one go makes the store atomic that way:
//
//     auto& database = DataBaseOperations::shareInst();
//     database.inTransaction([&](SqlDatabase&) {
//         database.clearNewsCatogoryAction();
//         for (const auto& channel : channels)
//             database.addNewNewsCatogoryAction(*channel);
//         return true;
//     });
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
    // file when none exists, and then creates the tables the file lacks (createMissingTables).
    DataBaseOperations& init();
    // Closes the queue and drops it. Must not race other operations of the facade.
    void closeDB();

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
    // Sets VersionValue of every row of Version; inserts nothing.
    void updateVersionAction(const std::string& version);

    // Create-if-missing steps: each creates its table when the schema has none of that name
    // (letter case ignored) and otherwise does nothing. The first six are start-up's upgrade set.
    void addPostBarAttachInfoDraftTableAction();
    void addNewsCatogoryTableAction();
    void addNewsUnSubcribInfoAction();
    void addDetailInfoTableAction();
    void addNewsLastCategoryInfoAction();
    void addAreaInfoTableAction();
    void addSearchHistoryTableAction();

    // Clear-all operations: each deletes every row of one cache table and keeps the table.
    void clearAllNewsListAction();
    void clearAllPaperListInfoAction();
    void clearAllPaperAreaInfoAction();
    void clearAllAskCatsInfoAction();
    void clearDetailAction();

    // Channels and left-menu entries (NewsCatogoryTable), in the server's order.
    void clearNewsCatogoryAction();
    void addNewNewsCatogoryAction(const NewsCatogoryEntity& category);
    // The rows with that position (1 channels, 0 left-menu entries). The records keep position
    // 0 and subscribed false, whatever was stored.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> getNewsCatogoryAction(int position);
    // The channels (position 1) subscribed by default (ismenu 1), unsorted.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> getDefaultSubscribeAction();

    // Channel ids known at the last channel synchronisation (NewsLastCategoryInfo). An id that
    // is already there stays once.
    void clearNewsLastCategoryAction();
    void addNewsLastCategoryAction(const std::string& cid);
    bool isExistsLastCategoryAction(const std::string& cid);

    // Ids of channels the user took out of the subscription (UnSubcribInfo); no duplicate check.
    void addNewUnSubcribeInfo(const std::string& cid);
    // Deletes every row with that id.
    void deleteUnSubcribeInfo(const std::string& cid);
    std::vector<std::string> getUnsubcribeInfoAction();
    void clearUnsubcribeInfoAction();

    // Cities and counties by parent area (AreaTable). An aid that is already there is rejected
    // and the old row stays.
    void addNewAreaInfoAction(const AreaInfoEntity& area);
    void clearAreaInfoAction(const std::string& upid);
    std::vector<std::shared_ptr<AreaInfoEntity>> getAreaInfoAction(const std::string& upid);

    // Search words by place ("news", "activity", "goods", "postbar"). Adding a word that is
    // there already moves it to the end, so each word stands once per place.
    void addNewSearchHistoryAction_place(const std::string& query, const std::string& place);
    // Oldest first.
    std::vector<std::string> getSearchHistoryAction(const std::string& place);
    void clearSearchHistoryAction(const std::string& place);

    // Offline copies of article and first-comment-page replies (DetailInfo), keyed by kind of
    // item and item id. Several rows may share a key; the read merges them.
    void addnewDetailInfoAction_aid_content_comment(const std::string& funcstring, const std::string& nid,
        const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson);
    // Sets the column in every row of the key; nothing when the key has no row.
    void updateDetailContentAction_aid_content(const std::string& funcstring, const std::string& nid, const std::string& contentjson);
    void updateDetailCommentAction_aid_comment(const std::string& funcstring, const std::string& nid, const std::string& commentjson);
    // "contentjson" and "commentjson", each the last non-empty value among the key's rows and
    // absent when there is none.
    std::map<std::string, std::string> getDetailAction_aid(const std::string& funcstring, const std::string& nid);

    // News-list rows by list id (NewsListInfo).
    void addNewNewsListAction_category(const NewsListEntity& item, const std::string& category);
    std::vector<std::shared_ptr<NewsListEntity>> getNewNewsListAction(const std::string& category);
    void clearNewsListAction(const std::string& category);

    // Read marks by id and kind (ReadHistoryInfo); adding a mark that is there changes nothing.
    bool isInfoHasBeenRead_type(const std::string& readid, const std::string& readtype);
    void addNewReadHistoryInfo_type(const std::string& readid, const std::string& readtype);
    void clearReadHistoryInfoAction();

    // Pages of the printed edition by the day they were asked for (PaperListInfo, showtime).
    void clearPaperListInfoAction(const std::string& showTime);
    // The page alone: its areas are stored with addNewPaperAreaInfoAction.
    void addNewPaperListInfoAction(const PaperlistEntity& page);
    // The pages of that day, each with showTime set to it and no areas.
    std::vector<std::shared_ptr<PaperlistEntity>> getPaperListInfoAction(const std::string& showTime);

    // Tappable areas of the pages (PaperAreaInfo).
    void clearPaperAreaInfoAction(const std::string& showTime);
    void addNewPaperAreaInfoAction(const PaperAreaEntity& area);
    // The areas of a page found by its date and number, whatever day they were stored under.
    std::vector<std::shared_ptr<PaperAreaEntity>> getPaperAreaInfoAction_banci(const std::string& date, const std::string& banci);

    // Question categories by question channel (AskCatsInfo).
    void clearAskCatsInfoAction(const std::string& cid);
    void addNewAskCatsInfoAction_cid(const AskCatsEntity& category, const std::string& cid);
    std::vector<std::shared_ptr<AskCatsEntity>> getAskCatsInfoAction(const std::string& cid);

    // Votes the active user cast (VoteHistoryInfo); casting one twice leaves two rows.
    void addNewVoteHistoryInfo(const std::string& voteid);
    bool isInfoHasBeenVote(const std::string& voteid);
    // The ids of all the votes the active user cast, read in one query: a page of many votes
    // looks each one up here.
    std::set<std::string> getVoteHistoryInfoIds();
    // Deletes the votes of every user.
    void clearVoteHistoryInfoAction();

    // The active user's unsent question (PostBarSaveInfo). Saving replaces the user's draft in
    // one transaction: the old draft stays when the new one cannot be stored.
    void addNewPostBarSaveInfo(const PostbarDraftEntity& draft);
    void deletePostBarSaveInfo();
    // The user's draft (of the last row); nothing when there is none.
    std::shared_ptr<PostbarDraftEntity> getPostBarSaveInfo();

    // Pictures of the active user's unsent question (AttachInfo): the picture's idName and its
    // date to the second ("yyyy-MM-dd HH:mm:ss", local time).
    void addNewPostBarAttachSaveInfo(const ImageEntity& image);
    void clearPostBarAttachSaveInfo();
    // idName and dateTime only; a stored date that cannot be read gives no date.
    std::vector<std::shared_ptr<ImageEntity>> getPostBarAttachSaveInfo();
    void deletePostBarAttachSaveInfo(const std::string& imageid);

    // Creates, in one transaction, every table of the fifteen that the open file lacks, as
    // the template has it (a Version table made here gets the template's one row). Nothing to
    // do when the file came from the template. init() runs it after opening, so a file that
    // began empty (or from an older release) still gets every table.
    void createMissingTables();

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
    // The same for any database file and its template (the second article store uses it).
    [[nodiscard]] static bool installTemplateIfMissing(const std::filesystem::path& templateFile, const std::filesystem::path& target);

    // The VersionValue stored in the template: the version of the program that carries it
    // (configuring binds it into resources/db/RANTO.sql).
    static constexpr std::string_view templateVersion = FERROVAL_VERSION;


private:
    DataBaseOperations() = default;

    void createTableIfMissing(std::string_view table);

    // One write with bound values as a unit of its own (or inside the running unit).
    void runUpdate(std::string_view sql, const std::vector<SqlValue>& values = {});
    // One query as a unit of its own; false when it failed (or there is no database), and the
    // caller then returns its empty result.
    [[nodiscard]] bool runQuery(std::string_view sql, const std::vector<SqlValue>& values, const std::function<void(const SqlRow&)>& eachRow);
    // "%d" of the logged-in user's uid, "0" when nobody is logged in.
    static std::string activeUserId();
};
