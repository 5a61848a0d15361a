// The printed edition's pages and page areas by day, and the question categories.

#include "Model/DB/DataBaseOperations.h"

#include "Model/DB/UpkeepPace.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperlistEntity.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

bool DataBaseOperations::clearPaperListInfoAction(const std::string& showTime)
{
    return runUpdate("delete from PaperListInfo where showtime = ?", { showTime });
}

void DataBaseOperations::notePaperDayStored(const std::string& day)
{
    std::lock_guard lock(m_paperDaysMutex);
    m_paperDaysStored[day] = m_dropsAsked;
}

uint64_t DataBaseOperations::askDrop()
{
    std::lock_guard lock(m_paperDaysMutex);
    return ++m_dropsAsked;
}

std::set<std::string> DataBaseOperations::daysStoredSince(uint64_t drop)
{
    std::lock_guard lock(m_paperDaysMutex);
    std::set<std::string> days;
    for (auto it = m_paperDaysStored.begin(); it != m_paperDaysStored.end();) {
        // Drops run in the order asked: one stored before this drop was asked is known to it and
        // to every later one.
        if (it->second < drop) {
            it = m_paperDaysStored.erase(it);
            continue;
        }
        days.insert(it->first);
        ++it;
    }
    return days;
}

bool DataBaseOperations::addNewPaperListInfoAction(const PaperlistEntity& page)
{
    notePaperDayStored(page.showTime);
    return runUpdate("insert into PaperListInfo (pdate, banci, bname, cover, thumb, showtime) values (?, ?, ?, ?, ?, ?)",
        { page.pdate, page.banci, page.bname, page.cover, page.thumb, page.showTime });
}

std::vector<std::shared_ptr<PaperlistEntity>> DataBaseOperations::getPaperListInfoAction(const std::string& showTime)
{
    std::vector<std::shared_ptr<PaperlistEntity>> pages;
    // A day stored before pages were bounded may hold thousands: only what a reply keeps is read.
    static const std::string sql = "select pdate, banci, bname, cover, thumb from PaperListInfo where showtime = ? order by rowid limit "
        + std::to_string(PaperlistEntity::kMaxPagesPerDay);
    if (!runQuery(sql, { showTime }, [&](const SqlRow& row) {
                auto page = std::make_shared<PaperlistEntity>();
                page->pdate = row.stringForColumn("pdate").value_or("");
                page->banci = row.stringForColumn("banci").value_or("");
                page->bname = row.stringForColumn("bname").value_or("");
                page->cover = row.stringForColumn("cover").value_or("");
                page->thumb = row.stringForColumn("thumb").value_or("");
                page->showTime = showTime;
                pages.push_back(std::move(page));
            }))
        pages.clear();
    return pages;
}

std::string DataBaseOperations::latestPaperDay()
{
    std::string day;
    if (!runQuery("select max(showtime) as day from PaperListInfo where showtime != ''", {},
            [&](const SqlRow& row) { day = row.stringForColumn("day").value_or(""); }))
        day.clear();
    return day;
}

bool DataBaseOperations::dropPaperDaysBeyond(size_t days, const std::vector<std::string>& kept)
{
    return dropPaperDaysBeyond(days, kept, askDrop());
}

bool DataBaseOperations::dropPaperDaysBeyond(size_t days, const std::vector<std::string>& kept, uint64_t drop)
{
    std::vector<std::string> keep;
    for (const std::string& day : kept) {
        if (!day.empty() && std::ranges::find(keep, day) == keep.end())
            keep.push_back(day);
    }
    // Which days go is read once; the rows then go a few at a time.
    enum class Plan { Unread, NothingGoes, Drop };
    Plan plan = Plan::Unread;
    std::optional<std::string> oldestStaying;
    (void)inDatabase([&](SqlDatabase& db) {
        // The kept days that are stored take their places first.
        size_t places = days;
        for (const std::string& day : keep) {
            bool stored = false;
            if (!db.executeQuery("select 1 as stored from PaperListInfo where showtime = ? limit 1", { day },
                    [&](const SqlRow&) { stored = true; }))
                return;
            if (stored && places > 0)
                --places;
        }
        // The others, newest first, one index step each, until the places are taken: the last
        // one taken is the oldest day that stays. No day older than it stays, save a kept one.
        for (size_t taken = 0; taken < places;) {
            std::optional<std::string> next;
            const bool read = oldestStaying
                ? db.executeQuery("select showtime from PaperListInfo where showtime < ? order by showtime desc limit 1", { *oldestStaying },
                      [&](const SqlRow& row) { next = row.stringForColumn("showtime"); })
                : db.executeQuery("select showtime from PaperListInfo where showtime is not null order by showtime desc limit 1", {},
                      [&](const SqlRow& row) { next = row.stringForColumn("showtime"); });
            if (!read)
                return;
            if (!next) {
                plan = Plan::NothingGoes; // fewer days stored than there are places
                return;
            }
            oldestStaying = std::move(next);
            if (std::ranges::find(keep, *oldestStaying) == keep.end())
                ++taken;
        }
        plan = Plan::Drop;
    });
    if (plan != Plan::Drop)
        return plan == Plan::NothingGoes;

    // The rows go in steps, between which the reader may store days: a day stored since this
    // drop was asked for stays too (an earlier day the reader went back to). Each step reads them
    // inside its own transaction, after every store that committed before it.
    const auto stepOf = [&](std::string_view table) {
        DatabaseUpkeep::StepStatement statement;
        std::set<std::string> keeping = daysStoredSince(drop);
        keeping.insert(keep.begin(), keep.end());
        std::string where = oldestStaying ? " where showtime < ?" : " where showtime is not null";
        if (oldestStaying)
            statement.values.emplace_back(*oldestStaying);
        if (!keeping.empty()) {
            // A placeholder for each kept day, whose value is bound.
            where += " and showtime not in (?";
            for (size_t i = 1; i < keeping.size(); ++i)
                where += ", ?";
            where += ")";
            for (const std::string& day : keeping)
                statement.values.emplace_back(day);
        }
        statement.sql = "delete from " + std::string(table) + " where rowid in (select rowid from " + std::string(table) + where + " limit ?)";
        return statement;
    };
    // Each step deletes a bounded number of rows in a transaction of its own, so that another
    // writer (the main thread) waits for one step at most. The areas go before the pages: until
    // its last step a day keeps its pages.
    UpkeepPace pace(100, 50, 20000);
    bool droppedAny = false;
    for (const char* table : { "PaperAreaInfo", "PaperListInfo" }) {
        int deleted = 0;
        while ((deleted = m_upkeep.deleteStep([&] { return stepOf(table); }, pace)) > 0) {
            droppedAny = true;
            if (m_afterDropStep)
                m_afterDropStep();
        }
        if (deleted < 0)
            return false;
    }
    // The space of the days dropped goes back to the disk.
    if (droppedAny)
        (void)m_upkeep.releaseFreePages();
    return true;
}

