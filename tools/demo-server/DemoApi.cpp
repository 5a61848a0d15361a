#include "demo-server/DemoApi.h"

#include "platform/base/Json.h"
#include "platform/base/Md5.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// A copy of a row entry with "{area}" in its texts replaced by the area's name.
json namingArea(const json& entry, const std::string& area)
{
    auto named = entry;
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

const json* arrayOr(const json* object, std::string_view key)
{
    return object ? Json::array(*object, key) : nullptr;
}

}

DemoApi::DemoApi(const DemoContent& content, DemoStore& store, std::function<int64_t()> now)
    : m_context(content, store, std::move(now))
{
}

DemoReply DemoApi::handle(const DemoRequest& r)
{
    const std::string& m = r.m;
    const std::string& act = r.act;
    if (r.script == "news.php") {
        if (m == "check")
            return check(r);
        if (m == "class")
            return channels(r);
        if (m == "list")
            return listPage(r);
        if (m == "detail")
            return m_context.article(r, false);
        if (m == "comment")
            return act == "add" ? postComment(r) : commentPage(r);
        if (m == "comment_remark")
            return likeComment(r);
        if (m == "remark")
            return remark(r);
        if (m == "vote")
            return vote(r);
        if (m == "zview")
            return topic(r);
        if (m == "push")
            return inbox(r);
    } else if (r.script == "user.php") {
        if (m == "login")
            return login(r);
        if (m == "gencode")
            return sendCode(r, true);
        if (m == "regmobile")
            return registration(r);
        if (m == "profile")
            return profile(r);
        if (m == "avatar")
            return avatarAddress(r);
        if (m == "getpass")
            return recoverPassword(r);
        if (m == "integral" && r.field("act") == "share")
            m_context.store().addShareReward({ m_context.who(r), r.field("share_type"), r.field("func") });
        if (m == "integral")
            return m_context.answer({ { "status", 1 }, { "msg", "分享成功，积分+5" }, { "data", { { "add_integral", 5 } } } }, r);
        if (m == "area")
            return areas(r);
    } else if (r.script == "paper.php") {
        if (m == "index")
            return paperIndex(r);
        if (m == "detail")
            return m_context.article(r, true);
    } else if (r.script == "ask.php") {
        if (m == "index" || m == "mine")
            return questions(r, m == "mine");
        if (m == "question")
            return askQuestion(r);
    } else if (r.script == "service.php") {
        if (m == "weather")
            return weather(r);
    } else if (r.script == "upload.php") {
        return upload(r);
    } else if (r.script == "ads.php") {
        if (m == "log")
            return m_context.answer({ { "status", "success" } }, r);
    } else if (r.script == "active.php") {
        if (m == "join")
            return enrolment(r);
    }
    return m_context.answer({ { "Message", { { "messageval", "unknown_operation" }, { "messagestr", "未知的请求" } } } }, r, 404);
}

const DemoStore::Account* DemoApi::user(const DemoRequest& request) const
{
    return m_context.user(request);
}

nlohmann::json DemoApi::topicRow(const nlohmann::json& entry) const
{
    // Topic rows carry their summary as "abstract".
    auto row = m_context.newsRow(entry);
    if (!Json::has(row, "abstract"))
        row["abstract"] = Json::textOr(row, "description");
    return row;
}

// ---- news.php ---------------------------------------------------------------------------------

DemoReply DemoApi::check(const DemoRequest& r)
{
    auto variable = m_context.content().file("check");
    variable["paper_min_date"] = m_context.day(6);
    variable["paper_max_date"] = m_context.day(0);
    return m_context.answer({ { "Message", m_context.succeed() }, { "variable", variable } }, r);
}

