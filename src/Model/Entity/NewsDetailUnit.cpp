/*
 * Copies one article object into a flat record, handing nested lists to the makers of their own
 * record types. Fields are read independently, so a missing one does not stop the rest. The
 * exceptions to plain copying are the pictures, whose kind depends on a flag from the caller, and
 * the body, which is cleaned and has a second source. Raw JSON parts are copied, so they outlive
 * the article object.
 */
#include "Model/Entity/NewsDetailUnit.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EntityJson.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

using base::Json;

namespace {

// Lists the reply sends only when they have entries: anything else leaves the list empty.
const nlohmann::json* nonEmptyArray(const nlohmann::json& object, std::string_view key)
{
    // Missing, of another kind and empty all end as null, which the callers pass straight to
    // EntityJson::records.
    auto* array = Json::array(object, key);
    return array && !array->empty() ? array : nullptr;
}

}

std::shared_ptr<NewsDetailUnit> NewsDetailUnit::fromJson(const nlohmann::json& article, bool paperPictures)
{
    auto unit = std::make_shared<NewsDetailUnit>();
    if (auto summary = Json::text(article, "description"))
        unit->abstract = std::move(*summary);
    unit->aid = Json::int32(article, "id");
    unit->dnid = Json::int32(article, "dnid");
    unit->dntitle = Json::textOr(article, "dntitle");
    unit->dnthumb = Json::textOr(article, "dnthumb");
    unit->unid = Json::int32(article, "unid");
    unit->untitle = Json::textOr(article, "untitle");
    unit->unthumb = Json::textOr(article, "unthumb");
    // The block is created only inside this test, so a null adBlockUnit is how a reader tells that
    // there is no advertisement.
    if (auto* ad = Json::object(article, "footad")) {
        unit->adBlockUnit = std::make_shared<BlockUnit>();
        unit->adBlockUnit->fillBlockFields(*ad);
    }
    unit->author = Json::textOr(article, "author");
    unit->src = Json::textOr(article, "src");
    unit->time = Json::textOr(article, "ntime");

    // The flag, not the data, picks the variant's alternative, so all pictures of one article are
    // of the same kind. Code reading imgs must still ask which alternative an element holds.
    if (paperPictures) {
        for (auto& image : EntityJson::records(nonEmptyArray(article, "img"), PaperContentImageEntity::fromJson))
            unit->imgs.emplace_back(std::move(image));
    } else {
        for (auto& address : EntityJson::texts(Json::array(article, "img")))
            unit->imgs.emplace_back(std::move(address));
    }
    unit->relation = EntityJson::records(Json::array(article, "relation"), Relation::fromJson);

    unit->title = Json::textOr(article, "title");
    unit->text = bodyText(article);
    unit->leadtitle = Json::textOr(article, "leadtitle");
    unit->subtitle = Json::textOr(article, "subtitle");
    unit->url = Json::textOr(article, "url");
    unit->thumbUrl = Json::textOr(article, "thumb");
    // Copied whatever its JSON kind; without the key the field stays a JSON null, so a reader must
    // check the kind before looking inside.
    if (auto* video = Json::member(article, "video"))
        unit->video = *video;
    unit->utime = Json::textOr(article, "utime");
    unit->join = Json::int64(article, "join");
    unit->share = Json::int64(article, "share");
    unit->sourceurl = Json::textOr(article, "sourceurl");
    unit->endtime = Json::textOr(article, "endtime");
    unit->comment = Json::int64(article, "comment");
    unit->cmtlogin = Json::int64(article, "cmtlogin");
    unit->cmtnum = Json::int64(article, "cmtnum");
    unit->cmtstyle = Json::int64(article, "cmtstyle");
    unit->cmts = EntityJson::records(nonEmptyArray(article, "cmts"), NewsCommentUnit::fromArticleJson);

    unit->method = Json::textOr(article, "method");
    unit->price = Json::textOr(article, "price");
    unit->mprice = Json::textOr(article, "mprice");
    unit->address = Json::textOr(article, "address");

    // The reply uses "remark" twice: the outer object holds the four counts, and the inner value
    // is the reader's own reaction. Without the outer object the counts stay 0 and the reaction
    // empty.
    if (auto* remark = Json::object(article, "remark")) {
        unit->remark_good = Json::int32(*remark, "good");
        unit->remark_speechless = Json::int32(*remark, "speechless");
        unit->remark_bad = Json::int32(*remark, "bad");
        unit->remark_sympathy = Json::int32(*remark, "sympathy");
        // Only a string is taken; a number or null here leaves the reaction empty.
        auto* given = Json::member(*remark, "remark");
        if (given && given->is_string())
            unit->remark = given->get<std::string>();
    }

    if (auto* groups = Json::array(article, "picsgroup")) {
        for (auto& picture : *groups) {
            // Elements of another kind are dropped, so positions in picsgroup can differ from
            // those in the reply.
            if (picture.is_object())
                unit->picsgroup.push_back(picture);
        }
    }
    unit->voteArray = EntityJson::records(nonEmptyArray(article, "votes"), VoteInfoUnit::fromJson);
    return unit;
}

std::string NewsDetailUnit::bodyText(const nlohmann::json& article)
{
    static constexpr std::string_view kTwoIdeographicSpaces = "\u3000\u3000";
    // Only pairs go: three ideographic spaces in a row leave one, and a single one between words
    // stays.
    auto text = base::Text::replaceAll(Json::textOr(article, "text"), kTwoIdeographicSpaces, "");
    // Tested after the removal, so a "text" made up of nothing but such pairs counts as empty too
    // and "content" is used.
    if (text.empty())
        text = base::Text::replaceAll(Json::textOr(article, "content"), kTwoIdeographicSpaces, "");
    return text;
}
