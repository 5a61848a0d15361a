/*
 * Answers the news.php requests. A route table pairs each script, m and act with a handler, which
 * reads the request's fields and builds JSON from two sources: the demo content, which is only
 * read here, and the store, which keeps comments, likes, mood remarks and votes between requests.
 * Handlers that change the store check their input first and answer a refusal through
 * api.action(), in the same way as a success. Comments and mood remarks are filed under a
 * "func/newsid" thread key, which the posting and reading handlers must build alike.
 */
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// A copy of a row entry with "{area}" in its texts replaced by the area's name.
json namingArea(const json& entry, const std::string& area)
{
    auto named = entry;
    // Only the entry's direct string members are changed; texts nested in arrays or objects keep
    // their "{area}".
    for (auto& value : named) {
        if (value.is_string())
            value = Text::replaceAll(value.get<std::string>(), "{area}", area);
    }
    return named;
}

// The city of the area list whose id is `id`, or nullptr.
const json* cityOf(const DemoContent& content, const std::string& id)
{
    if (auto* cities = Json::array(content.file("areas"), "17")) {
        for (const auto& city : *cities) {
            if (Json::textOr(city, "id") == id)
                return &city;
        }
    }
    return nullptr;
}

// Accepts a null object, so callers can pass the list of an unknown channel without testing it
// first.
const json* arrayOr(const json* object, std::string_view key)
{
    return object ? Json::array(*object, key) : nullptr;
}

DemoReply check(DemoApiContext& api, const DemoRequest& r)
{
    // Works on a copy, so the dates go into this reply and not into the content. Days 6 to 0 are
    // the same seven days paperIndex() serves.
    auto variable = api.content().file("check");
    variable["paper_min_date"] = api.day(6);
    variable["paper_max_date"] = api.day(0);
    return api.answer({ { "Message", api.succeed() }, { "variable", variable } }, r);
}

DemoReply channels(DemoApiContext& api, const DemoRequest& r)
{
    const auto& all = api.content().file("channels");
    json variable = { { "imgurl", Json::textOr(all, "imgurl") } };
    const std::string cid = r.field("cid");
    if (!cid.empty()) {
        // The sub-categories of one channel, for its grid.
        auto* sub = Json::object(all, "sub_classes");
        auto* list = sub ? Json::array(*sub, cid) : nullptr;
        // A channel without sub-categories gets an empty list and still a success.
        variable["class_news"] = list ? *list : json::array();
        return api.answer({ { "Message", api.succeed() }, { "variable", variable } }, r);
    }
    // The array test must come first: operator[] on a const json object is undefined for a key
    // that is absent.
    variable["class_news"] = Json::array(all, "class_news") ? all["class_news"] : json::array();
    variable["left_menus"] = Json::array(all, "left_menus") ? all["left_menus"] : json::array();
    // The city of the request's area code and its county, or the newspaper's home city.
    variable["city"] = Json::textOr(all, "city");
    variable["county"] = Json::textOr(all, "county");
    // City and county change together. An unknown city code leaves both defaults, so the request's
    // county is not paired with the home city; a known city without a county gives an empty
    // county.
    if (auto* city = cityOf(api.content(), r.field("city"))) {
        variable["city"] = Json::textOr(*city, "name");
        variable["county"] = r.field("county");
    }
    return api.answer({ { "Message", api.succeed() }, { "variable", variable } }, r);
}

// The name of the area a list request names ("city" code and "county" name) when the list
// answers by area ("home_area" and "area_rows", the local channel) and that area is not the
// list's own: the county, or the city when no county is chosen. Such an area's rows start
// with the list's "area_rows", which name it in place of "{area}".
std::optional<std::string> foreignArea(const DemoApiContext& api, const json* list, const DemoRequest& r)
{
    auto* home = list ? Json::object(*list, "home_area") : nullptr;
    if (!home || !arrayOr(list, "area_rows"))
        return std::nullopt;
    // "0" or nothing: the reader chose no city, so the list is the one of the channel's own area.
    const std::string city = r.field("city");
    const std::string county = r.field("county");
    if (city.empty() || city == "0")
        return std::nullopt;
    // With a home of city "5" and county "A", a request for "5" alone or "5" with "A" is the
    // list's own area, while "5" with "B" goes on and yields "B".
    if (city == Json::textOr(*home, "city") && (county.empty() || county == Json::textOr(*home, "county")))
        return std::nullopt;
    if (!county.empty())
        return county;
    auto* found = cityOf(api.content(), city);
    // A code missing from the area list stands in for the name itself.
    return found ? Json::textOr(*found, "name") : city;
}

