/*
 * Rewrites the demo server's normal replies into ones that strain a client: some become very
 * large, others are filled with entries whose fields are missing or of the wrong kind. Each of the
 * two entry points picks a rewriter by the request's script and action, and returns the reply
 * unchanged when none fits. A rewriter parses the normal body, replaces chosen members and
 * serialises it again, so the members it leaves alone stay as served. The longest lists take
 * another path: a placeholder goes into the JSON value and is swapped for hand-written text after
 * serialising.
 */
#include "demo-server/DemoHostile.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

bool is(const DemoRequest& request, std::string_view script, std::string_view m)
{
    return request.script == script && request.m == m;
}

// The normal reply's JSON when it is an object of a 200 answer; nothing otherwise.
std::optional<json> readable(const DemoReply& normal)
{
    // An empty result tells the rewriters to hand the normal reply back untouched, so error
    // answers are not altered.
    if (normal.status != 200)
        return std::nullopt;
    return Json::parseObject(normal.body);
}

// The normal reply with `body` in place of its own.
DemoReply with(DemoReply normal, const json& body)
{
    normal.body = Json::dump(body);
    return normal;
}

// A news.php or paper.php reply whose "Message" says it succeeded, with its "variable" object.
json* succeededVariable(json& reply)
{
    auto* message = Json::object(reply, "Message");
    if (!message)
        return nullptr;
    // Either sign of success is enough, since an answer may carry "succeed" in "messageval" with
    // an empty "messagestr".
    const std::string said = Json::textOr(*message, "messagestr");
    const std::string value = Json::textOr(*message, "messageval");
    if (said != "success" && value != "succeed")
        return nullptr;
    // The pointer leads into `reply`, so the caller must keep that value alive while using it.
    return Json::object(reply, "variable") ? &reply["variable"] : nullptr;
}

// The long lists of a flood are written as JSON text: built as values, their tens of thousands
// of entries would cost seconds in a debug build. The list goes where the reply holds kSlot.
constexpr std::string_view kSlot = "@flood-list@";

std::string spliced(const json& reply, const std::string& list)
{
    std::string body = Json::dump(reply);
    // The marker is the slot written as a JSON string, quotes included, so the replacement swaps a
    // whole string value for the list and leaves no stray quotes around it. Only the first
    // occurrence is replaced.
    std::string marker;
    Json::appendString(marker, kSlot);
    if (auto at = body.find(marker); at != std::string::npos)
        body.replace(at, marker.size(), list);
    return body;
}

// One JSON object written member by member.
class ObjectText {
public:
    // The braces follow the object's lifetime: the constructor opens, the destructor closes.
    // Nothing else may be appended to `out` until the object is gone, or it would land inside the
    // braces.
    explicit ObjectText(std::string& out)
        : m_out(out)
    {
        m_out += '{';
    }
    ~ObjectText() { m_out += '}'; }
    ObjectText& text(std::string_view key, std::string_view value)
    {
        name(key);
        Json::appendString(m_out, value);
        return *this;
    }
    ObjectText& number(std::string_view key, int64_t value)
    {
        name(key);
        Json::appendNumber(m_out, value);
        return *this;
    }
    // A member whose value is JSON text already.
    ObjectText& raw(std::string_view key, std::string_view value)
    {
        // Appended without escaping or checking, so it must be one complete JSON value or the
        // whole reply becomes unreadable.
        name(key);
        m_out += value;
        return *this;
    }

private:
    void name(std::string_view key)
    {
        // The last character shows whether this is the first member: right after the constructor
        // it is '{' and no comma is due. A text "id" of "7" and then a number "mid" of 3 give
        // {"id":"7","mid":3}.
        if (m_out.back() != '{')
            m_out += ',';
        Json::appendString(m_out, key);
        m_out += ':';
    }
    std::string& m_out;
};

// `entries`, then entries no list can use: an empty object and values that are no object at all
// (`text` among them).
json withUnusable(json entries, const char* text)
{
    for (json value : { json::object(), json(nullptr), json(7), json(text), json::array() })
        entries.push_back(std::move(value));
    return entries;
}

// About `bytes` of text, whole sentences repeated, a paragraph each.
std::string longText(size_t bytes)
{
    static const std::string sentence = "岱川日报记者从市有关部门获悉，老城片区改造工程进展顺利，各项工作正在有序推进。\n";
    std::string text;
    // Room for one more sentence than asked, because the loop stops only once the target is
    // reached. The result is at least `bytes` long, overshoots by less than a sentence and never
    // ends in the middle of a multi-byte character.
    text.reserve(bytes + sentence.size());
    while (text.size() < bytes)
        text += sentence;
    return text;
}

