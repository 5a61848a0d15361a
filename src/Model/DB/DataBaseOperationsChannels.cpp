// Channels, the channels seen at the last synchronisation, removed channels, areas and the
// search history.

#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"

namespace {

// Every mapped column but position, which the records never get back.
std::shared_ptr<NewsCatogoryEntity> categoryFromRow(const SqlRow& row)
{
    auto category = std::make_shared<NewsCatogoryEntity>();
    // A null cell becomes an empty text, so readers can't tell the two apart.
    category->cid = row.stringForColumn("cid").value_or("");
    category->upid = row.stringForColumn("upid").value_or("");
    category->typeName = row.stringForColumn("typename").value_or("");
    category->area = row.stringForColumn("area").value_or("");
    category->up = row.stringForColumn("up").value_or("");
    category->hidden = row.stringForColumn("hidden").value_or("");
    category->icon = row.stringForColumn("icon").value_or("");
    category->icon_selected = row.stringForColumn("icon_selected").value_or("");
    category->is_menu = static_cast<int32_t>(row.intForColumn("ismenu"));
    category->style = static_cast<int32_t>(row.intForColumn("style"));
    category->disporder = static_cast<int32_t>(row.intForColumn("disporder"));
    return category;
}

// The texts of one column, skipping cells without a value.
void appendText(std::vector<std::string>& texts, const SqlRow& row, std::string_view column)
{
    // An empty text is still a value and is kept; only null cells are skipped.
    if (std::optional<std::string> text = row.stringForColumn(column))
        texts.push_back(std::move(*text));
}

}

bool DataBaseOperations::clearNewsCatogoryAction()
{
    // This empties the table for all positions at once, not for a single one.
    return runUpdate("delete from NewsCatogoryTable");
}