DemoReply listPage(DemoApiContext& api, const DemoRequest& r)
{
    const std::string cid = r.field("cid");
    const std::string key = r.field("key");
    const int page = api.pageOf(r);
    const json* list = cid.empty() ? nullptr : api.content().entry("lists", cid);

    auto rows = json::array();
    // A request with neither cid nor key also comes this way and leaves the rows empty. With a
    // key, the channel's own rows are not used at all.
    if (cid.empty() || !key.empty()) {
        // A search, in the news search or in one channel: every article whose title or summary
        // holds the words.
        if (!key.empty()) {
            for (const auto& article : api.content().articles()) {
                if (api.contains(article, "title", key) || api.contains(article, "description", key))
                    rows.push_back(api.newsRow({ { "article", Json::textOr(article, "id") } }));
            }
        }
    } else {
        // The area's rows go in before the channel's, so they lead page 1 and push the others
        // back. Dereferencing "area_rows" relies on foreignArea() returning a value only when that
        // array exists.
        if (auto area = foreignArea(api, list, r)) {
            for (const auto& entry : *arrayOr(list, "area_rows")) {
                if (entry.is_object())
                    rows.push_back(api.newsRow(namingArea(entry, *area)));
            }
        }
        if (auto* entries = arrayOr(list, "rows")) {
            for (const auto& entry : *entries) {
                if (entry.is_object())
                    rows.push_back(api.newsRow(entry));
            }
        }
    }

    // Paging cuts the combined rows, after area rows and channel rows are joined. The head members
    // start out empty so that later pages and searches carry the same members as a first page.
    json variable = {
        { "list", api.pageSlice(rows, page) },
        { "style", list ? Json::int32(*list, "style") : 0 },
        { "ctime", static_cast<int32_t>(api.now()) },
        { "banner", "" },
        { "focus", json::array() },
        { "navs", json::array() },
        { "navs_new", json::array() },
    };
    // The head of a channel comes with its first page only, and never with a search.
    if (list && page == 1 && key.empty()) {
        variable["banner"] = Json::textOr(*list, "banner");
        if (auto* focus = Json::array(*list, "focus")) {
            for (const auto& entry : *focus)
                variable["focus"].push_back(api.newsRow(entry));
        }
        if (auto* navs = Json::array(*list, "navs"))
            variable["navs"] = *navs;
        if (auto* navs = Json::array(*list, "navs_new"))
            variable["navs_new"] = *navs;
    }
    return api.answer({ { "Message", api.succeed() }, { "variable", variable } }, r);
}

DemoReply newsArticle(DemoApiContext& api, const DemoRequest& r)
{
    // paperArticle() uses the same api.article() with the flag set to true.
    return api.article(r, false);
}

DemoReply commentPage(DemoApiContext& api, const DemoRequest& r)
{
    std::string func = r.field("func");
    // Without a func the thread belongs to "news": newsid 12 gives "news/12". postComment() and
    // remark() build the same key, and a change in one place would separate comments from their
    // article.
    const std::string thread = (func.empty() ? "news" : func) + "/" + r.field("newsid");
    const std::string reader = api.who(r);
    auto comments = api.orderedComments(thread);
    auto data = json::array();
    // Pages count from 1, so page 1 starts at index 0. A page past the end gives empty data, while
    // "cmtnum" still holds the full count.
    const size_t first = static_cast<size_t>(api.pageOf(r) - 1) * DemoApiContext::kPageSize;
    for (size_t i = first; i < comments.size() && i < first + DemoApiContext::kPageSize; ++i) {
        data.push_back(api.commentObject(*comments[i], reader, false));
        // The chain of comments this one quotes (its floors), nearest first, five at most.
        auto floors = json::array();
        // Follows replyTo from comment to comment until the store finds none: if C answers B and B
        // answers A, C's floors are B, then A. The cap also bounds the work for a long chain.
        for (auto* quoted = api.store().comment(comments[i]->replyTo); quoted && floors.size() < 5; quoted = api.store().comment(quoted->replyTo))
            floors.push_back({ { "id", quoted->id }, { "userid", quoted->userid }, { "username", quoted->username }, { "content", quoted->content } });
        // "pre_posts" is left out when nothing is quoted; back() is the comment pushed just above.
        if (!floors.empty())
            data.back()["pre_posts"] = floors;
    }
    return api.answer({ { "variable", { { "cmtnum", comments.size() }, { "data", data } } } }, r);
}

