/*
 * Builds the reply for one special topic, found by its "cid". The topic's own fields come first,
 * then its blocks, where "style" decides whether a block holds comments, votes, unchanged items or
 * news rows. Comments and votes are built for the reader that api.who names, so that value is
 * worked out before the blocks.
 */
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"

using base::Json;
using nlohmann::json;

namespace demo {

namespace {

json topicRow(const DemoApiContext& api, const json& entry)
{
    // Topic rows carry their summary as "abstract".
    auto row = api.newsRow(entry);
    // A row that already has an "abstract" keeps it; otherwise the description is copied and also
    // stays under its own name.
    if (!Json::has(row, "abstract"))
        row["abstract"] = Json::textOr(row, "description");
    return row;
}

DemoReply topic(DemoApiContext& api, const DemoRequest& r)
{
    const std::string id = r.field("cid");
    auto* topic = api.content().entry("topics", id);
    if (!topic)
        return api.answer({ { "Message", { { "messageval", "topic_not_found" }, { "messagestr", "这个专题不存在" } } } }, r);
    const std::string reader = api.who(r);
    // "update" turns an age in minutes into a time in seconds, sent as text: a topic 5 minutes old
    // gives now - 300.
    json v = {
        { "title", Json::textOr(*topic, "title") },
        { "abstract", Json::textOr(*topic, "abstract") },
        { "banner", Json::textOr(*topic, "banner") },
        { "thumb", Json::textOr(*topic, "thumb") },
        { "showtype", Json::int32(*topic, "showtype") },
        { "update", std::to_string(api.now() - 60 * api.minutesAgo(*topic)) },
        { "url", "{base}/web/topic/" + id + ".html" },
        { "blocks", json::array() },
    };
    // Every block comes with the first page; later pages have none.
    auto* blocks = api.pageOf(r) == 1 ? Json::array(*topic, "blocks") : nullptr;
    // Without blocks the loop runs over an empty array, so the reply still carries "blocks" as an
    // empty list. The conditional makes a copy, which the loop keeps alive while entry refers into
    // it.
    for (const auto& entry : blocks ? *blocks : json::array()) {
        const int32_t style = Json::int32(entry, "style");
        json block = {
            { "typeid", Json::int32(entry, "typeid") },
            { "name", Json::textOr(entry, "name") },
            { "style", style },
            { "order", Json::int32(entry, "order") },
            { "intro", Json::textOr(entry, "intro") },
            { "data", json::array() },
        };
        if (style == 10) {
            // The newest comments on the topic, which readers post with "func" "zt".
            for (auto* comment : api.orderedComments("zt/" + id)) {
                // Takes the first five in the order orderedComments gives; the loop goes on but
                // adds no more.
                if (block["data"].size() < 5)
                    block["data"].push_back(api.commentObject(*comment, reader, false));
            }
        } else if (auto* items = Json::array(entry, "data")) {
            for (const auto& item : *items) {
                if (style == 8) {
                    auto vote = api.voteObject(Json::textOr(item, "vote"), reader);
                    // A vote that comes back null is left out, so a block can have fewer items
                    // than its content lists.
                    if (!vote.is_null())
                        block["data"].push_back(vote);
                } else if (style == 3 || style == 4 || style == 9) {
                    block["data"].push_back(item);
                } else {
                    block["data"].push_back(topicRow(api, item));
                }
            }
        }
        // Copies the block, so its data must be complete by now.
        v["blocks"].push_back(block);
    }
    return api.answer({ { "Message", api.succeed() }, { "variable", v } }, r);
}

}

// news.php?m=zview: the special topic with its blocks.
std::span<const DemoRoute> specialRoutes()
{
    static const DemoRoute routes[] = {
        { "news.php", "zview", "", topic },
    };
    return routes;
}

}
