// Reply items, read by every record that is made from JSON. The input, each of its members
// when it is an object (tests/data/entity/records.json keeps one item of each kind under a
// name) and each of its elements when it is an array, is handed to every record parser when it
// is an object, as the parsers only ever get objects; a text is read as a server time and as a
// picture address.

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "platform/base/Json.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readItem(const nlohmann::json& item)
{
    if (item.is_string()) {
        const auto& text = item.get_ref<const std::string&>();
        (void)NewsCommentUnit::relativeTime(text);
        (void)ImageEntity::idNameFromAssetUrl(text);
        return;
    }
    if (!item.is_object())
        return;
    (void)AreaInfoEntity::fromJson(item, "0");
    (void)AskCatsEntity::fromJson(item);
    (void)AskInfoDetailEntity::fromJson(item);
    (void)BlockUnit::fromJson(item);
    (void)EnrollEntity::fromJson(item);
    (void)NewsCatogoryEntity::fromJson(item, "http://img.example/", 1);
    (void)NewsCommentUnit::fromPageJson(item);
    (void)NewsCommentUnit::fromArticleJson(item);
    (void)NewsCommentUnit::fromTopicJson(item);
    (void)NewsCommentUnit::prePostFromJson(item);
    (void)NewsDetailUnit::fromJson(item, false);
    (void)NewsDetailUnit::fromJson(item, true);
    (void)NewsDetailUnit::bodyText(item);
    NewsUnit::fromJson(item)->changeFunc();
    (void)PaperAreaEntity::fromJson(item, "2016-03-05", "20160305", "A01");
    (void)PaperContentImageEntity::fromJson(item);
    (void)PaperlistEntity::fromJson(item, "2016-03-05", "20160305");
    (void)Relation::fromJson(item);
    (void)SpecialType::fromJson(item);
    (void)Subject_textEntity::fromJson(item);
    (void)VoteInfoUnit::fromJson(item);
    (void)VoteOptionUnit::fromJson(item);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    auto json = base::Json::parse(fuzzsupport::text(data, size));
    if (!json)
        return 0;
    readItem(*json);
    if (json->is_object() || json->is_array()) {
        for (const auto& member : *json)
            readItem(member);
    }
    return 0;
}