DemoReply DemoApi::channels(const DemoRequest& r)
{
    const auto& all = m_context.content().file("channels");
    json variable = { { "imgurl", Json::textOr(all, "imgurl") } };
    const std::string cid = r.field("cid");
    if (!cid.empty()) {
        // The sub-categories of one channel, for its grid.
        auto* sub = Json::object(all, "sub_classes");
        auto* list = sub ? Json::array(*sub, cid) : nullptr;
        variable["class_news"] = list ? *list : json::array();
        return m_context.answer({ { "Message", m_context.succeed() }, { "variable", variable } }, r);
    }
    variable["class_news"] = Json::array(all, "class_news") ? all["class_news"] : json::array();
    variable["left_menus"] = Json::array(all, "left_menus") ? all["left_menus"] : json::array();
    // The city of the request's area code and its county, or the newspaper's home city.
    variable["city"] = Json::textOr(all, "city");
    variable["county"] = Json::textOr(all, "county");
    if (auto* city = cityOf(m_context.content(), r.field("city"))) {
        variable["city"] = Json::textOr(*city, "name");
        variable["county"] = r.field("county");
    }
    return m_context.answer({ { "Message", m_context.succeed() }, { "variable", variable } }, r);
}

std::optional<std::string> DemoApi::foreignArea(const json* list, const DemoRequest& r) const
{
    auto* home = list ? Json::object(*list, "home_area") : nullptr;
    if (!home || !arrayOr(list, "area_rows"))
        return std::nullopt;
    // "0" or nothing: the reader chose no city, so the list is the one of the channel's own area.
    const std::string city = r.field("city");
    const std::string county = r.field("county");
    if (city.empty() || city == "0")
        return std::nullopt;
    if (city == Json::textOr(*home, "city") && (county.empty() || county == Json::textOr(*home, "county")))
        return std::nullopt;
    if (!county.empty())
        return county;
    auto* found = cityOf(m_context.content(), city);
    return found ? Json::textOr(*found, "name") : city;
}

DemoReply DemoApi::listPage(const DemoRequest& r)
{
    const std::string cid = r.field("cid");
    const std::string key = r.field("key");
    const int page = m_context.pageOf(r);
    const json* list = cid.empty() ? nullptr : m_context.content().entry("lists", cid);

    auto rows = json::array();
    if (cid.empty() || !key.empty()) {
        // A search, in the news search or in one channel: every article whose title or summary
        // holds the words.
        if (!key.empty()) {
            for (const auto& article : m_context.content().articles()) {
                if (m_context.contains(article, "title", key) || m_context.contains(article, "description", key))
                    rows.push_back(m_context.newsRow({ { "article", Json::textOr(article, "id") } }));
            }
        }
    } else {
        if (auto area = foreignArea(list, r)) {
            for (const auto& entry : *arrayOr(list, "area_rows")) {
                if (entry.is_object())
                    rows.push_back(m_context.newsRow(namingArea(entry, *area)));
            }
        }
        if (auto* entries = arrayOr(list, "rows")) {
            for (const auto& entry : *entries) {
                if (entry.is_object())
                    rows.push_back(m_context.newsRow(entry));
            }
        }
    }

    json variable = {
        { "list", m_context.pageSlice(rows, page) },
        { "style", list ? Json::int32(*list, "style") : 0 },
        { "ctime", static_cast<int32_t>(m_context.now()) },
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
                variable["focus"].push_back(m_context.newsRow(entry));
        }
        if (auto* navs = Json::array(*list, "navs"))
            variable["navs"] = *navs;
        if (auto* navs = Json::array(*list, "navs_new"))
            variable["navs_new"] = *navs;
    }
    return m_context.answer({ { "Message", m_context.succeed() }, { "variable", variable } }, r);
}

DemoReply DemoApi::commentPage(const DemoRequest& r)
{
    std::string func = r.field("func");
    const std::string thread = (func.empty() ? "news" : func) + "/" + r.field("newsid");
    const std::string reader = m_context.who(r);
    auto comments = m_context.orderedComments(thread);
    auto data = json::array();
    const size_t first = static_cast<size_t>(m_context.pageOf(r) - 1) * kPageSize;
    for (size_t i = first; i < comments.size() && i < first + kPageSize; ++i) {
        data.push_back(m_context.commentObject(*comments[i], reader, false));
        // The chain of comments this one quotes (its floors), nearest first, five at most.
        auto floors = json::array();
        for (auto* quoted = m_context.store().comment(comments[i]->replyTo); quoted && floors.size() < 5; quoted = m_context.store().comment(quoted->replyTo))
            floors.push_back({ { "id", quoted->id }, { "userid", quoted->userid }, { "username", quoted->username }, { "content", quoted->content } });
        if (!floors.empty())
            data.back()["pre_posts"] = floors;
    }
    return m_context.answer({ { "variable", { { "cmtnum", comments.size() }, { "data", data } } } }, r);
}

