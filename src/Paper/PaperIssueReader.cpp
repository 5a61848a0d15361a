#include "Paper/PaperIssueReader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Util/DataTime.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

using base::Json;

namespace {

// A date of the reply: the text under `key` when it is a day, given as a text or as a whole
// number (20160305). nullopt when it is absent or null; "" when it is there but not a day (a
// fraction, a number too long, a text of another kind), which makes the reply unreadable.
std::optional<std::string> replyDay(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = Json::member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string() && !value->is_number_integer())
        return std::string();
    auto text = Json::textOf(*value);
    return text && DataTime::isDay(*text) ? std::move(*text) : std::string();
}

}

std::string PaperIssueReader::address()
{
    return ApiConfig::operation("paper.php", "index").str();
}

std::map<std::string, std::string> PaperIssueReader::requestFields(double screenHeight, std::string_view showTime)
{
    const double height = paperHeight(screenHeight);
    return {
        { "date", base::Text::replaceAll(std::string(showTime), "-", "") },
        { "w", base::Text::format("%.f", height * 0.7 * 2) },
        { "h", base::Text::format("%.f", height * 2) },
    };
}

PaperIssueReader::Result PaperIssueReader::read(std::string_view body, std::string_view askedDay)
{
    Result result;
    result.day = askedDay;
    // What a reply that cannot be read says: nothing, so that nothing is stored.
    const Result unreadable = result;
    const auto reply = Json::parse(body);
    if (!reply || !reply->is_object())
        return unreadable;
    if (const auto* level = Json::member(*reply, "level"); level && level->is_string()) {
        result.errorStirng = Json::textOr(*reply, "error");
        if (level->get<std::string>() == "no_rights") {
            result.noRights = true;
            return result;
        }
    }
    const nlohmann::json* variable = Json::object(*reply, "variable");
    if (variable && askedDay.empty()) {
        result.minDate = replyDay(*variable, "paper_min_date");
        result.maxDate = replyDay(*variable, "paper_max_date");
        // The latest issue's date keys its stored copy and becomes the screen's day.
        if (result.maxDate && result.maxDate->empty())
            return unreadable;
        if (result.minDate && result.minDate->empty())
            result.minDate.reset(); // the range's start stays as it was
        result.newDate = result.maxDate;
        result.day = result.maxDate.value_or("");
    }
    const nlohmann::json* message = Json::object(*reply, "Message");
    if (!message)
        return result;
    if (Json::textOr(*message, "messagestr") != "success") {
        result.errorMessage = Json::textOr(*message, "messageval");
        return result;
    }
    if (!variable)
        return result;
    // An issue has a date and pages: a success without them would replace the stored day with
    // nothing.
    const auto pdate = replyDay(*variable, "pdate");
    const nlohmann::json* list = Json::array(*variable, "list");
    if (!pdate || pdate->empty() || !list)
        return unreadable;
    // Pages without their number or picture are skipped; the first kMaxPagesPerDay are kept.
    for (const auto& item : *list) {
        if (result.pages.size() >= PaperlistEntity::kMaxPagesPerDay)
            break;
        if (item.is_object() && PaperlistEntity::isPage(item))
            result.pages.push_back(PaperlistEntity::fromJson(item, result.day, *pdate));
    }
    if (result.pages.empty())
        return unreadable;
    result.success = true;
    return result;
}

bool PaperIssueReader::store(const Result& result, const std::string& dayOnScreen)
{
    // The range is kept when it is written to disk; false when it could not be, and then the
    // range in memory is the one stored before, so that no later write saves it beside days
    // that were not stored.
    auto& defaults = base::UserDefaults::standard();
    const base::Value storedMin = defaults.object(HttpUpdate::kPaperMinDateKey);
    const base::Value storedMax = defaults.object(HttpUpdate::kPaperMaxDateKey);
    auto restoreRange = [&] {
        for (const auto& [key, value] : { std::pair { HttpUpdate::kPaperMinDateKey, &storedMin }, std::pair { HttpUpdate::kPaperMaxDateKey, &storedMax } }) {
            if (value->isNull())
                defaults.remove(key);
            else
                defaults.set(key, *value);
        }
    };
    auto keepRange = [&] {
        if (!result.minDate && !result.maxDate)
            return true;
        if (result.minDate)
            defaults.set(HttpUpdate::kPaperMinDateKey, *result.minDate);
        if (result.maxDate)
            defaults.set(HttpUpdate::kPaperMaxDateKey, *result.maxDate);
        return defaults.synchronize();
    };
    if (!result.success || result.day.empty()) {
        const bool kept = keepRange();
        if (!kept)
            restoreRange();
        return kept;
    }
    auto& database = DataBaseOperations::shareInst();
    // The day's rows land first, the range after their commit: the range never names a day that
    // was not stored, and the settings write holds no database writer.
    const bool written = database.inTransaction([&](SqlDatabase&) {
        bool ok = database.clearPaperListInfoAction(result.day);
        ok = database.clearPaperAreaInfoAction(result.day) && ok;
        for (const auto& page : result.pages) {
            ok = database.addNewPaperListInfoAction(*page) && ok;
            for (const auto& area : page->areas)
                ok = database.addNewPaperAreaInfoAction(*area) && ok;
        }
        return ok; // all or nothing
    });
    if (!written) {
        restoreRange();
        return false;
    }
    // Unwritten, the range stays as stored before, beside the rows that stay stored.
    const bool kept = keepRange();
    if (!kept)
        restoreRange();
    // The stored days stay a bounded few, however many the reader visits. After the store, in
    // steps of their own on the database's worker: the day stored is safe whatever the drop
    // meets, and no job behind this one waits for the drop.
    database.dropPaperDaysBeyondLater(PaperlistEntity::kMaxStoredDays, { result.day, dayOnScreen });
    return kept;
}

std::vector<std::shared_ptr<PaperlistEntity>> PaperIssueReader::readStored(const std::string& day)
{
    auto& database = DataBaseOperations::shareInst();
    auto pages = database.getPaperListInfoAction(day);
    if (pages.empty())
        return pages;
    // The day's areas in one query, handed to their pages by number, each page taking at most
    // what a reply keeps.
    std::unordered_map<std::string, std::vector<std::shared_ptr<PaperAreaEntity>>> areas;
    for (auto& area : database.getPaperAreaInfoAction_showTime(day)) {
        auto& ofPage = areas[area->banci];
        if (ofPage.size() < PaperlistEntity::kMaxAreasPerPage)
            ofPage.push_back(std::move(area));
    }
    for (auto& page : pages) {
        if (auto found = areas.find(page->banci); found != areas.end())
            page->areas = std::move(found->second);
    }
    return pages;
}
