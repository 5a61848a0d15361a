/*
 * Holds what the handlers share: the reader's identity, times counted back from the server's
 * clock, paging, and the JSON for rows, votes, comments and whole articles. Fixed content comes
 * from m_content and what readers add from m_store; counts shown to the client are often the sum
 * of the two. The article is the largest user of the other methods: it names a comment thread and
 * a reader, then collects comments, related rows, moods and votes for them. Replies leave through
 * answer, which expands the body for the request's base address before turning it into text.
 */
#include "demo-server/DemoApiContext.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <ctime>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// Shared by newsRow and the related articles, so both carry the same switches. Each inner pair
// begins with a string, which makes nlohmann::json build an object here and not an array of
// arrays.
const json kDisplaySwitches = {
    { "show_date", 1 }, { "show_cmtnum", 1 }, { "show_cmtnum_0", 0 }, { "show_good", 1 }, { "show_good_0", 0 },
};

}

DemoApiContext::DemoApiContext(const DemoContent& content, DemoStore& store, std::function<int64_t()> now)
    : m_content(content)
    , m_store(store)
    , m_now(std::move(now))
{
}

const DemoStore::Account* DemoApiContext::user(const DemoRequest& request) const
{
    return m_store.user(request.field("userid"), request.field("auth"));
}

// Names the reader for votes, likes and moods. The prefix keeps accounts and devices apart: uid 5
// gives "u5", while a request without a valid login and with the sign "5" gives "d5".
std::string DemoApiContext::who(const DemoRequest& request) const
{
    if (auto* account = user(request))
        return "u" + std::to_string(account->uid);
    return "d" + request.field("sign");
}

std::string DemoApiContext::time(int64_t secondsAgo) const
{
    return localText(m_now() - secondsAgo, "%Y-%m-%d %H:%M:%S");
}

std::string DemoApiContext::day(int daysAgo) const
{
    // Widened before the multiplication, since 86400 times 24856 days or more no longer fits in a
    // 32-bit int.
    return localText(m_now() - int64_t(daysAgo) * 86400, "%Y-%m-%d");
}

// The result is in minutes while time() takes seconds, so callers multiply by 60: an "ago" of 90
// becomes 5400 seconds.
int64_t DemoApiContext::minutesAgo(const json& item) const
{
    return Json::int64(item, "ago");
}

DemoReply DemoApiContext::answer(const nlohmann::json& body, const DemoRequest& request, int status) const
{
    return { status, Json::dump(DemoContent::expand(body, request.baseUrl)) };
}

json DemoApiContext::action(std::string_view status, std::string_view msgcode, std::string_view msg) const
{
    return { { "status", status }, { "msgcode", msgcode }, { "msg", msg } };
}

const json& DemoApiContext::succeed() const
{
    static const json succeed = { { "messageval", "succeed" }, { "messagestr", "" } };
    return succeed;
}