// ---- the printed paper ------------------------------------------------------------------------

DemoReply floodPaper(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    const json* pages = variable ? Json::array(*variable, "list") : nullptr;
    // The loop below takes pages by `i % pages->size()`, so an empty list must be turned away
    // here.
    if (!pages || pages->empty())
        return normal;
    // Each edition the picture of a served page, and areas of the served ones, in turn.
    std::vector<std::string> areas;
    // The areas of all served pages go into one pool, already serialised, so that the long loop
    // only copies strings.
    for (const auto& page : *pages) {
        if (const auto* list = Json::array(page, "areas")) {
            for (const auto& area : *list)
                areas.push_back(Json::dump(area));
        }
    }
    std::string list = "[";
    for (size_t i = 0; i < DemoHostile::kFloodEditions; ++i) {
        const json& served = (*pages)[i % pages->size()];
        const std::string banci = Text::format("%04zu", i + 1);
        std::string editionAreas = "[";
        for (size_t a = 0; a < DemoHostile::kFloodAreasPerEdition && !areas.empty(); ++a) {
            if (a > 0)
                editionAreas += ',';
            // Each edition continues in the pool where the one before it stopped. If an edition
            // held 3 areas and the pool 5, the first would take 0, 1, 2 and the second 3, 4, 0.
            editionAreas += areas[(i * DemoHostile::kFloodAreasPerEdition + a) % areas.size()];
        }
        editionAreas += ']';
        if (i > 0)
            list += ',';
        // This temporary is destroyed at the end of the statement, which writes the closing brace
        // before the next round adds its comma.
        ObjectText(list)
            .text("banci", banci)
            .text("bname", "第" + banci + "版 " + Json::textOr(served, "bname"))
            .text("cover", Json::textOr(served, "cover"))
            .text("thumb", Json::textOr(served, "thumb"))
            .raw("areas", editionAreas);
    }
    // The list text must be complete before the slot is assigned to "list", because that
    // assignment destroys the served pages the loop reads from.
    list += ']';
    (*variable)["list"] = kSlot;
    normal.body = spliced(*reply, list);
    return normal;
}

DemoReply junkPaper(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    const json* pages = variable ? Json::array(*variable, "list") : nullptr;
    if (!pages || pages->empty())
        return normal;
    // `served` refers into the list that is replaced below. The new list is built completely from
    // copies of its fields before the assignment, so the reference is not used afterwards.
    const json& served = pages->front();
    const std::string cover = Json::textOr(served, "cover");
    // No entry is an edition: each lacks its number or its picture, or has them of the wrong kind.
    (*variable)["list"] = withUnusable(json::array({
        { { "bname", Json::textOr(served, "bname") }, { "cover", cover }, { "areas", served.value("areas", json::array()) } },
        { { "banci", Json::textOr(served, "banci") }, { "bname", Json::textOr(served, "bname") }, { "areas", json::array() } },
        { { "banci", "" }, { "cover", cover } },
        { { "banci", 1.5 }, { "cover", cover } },
        { { "banci", json::object() }, { "cover", json::array() } },
        { { "banci", "02" }, { "cover", nullptr } },
    }), "01");
    return with(std::move(normal), *reply);
}

// ---- the inbox --------------------------------------------------------------------------------

DemoReply floodInbox(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    // No served list is needed here: none of it is read, and the assignment below creates "list"
    // if the reply has none.
    if (!variable)
        return normal;
    // Newest first, numbered above every served message, about articles the server does not have.
    std::string list = "[";
    // Counts down and stops before 0, which suits an unsigned counter. The last row has n = 1, so
    // its id is the text "2000001" and its mid the number 1000001.
    for (size_t n = DemoHostile::kFloodMessages; n > 0; --n) {
        if (n < DemoHostile::kFloodMessages)
            list += ',';
        ObjectText(list)
            .text("id", std::to_string(2'000'000 + n))
            .text("title", Text::format("读者来信第%zu条", n))
            .text("m", "news")
            .text("ntime", "2024-01-01 08:00:00")
            .number("mid", int64_t(1'000'000 + n))
            .text("func", "")
            .text("url", "");
    }
    list += ']';
    (*variable)["list"] = kSlot;
    normal.body = spliced(*reply, list);
    return normal;
}