DemoReply postComment(DemoApiContext& api, const DemoRequest& r)
{
    // Trimming comes before the empty test, so a comment of blanks is refused.
    const std::string content = Text::trim(r.field("content"));
    const std::string newsid = r.field("newsid");
    if (content.empty())
        return api.answer(api.action("error", "comment_empty", "评论内容不能为空"), r);
    if (newsid.empty())
        return api.answer(api.action("error", "comment_no_target", "评论的文章不存在"), r);
    // The account may be null: guests can comment unless "cmtlogin" is 1, so each use of it below
    // needs its own test.
    auto* account = api.user(r);
    if (!account && Json::int32(api.content().file("check"), "cmtlogin") == 1)
        return api.answer(api.action("error", "need_login", "请先登录再发表评论"), r);

    DemoStore::Comment comment;
    std::string func = r.field("func");
    comment.thread = (func.empty() ? "news" : func) + "/" + newsid;
    comment.userid = account ? account->uid : 0;
    comment.username = account ? (account->nickname.empty() ? account->username : account->nickname) : "岱川网友";
    comment.avatar = account ? account->avatar : "";
    comment.area = account && !account->cityName.empty() ? account->cityName : "济南";
    comment.content = content;
    comment.time = api.now();
    // An unknown "pre_comment" is dropped and the text is posted as a plain comment, so replyTo
    // names a comment that existed at posting.
    if (api.store().comment(r.field("pre_comment")))
        comment.replyTo = r.field("pre_comment");
    // The comment is moved from here, and its id was not set above, so the id must be read from
    // `added`.
    const auto& added = api.store().addComment(std::move(comment));

    auto reply = api.action("success", "comment_succeed", "评论成功");
    reply["add_integral"] = account ? 2 : 0;
    reply["comment_data_id"] = added.id;
    return api.answer(reply, r);
}

DemoReply likeComment(DemoApiContext& api, const DemoRequest& r)
{
    const std::string id = r.field("comment_data_id");
    // Three outcomes: no value for an unknown comment, true for a new like, false for a repeated
    // one.
    auto liked = api.store().like(id, api.who(r));
    if (!liked)
        return api.answer(api.action("error", "comment_not_found", "这条评论不存在"), r);
    auto reply = *liked ? api.action("success", "remark_succeed", "点赞成功") : api.action("had_remark", "had_remark", "您已经赞过了");
    // The lookup needs no null test because like() has just found this id. Reading after the like
    // makes the count include it.
    reply["support"] = std::to_string(api.store().comment(id)->support);
    return api.answer(reply, r);
}

DemoReply remark(DemoApiContext& api, const DemoRequest& r)
{
    const std::string mood = r.field("remark");
    // The mood is checked before the store is touched, so only listed moods are recorded.
    if (std::find(DemoApiContext::moods().begin(), DemoApiContext::moods().end(), mood) == DemoApiContext::moods().end())
        return api.answer(api.action("error", "remark_unknown", "不认识的表态"), r);
    std::string func = r.field("func");
    const std::string thread = (func.empty() ? "news" : func) + "/" + r.field("newsid");
    // Testing for an earlier remark and adding the new one are a single call; false means nothing
    // new was added.
    if (!api.store().addRemark(thread, api.who(r), mood))
        return api.answer(api.action("had_remark", "had_remark", "您已经表过态了"), r);
    return api.answer(api.action("success", "remark_succeed", "表态成功"), r);
}