DemoReply DemoApi::postComment(const DemoRequest& r)
{
    const std::string content = Text::trim(r.field("content"));
    const std::string newsid = r.field("newsid");
    if (content.empty())
        return m_context.answer(m_context.action("error", "comment_empty", "评论内容不能为空"), r);
    if (newsid.empty())
        return m_context.answer(m_context.action("error", "comment_no_target", "评论的文章不存在"), r);
    auto* account = m_context.user(r);
    if (!account && Json::int32(m_context.content().file("check"), "cmtlogin") == 1)
        return m_context.answer(m_context.action("error", "need_login", "请先登录再发表评论"), r);

    DemoStore::Comment comment;
    std::string func = r.field("func");
    comment.thread = (func.empty() ? "news" : func) + "/" + newsid;
    comment.userid = account ? account->uid : 0;
    comment.username = account ? (account->nickname.empty() ? account->username : account->nickname) : "岱川网友";
    comment.avatar = account ? account->avatar : "";
    comment.area = account && !account->cityName.empty() ? account->cityName : "济南";
    comment.content = content;
    comment.time = m_context.now();
    if (m_context.store().comment(r.field("pre_comment")))
        comment.replyTo = r.field("pre_comment");
    const auto& added = m_context.store().addComment(std::move(comment));

    auto reply = m_context.action("success", "comment_succeed", "评论成功");
    reply["add_integral"] = account ? 2 : 0;
    reply["comment_data_id"] = added.id;
    return m_context.answer(reply, r);
}

DemoReply DemoApi::likeComment(const DemoRequest& r)
{
    const std::string id = r.field("comment_data_id");
    auto liked = m_context.store().like(id, m_context.who(r));
    if (!liked)
        return m_context.answer(m_context.action("error", "comment_not_found", "这条评论不存在"), r);
    auto reply = *liked ? m_context.action("success", "remark_succeed", "点赞成功") : m_context.action("had_remark", "had_remark", "您已经赞过了");
    reply["support"] = std::to_string(m_context.store().comment(id)->support);
    return m_context.answer(reply, r);
}

DemoReply DemoApi::remark(const DemoRequest& r)
{
    const std::string mood = r.field("remark");
    if (std::find(DemoApiContext::moods().begin(), DemoApiContext::moods().end(), mood) == DemoApiContext::moods().end())
        return m_context.answer(m_context.action("error", "remark_unknown", "不认识的表态"), r);
    std::string func = r.field("func");
    const std::string thread = (func.empty() ? "news" : func) + "/" + r.field("newsid");
    if (!m_context.store().addRemark(thread, m_context.who(r), mood))
        return m_context.answer(m_context.action("had_remark", "had_remark", "您已经表过态了"), r);
    return m_context.answer(m_context.action("success", "remark_succeed", "表态成功"), r);
}

