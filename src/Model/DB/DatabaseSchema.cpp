/*
 * Holds the create statements of the database's tables and indexes as constant lists, and compares
 * an open database with them to make what it lacks. The list functions hand out views of these
 * lists, while the creating functions walk them and ask the database by name what is already
 * there. Tables come before indexes, since an index can only be made on a table that exists.
 * Nothing here begins a transaction or keeps state between calls, so the caller supplies the
 * connection and decides what is committed together.
 */
#include "Model/DB/DatabaseSchema.h"

#include "Model/DB/SqlDatabase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Because of "if not exists", a changed column list here reaches only tables made afterwards; a
// file that already has the table keeps its old columns. clearTable also runs this text to put an
// empty table in place of one it renamed.
constexpr DatabaseSchema::Table schemaTables[] = {
    { "Version", "create table if not exists Version (VersionValue text)" },
    { "NewsCatogoryTable",
        "create table if not exists NewsCatogoryTable (NewsCatogoryInfoid integer primary key autoincrement, "
        "cid text, upid text, typename text, area text, up text, hidden text, icon text, icon_selected text, "
        "ismenu integer, style integer, position integer, disporder integer)" },
    { "NewsLastCategoryInfo", "create table if not exists NewsLastCategoryInfo (categoryInfoid text primary key)" },
    { "UnSubcribInfo",
        "create table if not exists UnSubcribInfo (UnSubcribInfoid integer primary key autoincrement, infoid text)" },
    { "AreaTable", "create table if not exists AreaTable (aid text primary key, upid text, aname text, isopen integer)" },
    { "DetailInfo",
        "create table if not exists DetailInfo (DetailInfoid integer primary key autoincrement, funcstring text, "
        "nid text, contentjson text, commentjson text)" },
    { "AttachInfo",
        "create table if not exists AttachInfo (AttachInfoid integer primary key autoincrement, imageid text, "
        "datetime text, userid text)" },
    { "SearchHistoryInfo",
        "create table if not exists SearchHistoryInfo (SearchHistoryInfoid integer primary key autoincrement, "
        "query text, place text)" },
    { "NewsListInfo",
        "create table if not exists NewsListInfo (newsid text, catid text, title text, abstract text, ntime text, "
        "thumb text, islink text, vurl text, picsArray text, icon text, cmtnum text, src text, func text, "
        "funcstr text, category text, showtype integer)" },
    { "ReadHistoryInfo", "create table if not exists ReadHistoryInfo (readid text, readtype text)" },
    { "PaperListInfo",
        "create table if not exists PaperListInfo (pdate text, banci text, bname text, cover text, thumb text, "
        "showtime text)" },
    { "PaperAreaInfo",
        "create table if not exists PaperAreaInfo (points text, funcstr text, title text, thumb text, date text, "
        "banci text, showtime text)" },
    { "AskCatsInfo", "create table if not exists AskCatsInfo (catid text, catname text, cid text)" },
    { "VoteHistoryInfo", "create table if not exists VoteHistoryInfo (voteid text, userid text)" },
    { "PostBarSaveInfo",
        "create table if not exists PostBarSaveInfo (postbarid text, title text, content text, threadId text, "
        "threadname text, lati text, long text, place text, userid text, canmodifythread integer)" },
};

// The first field must match a name in schemaTables exactly, as createMissing pairs the two by it.
// An entry added here makes needsRewrite true for each file that has the table without the index.
constexpr DatabaseSchema::Index schemaIndexes[] = {
    // A stored article is looked up by kind and id among all stored.
    { "DetailInfo", "DetailInfoKey", "create index if not exists DetailInfoKey on DetailInfo (funcstring, nid)" },
    // A printed-paper day is read, replaced and dropped by its day among all stored days.
    { "PaperListInfo", "PaperListInfoDay", "create index if not exists PaperListInfoDay on PaperListInfo (showtime)" },
    { "PaperAreaInfo", "PaperAreaInfoDay", "create index if not exists PaperAreaInfoDay on PaperAreaInfo (showtime)" },
};

}

std::span<const DatabaseSchema::Table> DatabaseSchema::tables()
{
    return schemaTables;
}

std::span<const DatabaseSchema::Index> DatabaseSchema::indexes()
{
    return schemaIndexes;
}

// The reference points into the constant list, so it stays valid for the whole run.
const DatabaseSchema::Table& DatabaseSchema::table(std::string_view name)
{
    for (const Table& table : schemaTables) {
        if (table.name == name)
            return table;
    }
    return schemaTables[0]; // unreachable: callers name tables of the list
}

// Goes by the index name alone, whichever table carries it. After clearTable renames DetailInfo,
// DetailInfoKey still counts as present until the renamed table is dropped.
bool DatabaseSchema::indexExists(SqlDatabase& db, std::string_view name)
{
    // Stays false when the query itself fails, so a failure reads as a missing index.
    bool found = false;
    (void)db.executeQuery("select 1 from sqlite_master where type = 'index' and name = ?", { name },
        [&](const SqlRow&) { found = true; });
    return found;
}

bool DatabaseSchema::createMissingIndexes(SqlDatabase& db)
{
    bool made = true;
    for (const Index& index : schemaIndexes) {
        // An index on an absent table would fail, so it is skipped and does not count against the
        // result. The update stands left of && so that one failure does not keep the later indexes
        // from being tried.
        if (db.tableExists(index.table))
            made = db.executeUpdate(index.create) && made;
    }
    return made;
}

DatabaseSchema::Made DatabaseSchema::createMissing(SqlDatabase& db, std::string_view version)
{
    Made result;
    std::vector<std::string_view> made;
    for (const Table& table : schemaTables) {
        if (db.tableExists(table.name))
            continue;
        // A table that fails here is neither in made nor in the file, so the index loop below
        // passes over it.
        if (!db.executeUpdate(table.create)) {
            result.complete = false;
            continue;
        }
        made.push_back(table.name);
        if (table.name == "Version")
            result.complete = db.executeUpdate("insert into Version (VersionValue) values (?)", { version }) && result.complete;
    }
    // Without its index each look-up reads the whole table: an empty table made here gets it at once.
    for (const Index& index : schemaIndexes) {
        // For example, a file with an unindexed DetailInfo and no PaperListInfo gets PaperListInfo
        // with its index now, while DetailInfo only sets indexesLater.
        if (std::ranges::find(made, index.table) != made.end())
            result.complete = db.executeUpdate(index.create) && result.complete;
        else if (db.tableExists(index.table) && !indexExists(db, index.name))
            result.indexesLater = true;
    }
    return result;
}
