/*
 * Turns the comment objects of three replies into one record type. Each public maker creates an
 * empty record, runs the shared fillers and then adds what its own reply carries, so fields a
 * reply lacks keep their defaults. A change in fillCommentFields therefore reaches comment pages,
 * articles and topics at once, while the quoted chain is built by its own smaller maker.
 */
#include "Model/Entity/NewsCommentUnit.h"

#include "Model/Entity/EntityJson.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<NewsCommentUnit> NewsCommentUnit::fromPageJson(const nlohmann::json& item)
{
    auto comment = std::make_shared<NewsCommentUnit>();
    comment->fillCommentFields(item);
    comment->is_support = Json::int32(item, "is_support");
    // The same key "status" goes to commentStatus here and to status in fromArticleJson; code
    // reading the other field of a record sees 0.
    comment->commentStatus = Json::int64(item, "status");
    comment->fillQuotedComment(item);
    auto* posts = Json::array(item, "pre_posts");
    // The chain entries go through prePostFromJson, not this maker, so the nesting stops at one
    // level: an entry's own "pre_posts" is not read.
    if (posts && !posts->empty())
        comment->prePosts = EntityJson::records(posts, prePostFromJson);
    return comment;
}

std::shared_ptr<NewsCommentUnit> NewsCommentUnit::fromArticleJson(const nlohmann::json& item)
{
    auto comment = std::make_shared<NewsCommentUnit>();
    comment->fillCommentFields(item);
    comment->status = Json::int32(item, "status");
    return comment;
}

std::shared_ptr<NewsCommentUnit> NewsCommentUnit::fromTopicJson(const nlohmann::json& item)
{
    auto comment = std::make_shared<NewsCommentUnit>();
    comment->fillCommentFields(item);
    comment->is_support = Json::int32(item, "is_support");
    comment->fillQuotedComment(item);
    return comment;
}

std::shared_ptr<NewsCommentUnit> NewsCommentUnit::prePostFromJson(const nlohmann::json& item)
{
    auto post = std::make_shared<NewsCommentUnit>();
    post->sortid = Json::textOr(item, "id");
    post->userid = Json::int32(item, "userid");
    post->content = Json::textOr(item, "content");
    post->username = Json::textOr(item, "username");
    return post;
}

void NewsCommentUnit::fillCommentFields(const nlohmann::json& item)
{
    sortid = Json::textOr(item, "id");
    docid = Json::int32(item, "docid");
    userid = Json::int32(item, "userid");
    username = Json::textOr(item, "username");
    // The text is worked out once, while parsing, and the server's time is not kept, so a record
    // held for long shows an ageing text.
    addtime = relativeTime(Json::textOr(item, "addtime"));
    area = Json::textOr(item, "area");
    content = Json::textOr(item, "content");
    support = Json::textOr(item, "support");
    reply = Json::int32(item, "reply");
    avatar = Json::textOr(item, "avatar");
}

void NewsCommentUnit::fillQuotedComment(const nlohmann::json& item)
{
    auto* quoted = Json::object(item, "pre_comment");
    if (!quoted)
        return;
    pre_comment_uid = Json::textOr(*quoted, "id");
    pre_comment_uname = Json::textOr(*quoted, "username");
    pre_comment_ucontent = Json::textOr(*quoted, "content");
}

std::string NewsCommentUnit::relativeTime(const std::string& serverTime)
{
    // A time that cannot be parsed gives no date, which must be tested before it is dereferenced.
    auto date = SystemUtils::dateByHMSString(serverTime);
    return date ? SystemUtils::stringByTime(*date) : std::string();
}
