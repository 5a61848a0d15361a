#pragma once

#include "Model/DB/SqlDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The second, simpler store of offline article and comment replies: the table `detail` (type,
// nid, contentjson, commentjson; no key) in "detail.sqlite" in the documents folder, seeded from
// the resource "detail.sqlite". The article screens keep their copies in the main database; only
// the crash hook empties this one.
//
// Every operation is class-level, opens the store, runs its statements with bound values and
// closes it again, so the file is open only during an operation. An operation answers false (or
// nothing) without running its statement when the store cannot be opened, and false when its
// statement fails; the failure is logged (SqlDatabase::log). No lock: callers are on the main
// thread.
class DBManager {
public:
    // The process-wide handle of the store: its file, and its connection while an operation runs.
    class DataBase {
    public:
        explicit DataBase(std::filesystem::path path)
            : m_path(std::move(path))
        {
        }
        const std::filesystem::path& path() const { return m_path; }
        // Opens the file (creating an empty database when there is none); true when it is open.
        // A file that is not a database is moved aside and the seed copied in its place.
        [[nodiscard]] bool open();
        void close() { m_connection.reset(); }
        bool isOpen() const { return m_connection != nullptr; }
        // The open connection; null while closed.
        SqlDatabase* connection() const { return m_connection.get(); }

    private:
        std::filesystem::path m_path;
        std::unique_ptr<SqlDatabase> m_connection;
    };

    static constexpr std::string_view kFileName = "detail.sqlite";

    // The process-wide handle, made for `path` on the first call; later calls answer it
    // unchanged, whatever path they give.
    static DataBase& createDataBase(const std::filesystem::path& path);

    // When "detail.sqlite" is missing from the documents folder, copies the seed there. True when
    // the file was there (it is left untouched) or the copy was made.
    static bool sqliteExistedInDocuments();
    // Opens the store and, when it opened, creates the table `detail` if it is missing; then
    // closes. Always true.
    [[nodiscard]] static bool createTable();
    // Whether the schema holds a table of exactly that name (letter case counts). The store must
    // be open; false when it is not.
    static bool isTableExist(std::string_view name);

    static bool saveDetail_nid_content_comment(int type, const std::string& nid,
        const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson);
    // Sets the column of every row with that nid and type.
    static bool updateContents_nid_type(const std::string& contentjson, const std::string& nid, int type);
    static bool updateComments_nid_type(const std::string& commentjson, const std::string& nid, int type);
    // The first row written with that type and nid: "contentjson" and "commentjson", each only
    // when not empty. Nothing when there is no such row.
    static std::optional<std::map<std::string, std::string>> getDetailData_nid(int type, const std::string& nid);
    // Deletes every row.
    [[nodiscard]] static bool deleteDataBase();
    static void closeDataBase();

    // "detail.sqlite" in the documents folder.
    static std::filesystem::path databasePath();
    // The seed: the resource "detail.sqlite" when the resources folder has one, else the one the
    // build made.
    static std::filesystem::path templatePath();


private:
    // The handle for databasePath(), opened; null when it cannot be opened.
    static SqlDatabase* openStore();
};