DemoReply vote(DemoApiContext& api, const DemoRequest& r)
{
    const std::string voteid = r.field("voteid");
    auto* vote = api.content().entry("votes", voteid);
    if (!vote)
        return api.answer(api.action("error", "vote_not_found", "这个投票不存在"), r);
    if (Json::int32(*vote, "open") != 1)
        return api.answer(api.action("error", "vote_closed", "投票已经结束"), r);

    std::vector<std::string> chosen;
    // One unknown option refuses the whole vote, even if the others are valid. Nothing is stored
    // until all options have been checked.
    for (auto& opid : Text::split(r.field("opid"), ",")) {
        bool known = false;
        if (auto* options = Json::array(*vote, "item")) {
            for (const auto& option : *options)
                known = known || Json::textOr(option, "opid") == opid;
        }
        if (!known)
            return api.answer(api.action("error", "vote_no_option", "请选择投票选项"), r);
        // Repeats are dropped before the options are counted, so "1,1" passes as a single choice
        // and "1,2" counts as two.
        if (std::find(chosen.begin(), chosen.end(), opid) == chosen.end())
            chosen.push_back(opid);
    }
    if (chosen.empty())
        return api.answer(api.action("error", "vote_no_option", "请选择投票选项"), r);
    // A vote without a "type" counts as single-choice.
    if (chosen.size() > 1 && Json::textOr(*vote, "type", "0") == "0")
        return api.answer(api.action("error", "vote_single", "这个投票只能选一项"), r);
    const std::string reader = api.who(r);
    // Must come before addVote(), whose result is not looked at.
    if (api.store().hasVoted(voteid, reader))
        return api.answer(api.action("error", "vote_had", "您已经投过票了"), r);
    api.store().addVote(voteid, reader, chosen);
    return api.answer(api.action("success", "vote_success", "投票成功"), r);
}

DemoReply inbox(DemoApiContext& api, const DemoRequest& r)
{
    const int64_t seen = Text::longLongValue(r.field("mid"));
    // Pointers are collected and sorted, so the content's list keeps its own order.
    std::vector<const nlohmann::json*> messages;
    if (auto* list = Json::array(api.content().file("messages"), "list")) {
        for (const auto& item : *list) {
            // Strictly greater, so the message the client already holds is not sent again: with 40
            // seen, mids 39 to 42 give 42, then 41.
            if (item.is_object() && Json::int64(item, "mid") > seen)
                messages.push_back(&item);
        }
    }
    // Newest first: the client keeps the first message's "mid" as the newest it has seen.
    std::stable_sort(messages.begin(), messages.end(), [](auto* a, auto* b) { return Json::int64(*a, "mid") > Json::int64(*b, "mid"); });
    auto items = json::array();
    for (auto* item : messages) {
        // The factor 60 turns the message's age from minutes into seconds.
        items.push_back({ { "id", Json::textOr(*item, "id") }, { "title", Json::textOr(*item, "title") },
            { "m", Json::textOr(*item, "m") }, { "ntime", api.time(60 * api.minutesAgo(*item)) },
            { "mid", Json::int64(*item, "mid") }, { "func", Json::textOr(*item, "func") }, { "url", Json::textOr(*item, "url") } });
    }
    return api.answer({ { "Message", api.succeed() }, { "variable", { { "list", items } } } }, r);
}

}

// news.php: the start-up check, the channels, the list pages and searches, the article, its
// comments, likes, mood remarks and votes, and the inbox.
std::span<const DemoRoute> newsRoutes()
{
    // Static, because the returned span refers to this array after the function has ended.
    // "comment" has two rows, told apart by act: "add" posts, an empty act reads.
    static const DemoRoute routes[] = {
        { "news.php", "check", "", check },
        { "news.php", "class", "", channels },
        { "news.php", "list", "", listPage },
        { "news.php", "detail", "", newsArticle },
        { "news.php", "comment", "add", postComment },
        { "news.php", "comment", "", commentPage },
        { "news.php", "comment_remark", "", likeComment },
        { "news.php", "remark", "", remark },
        { "news.php", "vote", "", vote },
        { "news.php", "push", "", inbox },
    };
    return routes;
}

}