void DataBaseOperations::dropPaperDaysBeyondLater(size_t days, std::vector<std::string> kept)
{
    m_upkeep.post([this, days, kept = std::move(kept), drop = askDrop()] { (void)dropPaperDaysBeyond(days, kept, drop); });
}

bool DataBaseOperations::clearPaperAreaInfoAction(const std::string& showTime)
{
    return runUpdate("delete from PaperAreaInfo where showtime = ?", { showTime });
}

bool DataBaseOperations::addNewPaperAreaInfoAction(const PaperAreaEntity& area)
{
    notePaperDayStored(area.showTime);
    return runUpdate("insert into PaperAreaInfo (points, funcstr, title, thumb, date, banci, showtime) values (?, ?, ?, ?, ?, ?, ?)",
        { area.points, area.funcstr, area.title, area.thumb, area.date, area.banci, area.showTime });
}

std::vector<std::shared_ptr<PaperAreaEntity>> DataBaseOperations::getPaperAreaInfoAction_banci(const std::string& date,
    const std::string& banci)
{
    return paperAreas(" where date = ? and banci = ? order by rowid", { date, banci });
}

std::vector<std::shared_ptr<PaperAreaEntity>> DataBaseOperations::getPaperAreaInfoAction_showTime(const std::string& showTime)
{
    static const std::string where
        = " where showtime = ? order by rowid limit " + std::to_string(PaperlistEntity::kMaxPagesPerDay * PaperlistEntity::kMaxAreasPerPage);
    return paperAreas(where, { showTime });
}

std::vector<std::shared_ptr<PaperAreaEntity>> DataBaseOperations::paperAreas(std::string_view where, const std::vector<SqlValue>& values)
{
    const std::string sql = "select points, funcstr, title, thumb, date, banci, showtime from PaperAreaInfo" + std::string(where);
    std::vector<std::shared_ptr<PaperAreaEntity>> areas;
    if (!runQuery(sql, values, [&](const SqlRow& row) {
                auto area = std::make_shared<PaperAreaEntity>();
                area->points = row.stringForColumn("points").value_or("");
                area->funcstr = row.stringForColumn("funcstr").value_or("");
                area->title = row.stringForColumn("title").value_or("");
                area->thumb = row.stringForColumn("thumb").value_or("");
                area->date = row.stringForColumn("date").value_or("");
                area->banci = row.stringForColumn("banci").value_or("");
                area->showTime = row.stringForColumn("showtime").value_or("");
                areas.push_back(std::move(area));
            }))
        areas.clear();
    return areas;
}

bool DataBaseOperations::clearAskCatsInfoAction(const std::string& cid)
{
    return runUpdate("delete from AskCatsInfo where cid = ?", { cid });
}

bool DataBaseOperations::addNewAskCatsInfoAction_cid(const AskCatsEntity& category, const std::string& cid)
{
    return runUpdate("insert into AskCatsInfo (catid, catname, cid) values (?, ?, ?)", { category.catid, category.catname, cid });
}

std::vector<std::shared_ptr<AskCatsEntity>> DataBaseOperations::getAskCatsInfoAction(const std::string& cid)
{
    std::vector<std::shared_ptr<AskCatsEntity>> categories;
    if (!runQuery("select catid, catname from AskCatsInfo where cid = ? order by rowid", { cid }, [&](const SqlRow& row) {
            auto category = std::make_shared<AskCatsEntity>();
            category->catid = row.stringForColumn("catid").value_or("");
            category->catname = row.stringForColumn("catname").value_or("");
            categories.push_back(std::move(category));
        }))
        categories.clear();
    return categories;
}