DemoReply DemoApi::vote(const DemoRequest& r)
{
    const std::string voteid = r.field("voteid");
    auto* vote = m_context.content().entry("votes", voteid);
    if (!vote)
        return m_context.answer(m_context.action("error", "vote_not_found", "这个投票不存在"), r);
    if (Json::int32(*vote, "open") != 1)
        return m_context.answer(m_context.action("error", "vote_closed", "投票已经结束"), r);

    std::vector<std::string> chosen;
    for (auto& opid : Text::split(r.field("opid"), ",")) {
        bool known = false;
        if (auto* options = Json::array(*vote, "item")) {
            for (const auto& option : *options)
                known = known || Json::textOr(option, "opid") == opid;
        }
        if (!known)
            return m_context.answer(m_context.action("error", "vote_no_option", "请选择投票选项"), r);
        if (std::find(chosen.begin(), chosen.end(), opid) == chosen.end())
            chosen.push_back(opid);
    }
    if (chosen.empty())
        return m_context.answer(m_context.action("error", "vote_no_option", "请选择投票选项"), r);
    if (chosen.size() > 1 && Json::textOr(*vote, "type", "0") == "0")
        return m_context.answer(m_context.action("error", "vote_single", "这个投票只能选一项"), r);
    const std::string reader = m_context.who(r);
    if (m_context.store().hasVoted(voteid, reader))
        return m_context.answer(m_context.action("error", "vote_had", "您已经投过票了"), r);
    m_context.store().addVote(voteid, reader, chosen);
    return m_context.answer(m_context.action("success", "vote_success", "投票成功"), r);
}

DemoReply DemoApi::topic(const DemoRequest& r)
{
    const std::string id = r.field("cid");
    auto* topic = m_context.content().entry("topics", id);
    if (!topic)
        return m_context.answer({ { "Message", { { "messageval", "topic_not_found" }, { "messagestr", "这个专题不存在" } } } }, r);
    const std::string reader = m_context.who(r);
    json v = {
        { "title", Json::textOr(*topic, "title") },
        { "abstract", Json::textOr(*topic, "abstract") },
        { "banner", Json::textOr(*topic, "banner") },
        { "thumb", Json::textOr(*topic, "thumb") },
        { "showtype", Json::int32(*topic, "showtype") },
        { "update", std::to_string(m_context.now() - 60 * m_context.minutesAgo(*topic)) },
        { "url", "{base}/web/topic/" + id + ".html" },
        { "blocks", json::array() },
    };
    // Every block comes with the first page; later pages have none.
    auto* blocks = m_context.pageOf(r) == 1 ? Json::array(*topic, "blocks") : nullptr;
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
            for (auto* comment : m_context.orderedComments("zt/" + id)) {
                if (block["data"].size() < 5)
                    block["data"].push_back(m_context.commentObject(*comment, reader, false));
            }
        } else if (auto* items = Json::array(entry, "data")) {
            for (const auto& item : *items) {
                if (style == 8) {
                    auto vote = m_context.voteObject(Json::textOr(item, "vote"), reader);
                    if (!vote.is_null())
                        block["data"].push_back(vote);
                } else if (style == 3 || style == 4 || style == 9) {
                    block["data"].push_back(item);
                } else {
                    block["data"].push_back(topicRow(item));
                }
            }
        }
        v["blocks"].push_back(block);
    }
    return m_context.answer({ { "Message", m_context.succeed() }, { "variable", v } }, r);
}

DemoReply DemoApi::inbox(const DemoRequest& r)
{
    const int64_t seen = Text::longLongValue(r.field("mid"));
    std::vector<const nlohmann::json*> messages;
    if (auto* list = Json::array(m_context.content().file("messages"), "list")) {
        for (const auto& item : *list) {
            if (item.is_object() && Json::int64(item, "mid") > seen)
                messages.push_back(&item);
        }
    }
    // Newest first: the client keeps the first message's "mid" as the newest it has seen.
    std::stable_sort(messages.begin(), messages.end(), [](auto* a, auto* b) { return Json::int64(*a, "mid") > Json::int64(*b, "mid"); });
    auto items = json::array();
    for (auto* item : messages) {
        items.push_back({ { "id", Json::textOr(*item, "id") }, { "title", Json::textOr(*item, "title") },
            { "m", Json::textOr(*item, "m") }, { "ntime", m_context.time(60 * m_context.minutesAgo(*item)) },
            { "mid", Json::int64(*item, "mid") }, { "func", Json::textOr(*item, "func") }, { "url", Json::textOr(*item, "url") } });
    }
    return m_context.answer({ { "Message", m_context.succeed() }, { "variable", { { "list", items } } } }, r);
}