bool DataBaseOperations::addNewNewsCatogoryAction(const NewsCatogoryEntity& category)
{
    // Values bind by position, so both lists must change together. The position is written
    // although categoryFromRow doesn't return it: the queries below select by it.
    return runUpdate("insert into NewsCatogoryTable (cid, upid, typename, area, up, hidden, icon, icon_selected, ismenu, "
              "style, position, disporder) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { category.cid, category.upid, category.typeName, category.area, category.up, category.hidden, category.icon,
            category.icon_selected, category.is_menu, category.style, category.position, category.disporder });
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> DataBaseOperations::getNewsCatogoryAction(int position)
{
    std::vector<std::shared_ptr<NewsCatogoryEntity>> categories;
    // Channels come back in the order they were added. The disporder column is only copied into
    // the record and doesn't sort anything here, so the caller must insert them in the order
    // wanted. A failed query gives an empty list, like a position without channels.
    if (!runQuery("select * from NewsCatogoryTable where position = ? order by rowid", { position },
            [&](const SqlRow& row) { categories.push_back(categoryFromRow(row)); }))
        categories.clear();
    return categories;
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> DataBaseOperations::getDefaultSubscribeAction()
{
    std::vector<std::shared_ptr<NewsCatogoryEntity>> categories;
    // The first 1 is the position and the second is ismenu. The result is therefore the part of
    // getNewsCatogoryAction(1) whose ismenu is exactly 1, in the same order.
    if (!runQuery("select * from NewsCatogoryTable where position = ? and ismenu = ? order by rowid", { 1, 1 },
            [&](const SqlRow& row) { categories.push_back(categoryFromRow(row)); }))
        categories.clear();
    return categories;
}

bool DataBaseOperations::clearNewsLastCategoryAction()
{
    return runUpdate("delete from NewsLastCategoryInfo");
}

bool DataBaseOperations::addNewsLastCategoryAction(const std::string& cid)
{
    // No check is made here for a cid already present. isExistsLastCategoryAction only asks
    // whether some row matches, so a repeated cid wouldn't change its answer.
    return runUpdate("insert into NewsLastCategoryInfo (categoryInfoid) values (?)", { cid });
}

bool DataBaseOperations::isExistsLastCategoryAction(const std::string& cid)
{
    bool exists = false;
    // A failed query also answers false, so the caller can't tell it from a channel that was
    // absent at the last synchronisation.
    return runQuery("select categoryInfoid from NewsLastCategoryInfo where categoryInfoid = ?", { cid },
               [&](const SqlRow&) { exists = true; })
        && exists;
}

bool DataBaseOperations::addNewUnSubcribeInfo(const std::string& cid)
{
    return runUpdate("insert into UnSubcribInfo (infoid) values (?)", { cid });
}

bool DataBaseOperations::deleteUnSubcribeInfo(const std::string& cid)
{
    // All rows with this id go, so one call is enough even if the channel was noted more than
    // once.
    return runUpdate("delete from UnSubcribInfo where infoid = ?", { cid });
}

std::vector<std::string> DataBaseOperations::getUnsubcribeInfoAction()
{
    std::vector<std::string> ids;
    // The ids come in the order they were added. An empty list can mean either that no channel was
    // removed or that the query failed.
    if (!runQuery("select infoid from UnSubcribInfo order by rowid", {},
            [&](const SqlRow& row) { appendText(ids, row, "infoid"); }))
        ids.clear();
    return ids;
}

bool DataBaseOperations::clearUnsubcribeInfoAction()
{
    return runUpdate("delete from UnSubcribInfo");
}

bool DataBaseOperations::addNewAreaInfoAction(const AreaInfoEntity& area)
{
    // The row is filed under the area's own upid, the column that clearAreaInfoAction and
    // getAreaInfoAction select by.
    return runUpdate("insert into AreaTable (aid, upid, aname, isopen) values (?, ?, ?, ?)",
        { area.aid, area.upid, area.name, area.is_open });
}

bool DataBaseOperations::clearAreaInfoAction(const std::string& upid)
{
    // Only the areas directly under this parent go; rows filed under one of those areas have
    // another upid and stay.
    return runUpdate("delete from AreaTable where upid = ?", { upid });
}

bool DataBaseOperations::replaceAreaInfoAction(
    const std::vector<std::pair<std::string, std::vector<std::shared_ptr<AreaInfoEntity>>>>& parents)
{
    // All parents share one transaction. The first statement that fails returns false and ends the
    // batch, so the lists stored before it remain instead of a half-replaced set.
    return inTransaction([&](SqlDatabase& db) {
        for (const auto& [upid, areas] : parents) {
            // The delete runs even for a parent with an empty list, which is how a parent's areas
            // are removed without new ones.
            if (!executeUpdateWithdb_WithFormat(db, "delete from AreaTable where upid = ?", upid))
                return false;
            for (const auto& area : areas) {
                // The row takes the area's own upid, not the key of the pair, so the two must
                // agree for the next replacement to delete it. With "or ignore", an area that
                // breaks a uniqueness constraint is skipped and doesn't undo the whole batch.
                if (!executeUpdateWithdb_WithFormat(db,
                        "insert or ignore into AreaTable (aid, upid, aname, isopen) values (?, ?, ?, ?)", area->aid,
                        area->upid, area->name, area->is_open))
                    return false;
            }
        }
        return true;
    });
}

std::vector<std::shared_ptr<AreaInfoEntity>> DataBaseOperations::getAreaInfoAction(const std::string& upid)
{
    std::vector<std::shared_ptr<AreaInfoEntity>> areas;
    // A list stored before lists were bounded may hold thousands: only what a reply keeps is read.
    static const std::string sql
        = "select aid, upid, aname, isopen from AreaTable where upid = ? order by rowid limit " + std::to_string(AreaInfoEntity::kMaxPerList);
    // The text is built once, on the first call, and holds only the constant limit; the parent id
    // is bound each time.
    if (!runQuery(sql, { upid },
            [&](const SqlRow& row) {
                auto area = std::make_shared<AreaInfoEntity>();
                area->aid = row.stringForColumn("aid").value_or("");
                area->upid = row.stringForColumn("upid").value_or("");
                area->name = row.stringForColumn("aname").value_or("");
                area->is_open = static_cast<int32_t>(row.intForColumn("isopen"));
                areas.push_back(std::move(area));
            }))
        areas.clear();
    return areas;
}

// The delete and the insert land together: another caller never sees the word missing or twice,
// and a failed insert leaves the word where it was.
bool DataBaseOperations::addNewSearchHistoryAction_place(const std::string& query, const std::string& place)
{
    // Deleting first gives a repeated word a new row at the end. With "a", "b", "c" stored,
    // searching for "a" again leaves "b", "c", "a". The same word under another place is not
    // touched.
    return inTransaction([&](SqlDatabase& db) {
        // The two statements bind their values in opposite orders: place then query for the
        // delete, query then place for the insert.
        return executeUpdateWithdb_WithFormat(db, "delete from SearchHistoryInfo where place = ? and query = ?", place, query)
            && executeUpdateWithdb_WithFormat(db, "insert into SearchHistoryInfo (query, place) values (?, ?)", query, place);
    });
}

std::vector<std::string> DataBaseOperations::getSearchHistoryAction(const std::string& place)
{
    std::vector<std::string> queries;
    // The oldest search comes first and the latest last, and the number of words isn't limited
    // here. A caller that shows the latest first has to reverse the list.
    if (!runQuery("select query from SearchHistoryInfo where place = ? order by rowid", { place },
            [&](const SqlRow& row) { appendText(queries, row, "query"); }))
        queries.clear();
    return queries;
}

bool DataBaseOperations::clearSearchHistoryAction(const std::string& place)
{
    // Only the words of this place go; the other places keep their history.
    return runUpdate("delete from SearchHistoryInfo where place = ?", { place });
}
