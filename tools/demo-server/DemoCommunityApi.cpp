/*
 * Serves the question-and-answer part of the demo API: listing a channel's questions, listing the
 * reader's own, and taking a new one. Both listings run through one function that gathers rows of
 * the same shape, filters them by keyword and only then cuts out the requested page. Sample
 * questions come from the content, while posted ones go into the store and are read back from it.
 * The route table at the end ties each script and action to its handler.
 */
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// The questions of a channel ("cid"), with its categories and its news rows on the first page,
// or those the reader asked; only those that hold "key" when it is given.
DemoReply questions(DemoApiContext& api, const DemoRequest& r, bool mine)
{
    const int page = api.pageOf(r);
    const std::string key = r.field("key");
    auto asked = json::array();
    auto cats = json::array();
    auto top = json::array();

    // Content questions carry ages in minutes while api.time wants seconds, hence the factor 60:
    // an "answer_ago" of 90 gives the time 5400 seconds before now.
    auto item = [&](const nlohmann::json& q) {
        const bool answered = !Json::textOr(q, "answer").empty();
        return json {
            { "catid", Json::textOr(q, "catid") },
            { "catname", Json::textOr(q, "catname") },
            { "username", Json::textOr(q, "username") },
            { "userid", Json::textOr(q, "userid") },
            { "question", Json::textOr(q, "question") },
            { "content", Json::textOr(q, "content") },
            { "ask_time", api.time(60 * api.minutesAgo(q)) },
            { "imgs", Json::array(q, "imgs") ? q["imgs"] : json::array() },
            { "answer", Json::textOr(q, "answer") },
            { "answer_time", answered ? api.time(60 * Json::int64(q, "answer_ago")) : "" },
            { "answer_username", Json::textOr(q, "answer_username") },
        };
    };

    if (mine) {
        auto* account = api.user(r);
        if (!account)
            return api.answer({ { "level", "need_login" }, { "error", "请先登录" } }, r);
        // Posted questions come before the seeded ones. Their rows repeat the keys of `item` by
        // hand because the store keeps an absolute time, not an age, and the answer fields are
        // left empty.
        for (auto* q : api.store().questionsOf(account->uid)) {
            asked.push_back({ { "catid", q->catid }, { "catname", q->catname }, { "username", q->username },
                { "userid", std::to_string(q->userid) }, { "question", q->question }, { "content", q->content },
                { "ask_time", api.localText(q->time, "%Y-%m-%d %H:%M:%S") }, { "imgs", json::array() }, { "answer", "" },
                { "answer_time", "" }, { "answer_username", "" } });
        }
        for (const auto& [cid, channel] : api.content().file("questions").items()) {
            bool askedHere = false;
            // A channel without a question list is walked as an empty array. The conditional
            // yields a temporary copy, which the range loop keeps alive.
            for (const auto& q : Json::array(channel, "questions") ? channel["questions"] : json::array()) {
                if (Json::int32(q, "userid") == account->uid) {
                    asked.push_back(item(q));
                    askedHere = true;
                }
            }
            // The first page leads with the news of the channels the reader asked in.
            if (askedHere && page == 1 && Json::array(channel, "news")) {
                for (const auto& entry : channel["news"])
                    top.push_back(api.newsRow(entry));
            }
        }
    } else if (auto* channel = api.content().entry("questions", r.field("cid"))) {
        // When "cid" names no channel this branch is skipped, and the reply keeps its usual shape
        // with empty lists and 0 pages.
        if (auto* list = Json::array(*channel, "cats"))
            cats = *list;
        for (const auto& q : Json::array(*channel, "questions") ? (*channel)["questions"] : json::array())
            asked.push_back(item(q));
        if (page == 1 && Json::array(*channel, "news")) {
            for (const auto& entry : (*channel)["news"])
                top.push_back(api.newsRow(entry));
        }
    }

    // Filtering has to come before paging, so that "pages" counts matches only. The news rows in
    // `top` are not filtered.
    if (!key.empty()) {
        auto found = json::array();
        for (const auto& q : asked) {
            if (api.contains(q, "question", key) || api.contains(q, "content", key))
                found.push_back(q);
        }
        asked = found;
    }
    // Rounds up: with 20 rows a page, 41 questions give (41 + 19) / 20 = 3 pages, and no questions
    // give 0.
    const int pages = static_cast<int>((asked.size() + DemoApiContext::kPageSize - 1) / DemoApiContext::kPageSize);
    return api.answer({ { "data", { { "cats", cats }, { "data", api.pageSlice(asked, page) }, { "pages", pages }, { "news", top } } } }, r);
}

DemoReply channelQuestions(DemoApiContext& api, const DemoRequest& r)
{
    return questions(api, r, false);
}

DemoReply myQuestions(DemoApiContext& api, const DemoRequest& r)
{
    return questions(api, r, true);
}

DemoReply askQuestion(DemoApiContext& api, const DemoRequest& r)
{
    auto* account = api.user(r);
    if (!account)
        return api.answer({ { "status", 1 }, { "msg", "请先登录再提问" } }, r);
    DemoStore::Question question;
    question.question = r.field("question");
    // Trimming serves only this test for blank text; the question is stored as it was sent.
    if (Text::trim(question.question).empty())
        return api.answer({ { "status", 2 }, { "msg", "问题不能为空" } }, r);
    question.userid = account->uid;
    question.username = account->nickname.empty() ? account->username : account->nickname;
    question.catid = r.field("catid");
    // The request brings only the category's id, so its name is searched in every channel. If
    // several match, the last one wins; if none does, the name stays unset.
    for (const auto& [cid, channel] : api.content().file("questions").items()) {
        for (const auto& category : Json::array(channel, "cats") ? channel["cats"] : json::array()) {
            if (Json::textOr(category, "catid") == question.catid)
                question.catname = Json::textOr(category, "catname");
        }
    }
    question.content = r.field("content");
    question.time = api.now();
    // `question` is moved from here, so the reply takes the new pid from the entry the store hands
    // back.
    const auto& added = api.store().addQuestion(std::move(question));
    return api.answer({ { "status", 0 }, { "msg", "提问成功，请耐心等待回复" }, { "data", { { "pid", added.pid }, { "add_integral", 2 } } } }, r);
}

}

// ask.php: the questions of a channel or of the reader, and asking one.
std::span<const DemoRoute> communityRoutes()
{
    // Static because the returned span only points at this table, which must outlive the call.
    static const DemoRoute routes[] = {
        { "ask.php", "index", "", channelQuestions },
        { "ask.php", "mine", "", myQuestions },
        { "ask.php", "question", "", askQuestion },
    };
    return routes;
}

}