// ---- user.php ---------------------------------------------------------------------------------

nlohmann::json DemoApi::loginVariable(const DemoStore::Account& a) const
{
    return {
        { "member_uid", std::to_string(a.uid) },
        { "member_username", a.username },
        { "member_nickname", a.nickname },
        { "member_mobile", a.phone },
        { "formhash", base::Md5::hex("form" + a.auth).substr(0, 8) },
        { "groupid", 10 },
        { "uploadhash", base::Md5::hex("upload" + a.auth).substr(0, 16) },
        { "auth", a.auth },
        { "modify", 1 },
        { "modifypass", 1 },
        { "bandstatus", a.phone.empty() ? 0 : 1 },
        { "sinabind", 0 },
        { "qqbind", 0 },
        { "wxbind", 0 },
        { "emailbind", 0 },
        { "vip", 0 },
        { "avatar", a.avatar },
        { "gender", a.gender < 0 ? json("") : json(a.gender) },
        { "city", a.cityName },
        { "realname", a.realname },
        { "address", "" },
        { "idcard", "0" },
        { "birth", "0" },
        { "city_name", a.cityName },
        { "county_name", a.countyName },
        { "department", a.department },
        { "job", a.job },
        { "is_subcriber", 0 },
        { "readaccess", 1 },
        { "newpm", 0 },
    };
}

DemoReply DemoApi::login(const DemoRequest& r)
{
    auto* account = m_context.store().login(r.field("username"), r.field("password"));
    if (!account)
        return m_context.answer({ { "Message", { { "messageval", "login_invalid" }, { "messagestr", "用户名或密码错误" } } } }, r);
    return m_context.answer({ { "Message", { { "messageval", "login_succeed" }, { "messagestr", "登录成功" } } }, { "variable", loginVariable(*account) } }, r);
}

