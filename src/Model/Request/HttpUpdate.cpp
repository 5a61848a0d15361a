#include "Model/Request/HttpUpdate.h"

#include "Model/Entity/EntityJson.h"
#include "Model/Entity/FlashUnit.h"
#include "Model/Entity/NoticeUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Util/DataTime.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Value.h"

#include <string_view>
#include <utility>

using base::Json;

namespace {

// Stores the reply's value as it came; an absent or null value removes the key.
void storeAsReceived(base::UserDefaults& defaults, const nlohmann::json& variable, std::string_view replyKey, std::string_view settingsKey)
{
    auto* value = Json::member(variable, replyKey);
    defaults.set(settingsKey, value ? base::Value::fromJson(*value) : base::Value());
}

// Stores a day of the printed paper ("yyyy-MM-dd" or "yyyyMMdd", given as a text or as a whole
// number) as its text; an absent or null value removes the key, and a value of any other kind
// leaves the stored day as it was: the paper's date picker opens on these days.
void storeDay(base::UserDefaults& defaults, const nlohmann::json& variable, std::string_view replyKey, std::string_view settingsKey)
{
    auto* value = Json::member(variable, replyKey);
    if (!value || value->is_null()) {
        defaults.set(settingsKey, base::Value());
        return;
    }
    if (!value->is_string() && !value->is_number_integer())
        return;
    auto text = Json::textOf(*value);
    if (text && DataTime::isDay(*text))
        defaults.set(settingsKey, std::move(*text));
}

// A switch is on exactly when the reply's value reads as the integer 1 ("1" or 1).
void storeSwitch(base::UserDefaults& defaults, const nlohmann::json& variable, std::string_view replyKey, std::string_view settingsKey)
{
    defaults.set(settingsKey, Json::int32(variable, replyKey) == 1);
}

}

HttpUpdate::HttpUpdate() = default;
HttpUpdate::~HttpUpdate() = default;

void HttpUpdate::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    auto* variable = reply ? Json::object(*reply, "variable") : nullptr;
    if (!variable) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }

    auto& defaults = base::UserDefaults::standard();
    storeAsReceived(defaults, *variable, "ver_ios", kLatestVersionKey);
    update_date = Json::doubleValue(*variable, "update_class");
    storeSwitch(defaults, *variable, "showad", kShowAdKey);
    storeSwitch(defaults, *variable, "cdn", kCdnKey);
    storeSwitch(defaults, *variable, "cmtlogin", kCommentLoginKey);
    storeSwitch(defaults, *variable, "updown", kUpDownKey);
    storeDay(defaults, *variable, "paper_min_date", kPaperMinDateKey);
    storeDay(defaults, *variable, "paper_max_date", kPaperMaxDateKey);
    // A failed write keeps the values in memory; the next successful write carries them.
    (void)defaults.synchronize();

    flashArray = EntityJson::records(Json::array(*variable, "flash"), [](const nlohmann::json& item) {
        auto flash = std::make_shared<FlashUnit>();
        flash->img = Json::textOr(item, "img");
        flash->url = Json::textOr(item, "url");
        return flash;
    });

    if (auto* notice = Json::object(*variable, "notice")) {
        auto unit = std::make_shared<NoticeUnit>();
        unit->aid = Json::int32(*notice, "id");
        unit->img = Json::textOr(*notice, "img");
        noticeUnit = std::move(unit);
    }

    // Held for the post: the delegate may drop this request when it hears of the outcome.
    auto self = weak_from_this().lock();
    endCode_Err(0, "");
    base::NotificationCenter::defaultCenter().post(kNewVersionNotification);
}

size_t HttpUpdate::replyLimit() const
{
    return ApiConfig::maxCheckReplyBytes;
}
