#pragma once

#include "Model/DB/DatabaseQueue.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlValue.h"

#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// Values are always bound (`executeUpdateWithdb_WithFormat(db, "... where nid = ?", nid)`), and
// reads that must give rows in the order written say "order by rowid". A unit never calls
// another operation of the facade: it would wait for itself.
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

    // Runs unit on the queue with the open database; false, without running it, when there
    // is no queue.
    bool inDatabase(const std::function<void(SqlDatabase&)>& unit);
    // Runs unit on the queue inside one transaction, committed when unit returns true and
    // rolled back otherwise; false when nothing was committed.
    bool inTransaction(const std::function<bool(SqlDatabase&)>& unit);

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

    // Creates, in one transaction, every table of the fifteen that the open file lacks, as
    // the template has it (a Version table made here gets the template's one row). Nothing to
    // do when the file came from the template. init() runs it after opening, so a file that
    // began empty (or from an older release) still gets every table.
    void createMissingTables();

    // "RANTO.sqlite" in the documents folder.
    static std::filesystem::path databasePath();
    // The template database: the resource "RANTO.sqlite" when the resources folder has one,
    // else the one the build made.
    static std::filesystem::path templatePath();
    // Copies the template to databasePath() when no file is there yet; true when it copied.
    // Start-up calls it before anything opens the facade. The copy is made under a temporary
    // name and renamed, so an interrupted copy never leaves a partial database behind.
    static bool installTemplateIfMissing();
    static bool installTemplateIfMissing(const std::filesystem::path& templateFile);

    // The VersionValue stored in the template.
    static constexpr std::string_view templateVersion = "0";

    // Closes and drops the shared facade, so the next shareInst() opens the database of the
    // current home afresh.
    static void resetForTesting();

private:
    DataBaseOperations() = default;

    void createTableIfMissing(std::string_view table);
};
