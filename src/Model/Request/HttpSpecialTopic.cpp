#include "Model/Request/HttpSpecialTopic.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/ReplyGate.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"

using base::Json;

namespace {

enum Style : int32_t {
    TextStyle = 3,
    ImageBlockStyle = 4,
    VoteStyle = 8,
    EnrollStyle = 9,
    CommentStyle = 10,
};

// The fields every row of a topic carries, whatever its kind. intFunc stays 0: topic rows are
// not coded.
void fillTopicRowFields(NewsUnit& row, const nlohmann::json& item)
{
    row.fillAbstract(item, "abstract");
    row.fillTime(item, "ntime");
    row.thumbImgaeUrl = Json::textOr(item, "thumb");
    row.func = Json::textOr(item, "func");
    row.funcstr = Json::textOr(item, "funcstr");
    row.fillIcon(item);
    row.title = Json::textOr(item, "title");
}

// A row of the block's style. An open vote also goes to `openVotes`, to be looked up in the
// vote history.
std::shared_ptr<NewsUnit> topicRow(int32_t style, const nlohmann::json& item, std::vector<std::shared_ptr<VoteInfoUnit>>& openVotes)
{
    switch (style) {
    case VoteStyle: {
        auto vote = std::make_shared<VoteInfoUnit>();
        fillTopicRowFields(*vote, item);
        vote->ndate = SystemUtils::dateByString(Json::textOr(item, "date"));
        vote->fillVoteFields(item);
        if (vote->isOpen == 1)
            openVotes.push_back(vote);
        return vote;
    }
    case EnrollStyle: {
        auto field = EnrollEntity::fromJson(item);
        fillTopicRowFields(*field, item);
        return field;
    }
    case TextStyle: {
        auto text = Subject_textEntity::fromJson(item);
        fillTopicRowFields(*text, item);
        return text;
    }
    case ImageBlockStyle: {
        // The block's own keys come last, so its picture is "img", not "thumb".
        auto block = std::make_shared<BlockUnit>();
        fillTopicRowFields(*block, item);
        block->fillBlockFields(item);
        return block;
    }
    default: {
        auto news = std::make_shared<NewsUnit>();
        news->fillCounts(item);
        news->fillDisplaySwitches(item);
        fillTopicRowFields(*news, item);
        return news;
    }
    }
}

}

void HttpSpecialTopic::handleResult(const std::string& body)
{
    handleReply(body, Json::parseObject(body));
}

size_t HttpSpecialTopic::replyLimit() const
{
    return ApiConfig::maxTopicReplyBytes;
}

void HttpSpecialTopic::handleReply(const std::string&, std::optional<nlohmann::json> parsed)
{
    hasEnroll = false;
    auto reply = ReplyGate::open(*this, std::move(parsed), errorLevel, errorString);
    if (!reply)
        return;

    auto* topic = Json::object(*reply, "variable");
    if (!topic) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    abstract = Json::textOr(*topic, "abstract");
    banner = Json::textOr(*topic, "banner");
    thumb = Json::textOr(*topic, "thumb");
    title = Json::textOr(*topic, "title");
    update = Json::textOr(*topic, "update");
    url = Json::textOr(*topic, "url");
    showtype = Json::int32(*topic, "showtype");

    std::vector<std::shared_ptr<SpecialType>> blocks;
    std::vector<std::shared_ptr<VoteInfoUnit>> openVotes;
    if (auto* list = Json::array(*topic, "blocks")) {
        for (auto& entry : *list) {
            if (!entry.is_object())
                continue;
            auto block = SpecialType::fromJson(entry);
            // A null "data" is a block without items; elements that are not objects are skipped.
            if (auto* items = Json::array(entry, "data")) {
                for (auto& item : *items) {
                    if (!item.is_object())
                        continue;
                    if (block->style == CommentStyle) {
                        block->array.emplace_back(NewsCommentUnit::fromTopicJson(item));
                        continue;
                    }
                    block->array.emplace_back(topicRow(block->style, item, openVotes));
                    if (block->style == EnrollStyle)
                        hasEnroll = true;
                }
            }
            blocks.push_back(std::move(block));
        }
    }
    // Whether this reader voted comes from this device's vote history, and only matters while
    // the vote is open. The history is read once for the whole topic.
    if (!openVotes.empty()) {
        const auto voted = DataBaseOperations::shareInst().getVoteHistoryInfoIds();
        for (auto& vote : openVotes)
            vote->hasVoted = voted.contains(vote->voteid);
    }
    specialtypeArray = std::move(blocks);
    endCode_Err(0, "");
}