DemoReply junkInbox(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    if (!variable)
        return normal;
    // The lowest 64-bit integer as text; a later row carries the same value as a number, so both
    // spellings occur among the ids.
    const json huge = "-9223372036854775808";
    (*variable)["list"] = withUnusable(json::array({
        // Ids of the wrong kind: no message can be told apart by them.
        { { "id", "1e+308" }, { "title", "编号是小数的消息" }, { "m", "news" }, { "mid", 1 } },
        { { "id", huge }, { "title", "编号是负数文本的消息" }, { "m", "news" }, { "mid", 2 } },
        { { "id", std::numeric_limits<int64_t>::min() }, { "title", "编号为负的消息" }, { "m", "news" }, { "mid", 3 } },
        { { "id", 1e308 }, { "title", "编号是大小数的消息" }, { "m", "news" }, { "mid", 4 } },
        { { "id", { { "n", 1 } } }, { "title", "编号是对象的消息" }, { "m", "news" }, { "mid", 5 } },
        { { "id", json::array({ 1 }) }, { "title", "编号是数组的消息" }, { "m", "news" }, { "mid", 6 } },
        // Good ids with mids of the wrong kind.
        { { "id", "9001" }, { "title", "序号是小数的消息" }, { "m", "news" }, { "mid", "1e+308" } },
        { { "id", "9002" }, { "title", "序号为负的消息" }, { "m", "news" }, { "mid", std::numeric_limits<int64_t>::min() } },
        { { "id", "9003" }, { "title", "序号是对象的消息" }, { "m", "news" }, { "mid", json::object() } },
        // Without id, without title, with an empty one, with one of the wrong kind.
        { { "title", "没有编号的消息" }, { "m", "news" }, { "mid", 7 } },
        { { "id", nullptr }, { "title", "编号为空的消息" }, { "m", "news" }, { "mid", 8 } },
        { { "id", "9004" }, { "m", "news" }, { "mid", 9 } },
        { { "id", "9005" }, { "title", "" }, { "m", "news" }, { "mid", 10 } },
        { { "id", "9006" }, { "title", json::object() }, { "m", "news" }, { "mid", 11 } },
        { { "m", "web" }, { "title", "没有地址的网页消息" } },
    }), "消息");
    return with(std::move(normal), *reply);
}

// ---- the channels -----------------------------------------------------------------------------

