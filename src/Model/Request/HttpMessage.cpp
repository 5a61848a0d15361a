#include "Model/Request/HttpMessage.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/EntityJson.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"

#include <cstdint>
#include <limits>

using base::Json;

namespace {

std::shared_ptr<MyMessageUnit> messageFrom(const nlohmann::json& item, const std::shared_ptr<LoginUnit>& user)
{
    auto message = std::make_shared<MyMessageUnit>();
    // A "notice" is addressed to whoever is logged in; anything else is for everybody.
    auto* func = Json::member(item, "func");
    if (func && func->is_string() && func->get_ref<const std::string&>() == "notice") {
        message->func = "notice";
        if (user)
            message->userid = user->uid;
    }
    message->strId = Json::textOr(item, "id");
    message->content = Json::textOr(item, "title");
    message->mtype = Json::textOr(item, "m");
    // A web message's address; without one it opens nothing.
    message->url = Json::textOr(item, "url");
    message->time = SystemUtils::dateByString(Json::textOr(item, "ntime"));
    // A number beyond the range is no number: clamped, it would pin "KMID" at the top for good.
    const int64_t mid = Json::int64(item, "mid");
    message->mid = mid > 0 && mid <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(mid) : 0;
    return message;
}

}

HttpMessage::HttpMessage() = default;
HttpMessage::~HttpMessage() = default;

void HttpMessage::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    if (auto* message = Json::object(*reply, "Message")) {
        auto* text = Json::member(*message, "messagestr");
        if (text && text->is_string() && !text->get_ref<const std::string&>().empty()) {
            endCode_Err(-1, text->get<std::string>());
            return;
        }
    }

    auto user = ActiveUser::get();
    messageArray.clear();
    auto* variable = Json::object(*reply, "variable");
    auto items = EntityJson::records(variable ? Json::array(*variable, "list") : nullptr,
        [&](const nlohmann::json& item) { return messageFrom(item, user); });
    for (auto& message : items) {
        if (!MyMessageUnit::isExistsInMessage(*message))
            messageArray.push_back(std::move(message));
    }

    if (!messageArray.empty()) {
        auto& defaults = base::UserDefaults::standard();
        int32_t newest = messageArray.front()->mid;
        if (newest > defaults.integer(kMidKey))
            defaults.set(kMidKey, newest);
        handleLocalReadState(); // also writes the settings file
    }
    endCode_Err(0, "");
}

void HttpMessage::handleLocalReadState()
{
    MyMessageUnit::changeMessageArray(
        [this](auto& inbox) { inbox.insert(inbox.begin(), messageArray.begin(), messageArray.end()); });
}