std::string DemoApiContext::localText(int64_t secondsSince1970, const char* format) const
{
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm parts {};
    // Uses the time zone of the server process and fills a local struct, not the static one that
    // localtime shares. The longest format used in these methods gives 19 characters, well within
    // the buffer.
    localtime_r(&t, &parts);
    char text[40] = {};
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

bool DemoApiContext::contains(const json& item, std::string_view key, const std::string& needle) const
{
    // An empty needle is found in whatever text there is, so an empty search matches.
    return Json::textOr(item, key).find(needle) != std::string::npos;
}

int DemoApiContext::pageOf(const DemoRequest& request) const
{
    // Pages count from 1. The lower limit matters to pageSlice, where page 0 would become -1 and
    // then a huge size_t.
    return std::max(1, Text::intValue(request.field("page")));
}

json DemoApiContext::pageSlice(const json& rows, int page) const
{
    auto slice = json::array();
    // Page 1 starts at row 0 and page 3 at row 2 * kPageSize. A page past the end gives an empty
    // array, not an error.
    size_t first = static_cast<size_t>(page - 1) * kPageSize;
    for (size_t i = first; i < rows.size() && i < first + kPageSize; ++i)
        slice.push_back(rows[i]);
    return slice;
}

const std::vector<std::string>& DemoApiContext::moods()
{
    static const std::vector<std::string> moods { "good", "speechless", "bad", "sympathy" };
    return moods;
}

// ---- rows, votes, comments --------------------------------------------------------------------

nlohmann::json DemoApiContext::newsRow(const nlohmann::json& entry) const
{
    // The row is built in layers: first the values of the article that the entry names, then the
    // entry's own keys over them. If the article is unknown, the first layer is missing, and with
    // it the "title" that article() tests for.
    auto row = json::object();
    if (auto id = Json::text(entry, "article")) {
        if (auto* article = m_content.article(*id)) {
            const std::string thread = "news/" + *id;
            row["title"] = Json::textOr(*article, "title");
            row["description"] = Json::textOr(*article, "description");
            row["author"] = Json::textOr(*article, "author");
            row["src"] = Json::textOr(*article, "src");
            row["thumb"] = Json::textOr(*article, "thumb");
            row["ntime"] = time(60 * minutesAgo(*article));
            row["func"] = "news";
            row["funcstr"] = *id;
            row["cmtnum"] = std::to_string(m_store.comments(thread).size());
            auto* remarks = Json::object(*article, "remark");
            // The count in the content is a starting value to which the store's remarks are added:
            // 12 in the content and 3 in the store are sent as "15".
            row["good"] = std::to_string((remarks ? Json::int32(*remarks, "good") : 0) + m_store.remarkCount(thread, "good"));
            row["client_setting"] = kDisplaySwitches;
        }
    }
    // Runs after the article's values so that an entry can replace, say, the title. "article" and
    // "ago" only direct this method and are not sent.
    for (const auto& [key, value] : entry.items()) {
        if (key != "article" && key != "ago")
            row[key] = value;
    }
    // An entry's own age replaces the article's time, and also an "ntime" copied by the loop
    // above.
    if (Json::has(entry, "ago"))
        row["ntime"] = time(60 * minutesAgo(entry));
    return row;
}

nlohmann::json DemoApiContext::voteObject(const std::string& voteid, const std::string& who) const
{
    auto* vote = m_content.entry("votes", voteid);
    // An unknown vote gives a JSON null, which callers have to test for; article() leaves such
    // votes out.
    if (!vote)
        return nullptr;
    auto items = json::array();
    int32_t sum = 0;
    if (auto* options = Json::array(*vote, "item")) {
        for (const auto& option : *options) {
            std::string opid = Json::textOr(option, "opid");
            // Each option starts from the number in the content; with 120 there and 3 extra votes
            // in the store it shows 123.
            int32_t num = Json::int32(option, "num") + m_store.extraVotes(voteid, opid);
            sum += num;
            items.push_back({ { "opid", opid }, { "name", Json::textOr(option, "name") }, { "num", num } });
        }
    }
    // Voters are counted apart from the options' sum, so "total" and "sum" can differ. Only the
    // first 10 characters of the time, the day, go into "date".
    int32_t voters = Json::int32(*vote, "voters") + m_store.voters(voteid);
    return {
        { "voteid", voteid },
        { "title", Json::textOr(*vote, "title") },
        { "date", time(60 * minutesAgo(*vote)).substr(0, 10) },
        { "total", std::to_string(voters) }, // the title row adds "人"
        { "sum", sum },
        { "open", Json::int32(*vote, "open") },
        { "tpl", Json::textOr(*vote, "tpl", "vote") },
        { "type", Json::textOr(*vote, "type", "0") },
        { "is_voted", m_store.hasVoted(voteid, who) ? 1 : 0 },
        { "item", items },
    };
}

std::vector<const DemoStore::Comment*> DemoApiContext::orderedComments(const std::string& thread) const
{
    // Hot comments first, most liked first; then the others, newest first.
    auto all = m_store.comments(thread);
    // The plain comments are not sorted here: their newest-first order has to come from
    // m_store.comments. The stable algorithms keep that order within each group, and also among
    // hot comments with equal support.
    std::stable_partition(all.begin(), all.end(), [](const DemoStore::Comment* c) { return c->hot; });
    auto firstPlain = std::find_if(all.begin(), all.end(), [](const DemoStore::Comment* c) { return !c->hot; });
    std::stable_sort(all.begin(), firstPlain, [](auto* a, auto* b) { return a->support > b->support; });
    return all;
}

nlohmann::json DemoApiContext::commentObject(const DemoStore::Comment& comment, const std::string& who, bool forArticle) const
{
    auto thread = m_store.comments(comment.thread);
    // Replies are counted by going through the whole thread, so building objects for a long list
    // repeats that walk for each comment.
    auto replies = std::count_if(thread.begin(), thread.end(), [&](auto* c) { return c->replyTo == comment.id; });
    // Cuts the kind off the thread's name: "news/12" gives "12". Without a slash, find returns
    // npos, which plus 1 wraps to 0, and the whole name is kept.
    auto docid = comment.thread.substr(comment.thread.find('/') + 1);
    json object = {
        { "id", comment.id },
        { "docid", docid },
        { "userid", comment.userid },
        { "username", comment.username },
        { "addtime", localText(comment.time, "%Y-%m-%d %H:%M:%S") },
        { "area", comment.area },
        { "content", comment.content },
        { "support", std::to_string(comment.support) },
        { "reply", static_cast<int>(replies) },
        { "avatar", comment.avatar },
        { "status", comment.hot ? 2 : 1 },
    };
    // The article's short list does without the reader's like and the quoted comment.
    if (forArticle)
        return object;
    object["is_support"] = m_store.liked(comment.id, who) ? 1 : 0;
    // The quote is left out when the comment isn't a reply, and also when the store no longer
    // finds the one it answers.
    if (auto* quoted = comment.replyTo.empty() ? nullptr : m_store.comment(comment.replyTo)) {
        object["pre_comment"] = { { "id", quoted->id }, { "username", quoted->username }, { "content", quoted->content } };
    }
    return object;
}

// ---- the article ------------------------------------------------------------------------------

DemoReply DemoApiContext::article(const DemoRequest& r, bool paper) const
{
    const std::string id = r.field("id");
    const json* article = m_content.article(id);
    if (!article)
        return answer({ { "Message", { { "messageval", "news_not_found" }, { "messagestr", "这篇文章不存在或已经删除" } } } }, r);
    // An article whose content says "level" "no_rights" is only for readers with a real name in
    // their profile; the others are sent to complete it.
    if (Json::textOr(*article, "level") == "no_rights") {
        const auto* reader = user(r);
        if (!reader || reader->realname.empty())
            return answer({ { "level", "no_rights" }, { "error", "请先完善个人资料" } }, r);
    }

    // The thread keeps the comments and moods of a printed article apart from those of a news
    // article with the same id. The "news/" form must stay equal to the one in newsRow, or lists
    // and articles would show different counts.
    const std::string thread = paper ? "paper/" + r.field("date") + "_" + r.field("banci") + "_" + id : "news/" + id;
    const std::string reader = who(r);
    const std::string when = time(60 * minutesAgo(*article));
    json v = {
        { "id", id },
        { "title", Json::textOr(*article, "title") },
        { "leadtitle", Json::textOr(*article, "leadtitle") },
        { "subtitle", Json::textOr(*article, "subtitle") },
        { "description", Json::textOr(*article, "description") },
        { "author", Json::textOr(*article, "author") },
        { "src", Json::textOr(*article, "src") },
        { "ntime", when },
        { "utime", when },
        { "endtime", "" },
        { "thumb", Json::textOr(*article, "thumb") },
        { "url", "{base}/web/news/" + id + ".html" },
        { "sourceurl", "" },
        { "join", 0 },
        { "share", 1 },
        { "comment", 1 },
        { "cmtlogin", Json::int32(m_content.file("check"), "cmtlogin") },
        { "cmtstyle", Json::has(*article, "cmtstyle") ? Json::int32(*article, "cmtstyle") : 1 },
    };

    // This is a copy, so replacing it with records below leaves the content as it was. The array
    // test comes first because the const article must not be read at a missing key.
    auto pictures = Json::array(*article, "imgs") ? (*article)["imgs"] : json::array();
    std::string text = Json::textOr(*article, "text");
    if (paper) {
        // A printed-paper article lists its pictures as rows with captions, not inside the text.
        text = Text::replaceAll(text, "[QOIMG]", "");
        // Captions belong to pictures by position. With three pictures and two captions the third
        // gets an empty "intro".
        auto* captions = Json::array(*article, "captions");
        auto records = json::array();
        for (size_t i = 0; i < pictures.size(); ++i) {
            std::string caption = captions && i < captions->size() ? Json::textOf((*captions)[i]).value_or("") : "";
            records.push_back({ { "url", pictures[i] }, { "intro", caption }, { "size", "600,400" } });
        }
        pictures = records;
    }
    v["text"] = text;
    v["img"] = pictures;
    for (const char* key : { "picsgroup", "video" }) {
        if (auto* value = Json::member(*article, key))
            v[key] = *value;
    }

    auto comments = orderedComments(thread);
    // Counts the whole thread, while "cmts" takes at most three hot comments. As orderedComments
    // puts hot ones first by likes, these are the most liked: with 10 comments, 5 of them hot, the
    // reply has 10 and 3.
    v["cmtnum"] = comments.size();
    v["cmts"] = json::array();
    for (auto* comment : comments) {
        if (comment->hot && v["cmts"].size() < 3)
            v["cmts"].push_back(commentObject(*comment, reader, true));
    }

    // Step 1 fills the "dn" keys and step -1 the "un" keys; without a neighbour on that side its
    // keys are absent.
    if (auto* next = m_content.neighbour(id, 1)) {
        v["dnid"] = Json::textOr(*next, "id");
        v["dntitle"] = Json::textOr(*next, "title");
        v["dnthumb"] = Json::textOr(*next, "thumb");
    }
    if (auto* previous = m_content.neighbour(id, -1)) {
        v["unid"] = Json::textOr(*previous, "id");
        v["untitle"] = Json::textOr(*previous, "title");
        v["unthumb"] = Json::textOr(*previous, "thumb");
    }

    v["relation"] = json::array();
    if (auto* related = Json::array(*article, "relation")) {
        for (const auto& rid : *related) {
            auto row = newsRow({ { "article", Json::textOf(rid).value_or("") } });
            // newsRow sets the title together with the other article values, so this test also
            // makes sure that the keys read below exist. Related ids without an article are
            // skipped.
            if (!Json::has(row, "title"))
                continue;
            v["relation"].push_back({ { "m", "news" }, { "id", row["funcstr"] }, { "title", row["title"] },
                { "thumb", row["thumb"] }, { "inputtime", row["ntime"] }, { "good", row["good"] },
                { "cmtnum", row["cmtnum"] }, { "client_setting", kDisplaySwitches } });
        }
    }

    if (auto* ad = Json::object(m_content.file("articles"), "footad"); ad && !paper)
        v["footad"] = *ad;

    auto* remarks = Json::object(*article, "remark");
    // "remark" holds this reader's own choice, and the loop adds a total for each mood beside it,
    // computed like "good" in newsRow.
    json remark = { { "remark", m_store.remark(thread, reader) } };
    for (const auto& mood : moods())
        remark[mood] = (remarks ? Json::int32(*remarks, mood) : 0) + m_store.remarkCount(thread, mood);
    v["remark"] = remark;

    v["votes"] = json::array();
    if (auto* votes = Json::array(*article, "votes")) {
        for (const auto& voteid : *votes) {
            auto vote = voteObject(Json::textOf(voteid).value_or(""), reader);
            if (!vote.is_null())
                v["votes"].push_back(vote);
        }
    }
    return answer({ { "Message", succeed() }, { "add_integral", 0 }, { "variable", v } }, r);
}

}
