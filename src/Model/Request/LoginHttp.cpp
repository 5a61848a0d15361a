/*
 * Checks a login reply's message first and reads the user out of "variable" only when that message
 * reports success. userFrom does the reading, with small helpers for the fields whose absent, null
 * or zero values carry a meaning of their own. handleResult keeps the user in `data` and ends the
 * request, while the static functions work on the stored list through ActiveUser and do not look
 * at `data`. A login therefore shows up in getActiveUser only after the caller has stored a list
 * ending with that user.
 */
#include "Model/Request/LoginHttp.h"

#include "Model/Entity/ActiveUser.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"

#include <string_view>

namespace {

using base::Json;

// "modify" and "modifypass": true unless the value is 1; absent counts as "not 1", null keeps
// the default false.
bool unlessOne(const nlohmann::json& variable, std::string_view key)
{
    // Absent and null part ways here: no key gives true, null gives false, 0 gives true and 1
    // gives false.
    auto* value = Json::member(variable, key);
    if (!value)
        return true;
    return !value->is_null() && Json::int32Of(*value) != 1;
}

// "idcard" and "birth": the text, with "0" standing for none.
std::string unlessZero(const nlohmann::json& variable, std::string_view key)
{
    auto text = Json::textOr(variable, key);
    return text == "0" ? std::string() : text;
}

// The gender: a number, or a non-empty numeric text; anything else keeps "not given".
int64_t gender(const nlohmann::json& variable)
{
    auto* value = Json::member(variable, "gender");
    // Keeps "not given" (-1) apart from a real zero: 0 and "0" go on to be converted, while an
    // empty text, null, true or an absent key stop here.
    if (!value || !(value->is_number() || (value->is_string() && !value->get_ref<const std::string&>().empty())))
        return -1;
    return Json::int64Of(*value);
}

// Never returns nullptr: a `variable` that is not an object gives a LoginUnit with its default
// values.
std::shared_ptr<LoginUnit> userFrom(const nlohmann::json& variable)
{
    auto unit = std::make_shared<LoginUnit>();
    if (!variable.is_object())
        return unit;
    unit->username = Json::textOr(variable, "member_username");
    unit->nickname = Json::textOr(variable, "member_nickname");
    unit->phone = Json::textOr(variable, "member_mobile");
    unit->uid = Json::int32(variable, "member_uid");
    unit->formhash = Json::textOr(variable, "formhash");
    unit->groupid = Json::int32(variable, "groupid");
    unit->uploadhash = Json::textOr(variable, "uploadhash");
    unit->auth = Json::textOr(variable, "auth");
    unit->modify = unlessOne(variable, "modify");
    // For the binding flags and `newpm` each non-zero number counts as true, unlike `is_subcriber`
    // below, which needs exactly 1: a 2 is true here and false there.
    unit->isBindedWithPhone = Json::int32(variable, "bandstatus") != 0;
    unit->isBindedWithSina = Json::int32(variable, "sinabind") != 0;
    unit->isBindedWithQQ = Json::int32(variable, "qqbind") != 0;
    unit->isBindedWithWX = Json::int32(variable, "wxbind") != 0;
    unit->isBindedWithMail = Json::int32(variable, "emailbind") != 0;
    unit->vip = Json::int32(variable, "vip");
    unit->avatar = Json::textOr(variable, "avatar");
    unit->gender = gender(variable);
    unit->qqnickname = Json::textOr(variable, "qqname");
    unit->sinanickname = Json::textOr(variable, "sinaname");
    unit->wxNickName = Json::textOr(variable, "wxname");
    unit->modifyPasswd = unlessOne(variable, "modifypass");
    unit->newpm = Json::int32(variable, "newpm") != 0;
    // Only an absent "city" falls back to the located city; a null one stays empty.
    unit->city = Json::has(variable, "city") ? Json::textOr(variable, "city")
                                              : base::UserDefaults::standard().string(LoginHttp::kLocalCityKey);
    unit->realname = Json::textOr(variable, "realname");
    unit->address = Json::textOr(variable, "address");
    unit->cardId = unlessZero(variable, "idcard");
    unit->birth = unlessZero(variable, "birth");
    unit->city_name = Json::textOr(variable, "city_name");
    unit->county_name = Json::textOr(variable, "county_name");
    unit->department = Json::textOr(variable, "department");
    unit->job = Json::textOr(variable, "job");
    unit->is_subcriber = Json::int32(variable, "is_subcriber") == 1;
    unit->readaccess = Json::int32(variable, "readaccess");
    return unit;
}

}

void LoginHttp::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    auto* message = reply ? Json::object(*reply, "Message") : nullptr;
    if (!message) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    // Any "messageval" that holds "succeed" counts, not only the exact word.
    if (Json::textOr(*message, "messageval").find("succeed") == std::string::npos) {
        endCode_Err(-1, Json::textOr(*message, "messagestr"));
        return;
    }
    auto* variable = Json::member(*reply, "variable");
    // A success message without "variable" passes a null value, so the login still succeeds with a
    // default user. `data` is set before the outcome is reported, so the listener can read it at
    // once.
    data = userFrom(variable ? *variable : nlohmann::json());
    endCode_Err(0, "");
}

std::shared_ptr<LoginUnit> LoginHttp::getActiveUser()
{
    return ActiveUser::get();
}

std::vector<std::shared_ptr<LoginUnit>> LoginHttp::getAllUser()
{
    return ActiveUser::all();
}

// The order of `list` matters: after storing {A, B}, B is the logged-in user.
bool LoginHttp::resetActiveUser(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return ActiveUser::store(list);
}

size_t LoginHttp::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
