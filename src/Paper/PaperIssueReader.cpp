#include "Paper/PaperIssueReader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpUpdate.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <nlohmann/json.hpp>

using base::Json;

std::string PaperIssueReader::address()
{
    return base::Text::format("%s?m=index", ApiConfig::apiUrl("paper.php").c_str());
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
    const auto reply = Json::parse(body);
    if (!reply || !reply->is_object())
        return result;
    if (const auto* level = Json::member(*reply, "level"); level && level->is_string()) {
        result.errorStirng = Json::textOr(*reply, "error");
        if (level->get<std::string>() == "no_rights") {
            result.noRights = true;
            return result;
        }
    }
    const nlohmann::json* variable = Json::object(*reply, "variable");
    if (variable && askedDay.empty()) {
        result.minDate = Json::text(*variable, "paper_min_date");
        result.maxDate = Json::text(*variable, "paper_max_date");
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
    result.success = true;
    const std::string pdate = Json::textOr(*variable, "pdate");
    if (const auto* list = Json::array(*variable, "list")) {
        for (const auto& item : *list) {
            if (item.is_object())
                result.pages.push_back(PaperlistEntity::fromJson(item, result.day, pdate));
        }
    }
    return result;
}

bool PaperIssueReader::store(const Result& result)
{
    bool stored = true;
    if (result.minDate || result.maxDate) {
        auto& defaults = base::UserDefaults::standard();
        if (result.minDate)
            defaults.set(HttpUpdate::kPaperMinDateKey, *result.minDate);
        if (result.maxDate)
            defaults.set(HttpUpdate::kPaperMaxDateKey, *result.maxDate);
        stored = defaults.synchronize();
    }
    if (!result.success || result.day.empty())
        return stored;
    auto& database = DataBaseOperations::shareInst();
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
    return written && stored;
}