DemoReply floodChannels(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    const json* served = variable ? Json::array(*variable, "class_news") : nullptr;
    if (!served || served->empty())
        return normal;
    auto channels = json::array();
    for (size_t i = 0; i < DemoHostile::kFloodChannels; ++i) {
        // Each channel is a full copy of a served one, taken in turn, so it keeps fields not named
        // here. The three overwritten below make it distinct: the first gets id "5000", a name
        // ending in 0001 and order "0".
        json channel = (*served)[i % served->size()];
        channel["id"] = std::to_string(5'000 + i);
        channel["typename"] = Text::format("频道%04zu", i + 1);
        channel["disporder"] = std::to_string(i);
        channels.push_back(std::move(channel));
    }
    (*variable)["class_news"] = std::move(channels);
    return with(std::move(normal), *reply);
}

// Entries without an id or a name, or with them of the wrong kind, made from a served one.
json junkEntries(const json& served)
{
    // Each variant starts as a copy of the served entry, so that its other fields stay plausible
    // and only the id or name is spoilt. `served` must be an object, because erasing by key throws
    // for other kinds of JSON value.
    json withoutId = served;
    withoutId.erase("id");
    json withoutName = served;
    withoutName.erase("typename");
    json wrongKinds = served;
    wrongKinds["id"] = json::object();
    wrongKinds["typename"] = json::array({ "要闻" });
    json nulls = served;
    nulls["id"] = nullptr;
    nulls["typename"] = nullptr;
    json empty = served;
    empty["id"] = "";
    empty["typename"] = "";
    // The last five owe nothing to the served entry: an empty object, null, a number, a text and
    // an empty array.
    return json::array({ withoutId, withoutName, wrongKinds, nulls, empty, json::object(), nullptr, 5, "要闻", json::array() });
}

DemoReply junkChannels(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    const json* served = variable ? Json::array(*variable, "class_news") : nullptr;
    if (!served || served->empty())
        return normal;
    (*variable)["class_news"] = junkEntries(served->front());
    // Menus are optional: a reply without them, or with an empty list, keeps what it has, while
    // the channels, city and county are replaced either way.
    if (const json* menus = Json::array(*variable, "left_menus"); menus && !menus->empty())
        (*variable)["left_menus"] = junkEntries(menus->front());
    (*variable)["city"] = json::object();
    (*variable)["county"] = 7;
    return with(std::move(normal), *reply);
}

// ---- the areas --------------------------------------------------------------------------------

DemoReply floodAreas(const DemoRequest& request, DemoReply normal)
{
    auto reply = readable(normal);
    // This answer reports success in a top-level "status", not in the "Message" that
    // succeededVariable looks at.
    if (!reply || Json::textOr(*reply, "status") != "success")
        return normal;
    const std::string pid = request.field("pid");
    // The pid decides the shape of the rows: "17" gives cities, each with an empty county list,
    // and any other value gives counties.
    const bool cities = pid == "17";
    const size_t count = cities ? DemoHostile::kFloodCities : DemoHostile::kFloodCounties;
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        // A named object, so that either branch can add its own members. Its destructor closes the
        // brace at the end of each round, before the next comma.
        ObjectText area(list);
        if (cities) {
            area.text("id", std::to_string(700'000 + i)).text("name", Text::format("城市%05zu", i + 1));
            area.number("is_open", 1).raw("county", "[]");
        } else {
            // The id is the pid followed by a six-digit counter from 0, while the name counts from
            // 1: for pid "12", the fourth row has id "12000003" and the number 000004 in its name.
            area.text("id", pid + Text::format("%06zu", i)).text("name", Text::format("区县%06zu", i + 1)).number("is_open", 1);
        }
    }
    list += ']';
    (*reply)["data"] = kSlot;
    normal.body = spliced(*reply, list);
    return normal;
}

// ---- the questions ----------------------------------------------------------------------------

DemoReply junkQuestions(DemoReply normal)
{
    auto reply = readable(normal);
    // "data" must be an object for the rewrite to happen, yet nothing of it is kept. The new one
    // has the keys "cats", "data", "pages" and "news" with unusable contents, such as a text for
    // the page count.
    if (!reply || !Json::object(*reply, "data"))
        return normal;
    (*reply)["data"] = {
        { "cats", json::array({ nullptr, 7, "城建", { { "catid", json::object() }, { "catname", json::array() } }, json::object() }) },
        { "data",
            withUnusable(json::array({
                { { "question", 12 }, { "content", nullptr }, { "imgs", "pic:q1_1.jpg" }, { "ask_time", json::array() },
                    { "answer", json::object() }, { "userid", -1 }, { "catid", 1e308 } },
                { { "question", "只有问题的一行" } },
                { { "imgs", json::array({ nullptr, 5, json::object(), "" }) }, { "answer_time", "不是时间" } },
            }), "问题") },
        { "pages", "很多" },
        { "news", json::array({ nullptr, json::object(), { { "title", 5 } }, "新闻" }) },
    };
    return with(std::move(normal), *reply);
}

// ---- long texts -------------------------------------------------------------------------------

DemoReply floodProfile(DemoReply normal)
{
    auto reply = readable(normal);
    // There is no check for success here: any 200 answer that is a JSON object gets the long
    // "msg", whatever it reported.
    if (!reply)
        return normal;
    (*reply)["msg"] = longText(DemoHostile::kFloodTextBytes);
    return with(std::move(normal), *reply);
}

DemoReply floodArticle(DemoReply normal)
{
    auto reply = readable(normal);
    json* variable = reply ? succeededVariable(*reply) : nullptr;
    // Only "text" is replaced, or added if absent; the article's other fields stay as served.
    if (!variable)
        return normal;
    (*variable)["text"] = longText(DemoHostile::kFloodTextBytes);
    return with(std::move(normal), *reply);
}

}

DemoReply DemoHostile::flood(const DemoRequest& request, DemoReply normal)
{
    if (is(request, "paper.php", "index"))
        return floodPaper(std::move(normal));
    if (is(request, "news.php", "push"))
        return floodInbox(std::move(normal));
    if (is(request, "news.php", "class"))
        return floodChannels(std::move(normal));
    // The one rewriter that also needs the request, since the pid in it selects cities or
    // counties.
    if (is(request, "user.php", "area"))
        return floodAreas(request, std::move(normal));
    if (is(request, "user.php", "profile"))
        return floodProfile(std::move(normal));
    if (is(request, "news.php", "detail"))
        return floodArticle(std::move(normal));
    return normal;
}

DemoReply DemoHostile::junk(const DemoRequest& request, DemoReply normal)
{
    if (is(request, "paper.php", "index"))
        return junkPaper(std::move(normal));
    if (is(request, "news.php", "push"))
        return junkInbox(std::move(normal));
    if (is(request, "news.php", "class"))
        return junkChannels(std::move(normal));
    if (is(request, "ask.php", "index"))
        return junkQuestions(std::move(normal));
    // Area, profile and article requests, which flood rewrites, end up here unchanged; the
    // question list, in turn, is altered only by junk.
    return normal;
}

}
