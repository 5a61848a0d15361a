#include "Model/Request/HttpMessage.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using base::Json;

namespace {

// A message's id as text: a string of digits or a whole number of at least 0; nothing for any
// other kind ("1e+308", a negative number, an object), which names no message.
std::optional<std::string> idOf(const nlohmann::json& item)
{
    auto* id = Json::member(item, "id");
    if (!id)
        return std::string();
    if (id->is_number_unsigned())
        return std::to_string(id->get<uint64_t>());
    if (id->is_number_integer())
        return id->get<int64_t>() >= 0 ? std::optional(std::to_string(id->get<int64_t>())) : std::nullopt;
    if (!id->is_string())
        return id->is_null() ? std::optional(std::string()) : std::nullopt;
    const auto& text = id->get_ref<const std::string&>();
    const bool digits = text.size() <= 19 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::optional(text) : std::nullopt;
}

// The message of a list item; null for an item without what a message needs: a title, and an id
// (or, for a web message, an address) that tells it apart from the others.
std::shared_ptr<MyMessageUnit> messageFrom(const nlohmann::json& item, const std::shared_ptr<LoginUnit>& user)
{
    const auto id = idOf(item);
    if (!id)
        return nullptr;
    auto message = std::make_shared<MyMessageUnit>();
    message->strId = *id;
    // A "notice" is addressed to whoever is logged in; anything else is for everybody.
    auto* func = Json::member(item, "func");
    if (func && func->is_string() && func->get_ref<const std::string&>() == "notice") {
        message->func = "notice";
        if (user)
            message->userid = user->uid;
    }
    // Only what the inbox stores of a title is kept.
    message->content = MyMessageUnit::storedContent(Json::textOr(item, "title"));
    message->mtype = Json::textOr(item, "m");
    // A web message's address; without one it opens nothing.
    message->url = Json::textOr(item, "url");
    message->time = SystemUtils::dateByString(Json::textOr(item, "ntime"));
    // A number beyond the range is no number: clamped, it would pin "KMID" at the top for good.
    const int64_t mid = Json::int64(item, "mid");
    message->mid = mid > 0 && mid <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(mid) : 0;
    const bool named = !message->strId.empty() || (message->mtype == "web" && !message->url.empty());
    if (message->content.empty() || !named)
        return nullptr;
    return message;
}

}

HttpMessage::HttpMessage() = default;
HttpMessage::~HttpMessage() = default;

void HttpMessage::handleResult(const std::string& body)
{
    handleReply(body, Json::parseObject(body));
}

void HttpMessage::handleReply(const std::string&, std::optional<nlohmann::json> reply)
{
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
    const auto* list = variable ? Json::array(*variable, "list") : nullptr;
    // The inbox keeps its newest messages only: items past the reply's first kMaxStored could not
    // stay anyway (nor go in front of newer stored ones), so they are not read.
    const auto stored = MyMessageUnit::getAllMessage();
    const size_t read = list ? std::min(list->size(), MyMessageUnit::kMaxStored) : 0;
    for (size_t index = 0; index < read; ++index) {
        const auto& item = (*list)[index];
        if (!item.is_object())
            continue;
        auto message = messageFrom(item, user);
        if (message && !MyMessageUnit::isExistsIn(*message, stored))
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

size_t HttpMessage::replyLimit() const
{
    return ApiConfig::maxInboxReplyBytes;
}