DemoReply DemoApi::sendCode(const DemoRequest& r, bool forNewAccount)
{
    const std::string phone = r.field("telnum");
    if (phone.size() != 11 || !std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return m_context.answer(m_context.action("error", "mobile_invalid", "手机号码格式不正确"), r);
    if (forNewAccount && m_context.store().phoneTaken(phone))
        return m_context.answer(m_context.action("error", "mobile_exists", "这个手机号已经注册，请直接登录"), r);
    if (!forNewAccount && !m_context.store().phoneTaken(phone))
        return m_context.answer(m_context.action("error", "mobile_unknown", "这个手机号还没有注册"), r);
    m_context.store().setCode(phone, kSmsCode);
    return m_context.answer(m_context.action("success", "code_sent", std::string("验证码已发送（演示服务器的验证码是") + kSmsCode + "）"), r);
}

DemoReply DemoApi::registration(const DemoRequest& r)
{
    const std::string phone = r.field("telnum");
    const std::string password = r.field("password");
    if (phone.empty() || password.empty())
        return m_context.answer(m_context.action("error", "register_incomplete", "手机号和密码都不能为空"), r);
    if (!m_context.store().codeMatches(phone, r.field("code")))
        return m_context.answer(m_context.action("error", "code_invalid", "验证码错误"), r);
    if (m_context.store().phoneTaken(phone))
        return m_context.answer(m_context.action("error", "mobile_exists", "这个手机号已经注册，请直接登录"), r);
    DemoStore::Account details;
    details.realname = r.field("realname");
    details.cityName = r.field("newcity");
    details.countyName = r.field("newcounty");
    details.department = r.field("department");
    details.job = r.field("job");
    m_context.store().addAccount(phone, password, std::move(details));
    auto reply = m_context.action("success", "register_succeed", "注册成功，欢迎加入岱川日报");
    reply["add_integral"] = 10;
    return m_context.answer(reply, r);
}

DemoReply DemoApi::profile(const DemoRequest& r)
{
    auto* account = m_context.store().mutableUser(r.field("userid"), r.field("auth"));
    if (!account)
        return m_context.answer(m_context.action("error", "need_login", "请先登录"), r);
    if (r.act == "editnickname") {
        const std::string nickname = Text::trim(r.field("nickname"));
        if (nickname.empty())
            return m_context.answer(m_context.action("error", "nickname_empty", "昵称不能为空"), r);
        account->nickname = nickname;
        return m_context.answer(m_context.action("success", "edit_succeed", "昵称已修改"), r);
    }
    if (r.act == "editgender") {
        account->gender = Text::intValue(r.field("gender"));
        auto reply = m_context.action("success", "edit_succeed", "性别已修改");
        reply["gender"] = std::to_string(account->gender);
        return m_context.answer(reply, r);
    }
    if (r.act == "editinfos") {
        account->realname = r.field("realname");
        account->cityName = r.field("newcity");
        account->countyName = r.field("newcounty");
        account->department = r.field("department");
        account->job = r.field("job");
        return m_context.answer(m_context.action("success", "edit_succeed", "资料已保存"), r);
    }
    return m_context.answer(m_context.action("error", "edit_unknown", "不认识的修改"), r);
}

DemoReply DemoApi::avatarAddress(const DemoRequest& r)
{
    auto* account = m_context.user(r);
    if (!account)
        return m_context.answer(m_context.action("error", "need_login", "请先登录"), r);
    auto reply = m_context.action("success", "", "");
    reply["variable"] = { { "uploadapi", "{base}/kavu/upload.php?type=avatar&userid=" + std::to_string(account->uid)
                                             + "&auth=" + account->auth } };
    return m_context.answer(reply, r);
}

DemoReply DemoApi::recoverPassword(const DemoRequest& r)
{
    const std::string phone = r.field("telnum");
    if (r.act == "gencode")
        return sendCode(r, false);
    if (!m_context.store().codeMatches(phone, r.field("code")))
        return m_context.answer(m_context.action("error", "code_invalid", "验证码错误"), r);
    if (r.act == "chkcode")
        return m_context.answer(m_context.action("success", "code_valid", "验证通过，请设置新密码"), r);
    if (r.act == "editpass") {
        const std::string password = r.field("password");
        if (password.empty())
            return m_context.answer(m_context.action("error", "password_empty", "新密码不能为空"), r);
        m_context.store().changePassword(phone, password);
        return m_context.answer(m_context.action("success", "password_changed", "密码已重新设置，请用新密码登录"), r);
    }
    return m_context.answer(m_context.action("error", "getpass_unknown", "不认识的请求"), r);
}

DemoReply DemoApi::areas(const DemoRequest& r)
{
    const std::string pid = r.field("pid");
    const auto* cities = Json::array(m_context.content().file("areas"), "17");
    auto data = json::array();
    if (pid == "17" && cities) {
        data = *cities;
    } else if (cities) {
        for (const auto& city : *cities) {
            if (Json::textOr(city, "id") == pid && Json::array(city, "county"))
                data = city["county"];
        }
    }
    return m_context.answer({ { "status", "success" }, { "data", data } }, r);
}

// ---- paper.php, ask.php, service.php, upload.php, active.php ---------------------------------

DemoReply DemoApi::paperIndex(const DemoRequest& r)
{
    // A paper for each of the last seven days, today's the latest.
    const std::string asked = r.field("date");
    int daysAgo = asked.empty() ? 0 : -1;
    for (int d = 0; d < 7 && daysAgo < 0; ++d) {
        if (Text::replaceAll(m_context.day(d), "-", "") == asked)
            daysAgo = d;
    }
    if (daysAgo < 0)
        return m_context.answer({ { "Message", { { "messagestr", "fail" }, { "messageval", "这一天没有出版的报纸" } } } }, r);

    // The page pictures are drawn at the size the reader's screen asked for ("w" by "h"
    // pixels); the area outlines are given in the same pixels.
    const double width = r.field("w").empty() ? 622 : Text::doubleValue(r.field("w"));
    const double height = r.field("h").empty() ? 888 : Text::doubleValue(r.field("h"));
    auto pages = json::array();
    if (auto* list = Json::array(m_context.content().file("paper"), "pages")) {
        for (const auto& entry : *list) {
            json page = {
                { "banci", Json::textOr(entry, "banci") },
                { "bname", Json::textOr(entry, "bname") },
                { "cover", Json::textOr(entry, "cover") },
                { "thumb", Json::textOr(entry, "cover") },
                { "areas", json::array() },
            };
            for (const auto& area : Json::array(entry, "areas") ? entry["areas"] : json::array()) {
                auto* box = Json::array(area, "box");
                auto* article = m_context.content().article(Json::textOr(area, "article"));
                if (!box || box->size() != 4 || !article)
                    continue;
                auto x = [&](size_t i) { return std::to_string(std::lround(Json::doubleOf((*box)[i]) * width)); };
                auto y = [&](size_t i) { return std::to_string(std::lround(Json::doubleOf((*box)[i]) * height)); };
                page["areas"].push_back({
                    { "points", x(0) + "," + y(1) + ";" + x(2) + "," + y(1) + ";" + x(2) + "," + y(3) + ";" + x(0) + "," + y(3) },
                    { "funcstr", Json::textOr(*article, "id") },
                    { "title", Json::textOr(*article, "title") },
                    { "thumb", Json::textOr(*article, "thumb") },
                });
            }
            pages.push_back(page);
        }
    }
    json variable = { { "pdate", m_context.day(daysAgo) }, { "list", pages } };
    if (asked.empty()) {
        variable["paper_min_date"] = m_context.day(6);
        variable["paper_max_date"] = m_context.day(0);
    }
    return m_context.answer({ { "Message", { { "messagestr", "success" }, { "messageval", "" } } }, { "variable", variable } }, r);
}

DemoReply DemoApi::questions(const DemoRequest& r, bool mine)
{
    const int page = m_context.pageOf(r);
    const std::string key = r.field("key");
    auto asked = json::array();
    auto cats = json::array();
    auto top = json::array();

    auto item = [&](const nlohmann::json& q) {
        const bool answered = !Json::textOr(q, "answer").empty();
        return json {
            { "catid", Json::textOr(q, "catid") },
            { "catname", Json::textOr(q, "catname") },
            { "username", Json::textOr(q, "username") },
            { "userid", Json::textOr(q, "userid") },
            { "question", Json::textOr(q, "question") },
            { "content", Json::textOr(q, "content") },
            { "ask_time", m_context.time(60 * m_context.minutesAgo(q)) },
            { "imgs", Json::array(q, "imgs") ? q["imgs"] : json::array() },
            { "answer", Json::textOr(q, "answer") },
            { "answer_time", answered ? m_context.time(60 * Json::int64(q, "answer_ago")) : "" },
            { "answer_username", Json::textOr(q, "answer_username") },
        };
    };

    if (mine) {
        auto* account = m_context.user(r);
        if (!account)
            return m_context.answer({ { "level", "need_login" }, { "error", "请先登录" } }, r);
        for (auto* q : m_context.store().questionsOf(account->uid)) {
            asked.push_back({ { "catid", q->catid }, { "catname", q->catname }, { "username", q->username },
                { "userid", std::to_string(q->userid) }, { "question", q->question }, { "content", q->content },
                { "ask_time", m_context.localText(q->time, "%Y-%m-%d %H:%M:%S") }, { "imgs", json::array() }, { "answer", "" },
                { "answer_time", "" }, { "answer_username", "" } });
        }
        for (const auto& [cid, channel] : m_context.content().file("questions").items()) {
            for (const auto& q : Json::array(channel, "questions") ? channel["questions"] : json::array()) {
                if (Json::int32(q, "userid") == account->uid)
                    asked.push_back(item(q));
            }
        }
    } else if (auto* channel = m_context.content().entry("questions", r.field("cid"))) {
        if (auto* list = Json::array(*channel, "cats"))
            cats = *list;
        for (const auto& q : Json::array(*channel, "questions") ? (*channel)["questions"] : json::array())
            asked.push_back(item(q));
        if (page == 1 && Json::array(*channel, "news")) {
            for (const auto& entry : (*channel)["news"])
                top.push_back(m_context.newsRow(entry));
        }
    }

    if (!key.empty()) {
        auto found = json::array();
        for (const auto& q : asked) {
            if (m_context.contains(q, "question", key) || m_context.contains(q, "content", key))
                found.push_back(q);
        }
        asked = found;
    }
    const int pages = static_cast<int>((asked.size() + kPageSize - 1) / kPageSize);
    return m_context.answer({ { "data", { { "cats", cats }, { "data", m_context.pageSlice(asked, page) }, { "pages", pages }, { "news", top } } } }, r);
}

DemoReply DemoApi::askQuestion(const DemoRequest& r)
{
    auto* account = m_context.user(r);
    if (!account)
        return m_context.answer({ { "status", 1 }, { "msg", "请先登录再提问" } }, r);
    DemoStore::Question question;
    question.question = r.field("question");
    if (Text::trim(question.question).empty())
        return m_context.answer({ { "status", 2 }, { "msg", "问题不能为空" } }, r);
    question.userid = account->uid;
    question.username = account->nickname.empty() ? account->username : account->nickname;
    question.catid = r.field("catid");
    for (const auto& [cid, channel] : m_context.content().file("questions").items()) {
        for (const auto& category : Json::array(channel, "cats") ? channel["cats"] : json::array()) {
            if (Json::textOr(category, "catid") == question.catid)
                question.catname = Json::textOr(category, "catname");
        }
    }
    question.content = r.field("content");
    question.time = m_context.now();
    const auto& added = m_context.store().addQuestion(std::move(question));
    return m_context.answer({ { "status", 0 }, { "msg", "提问成功，请耐心等待回复" }, { "data", { { "pid", added.pid }, { "add_integral", 2 } } } }, r);
}

DemoReply DemoApi::weather(const DemoRequest& r)
{
    const auto& all = m_context.content().file("weather");
    auto* found = Json::object(all, r.field("city"));
    if (!found)
        found = Json::object(all, "default");
    return m_context.answer(found ? *found : json::object(), r);
}

DemoReply DemoApi::upload(const DemoRequest& r)
{
    const std::string type = r.field("type");
    // The question composer reads an integer status (0 is success); the avatar and the
    // enrolment read the word "success".
    const bool numeric = type == "image";
    if (type != "image" && type != "avatar" && type != "enroll")
        return m_context.answer(m_context.action("error", "upload_unknown", "不认识的上传"), r);
    if (r.fileContent.empty())
        return m_context.answer({ { "status", numeric ? json(1) : json("error") }, { "msg", "没有收到文件" } }, r);
    if (type != "enroll" && !m_context.user(r))
        return m_context.answer({ { "status", numeric ? json(3) : json("error") }, { "msg", "请先登录" } }, r);
    int32_t aid = m_context.store().addUpload();
    return m_context.answer({ { "status", numeric ? json(0) : json("success") }, { "msg", "上传成功" }, { "aid", aid } }, r);
}

DemoReply DemoApi::enrolment(const DemoRequest& r)
{
    if (r.act == "check")
        return m_context.answer({ { "status", "success" }, { "msg", "" }, { "uploadapi", "{base}/kavu/upload.php?type=enroll" } }, r);
    if (r.field("id").empty())
        return m_context.answer(m_context.action("error", "enroll_no_activity", "活动不存在"), r);
    static const std::vector<std::string> common {
        "sign", "v", "city", "county", "userid", "auth", "session", "token", "time", "m", "func", "id",
    };
    std::vector<std::pair<std::string, std::string>> form;
    for (const auto& [key, value] : r.fields) {
        if (std::find(common.begin(), common.end(), key) == common.end())
            form.emplace_back(key, value);
    }
    m_context.store().addEnrolment(std::move(form));
    return m_context.answer(m_context.action("success", "enroll_succeed", "报名成功，感谢参与！"), r);
}

}
