/*
 * Answers the account requests of user.php. Each handler reads its fields from the request, looks
 * up or changes accounts and codes through api.store(), and wraps its JSON with api.answer. The
 * rows at the end connect the handlers to the "m" values, and handlers with several steps branch
 * on "act" themselves. Registration and password recovery both depend on a code that sendCode has
 * stored for the phone earlier.
 */
#include "demo-server/DemoApi.h"
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"
#include "platform/base/Md5.h"
#include "platform/base/Text.h"

#include <algorithm>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// The form and upload hashes are derived from the account's auth text with different prefixes, so
// the two differ from each other but stay the same as long as auth does. A negative gender is sent
// as empty text instead of a number.
json loginVariable(const DemoStore::Account& a)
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
        { "vip", a.vip },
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
        { "is_subcriber", a.subscriber ? 1 : 0 },
        { "readaccess", 1 },
        { "newpm", 0 },
    };
}

DemoReply login(DemoApiContext& api, const DemoRequest& r)
{
    auto* account = api.store().login(r.field("username"), r.field("password"));
    if (!account)
        return api.answer({ { "Message", { { "messageval", "login_invalid" }, { "messagestr", "用户名或密码错误" } } } }, r);
    return api.answer({ { "Message", { { "messageval", "login_succeed" }, { "messagestr", "登录成功" } } }, { "variable", loginVariable(*account) } }, r);
}

// Sends the code to the request's "telnum": a phone not yet registered for a new account, a
// registered one to recover its password.
DemoReply sendCode(DemoApiContext& api, const DemoRequest& r, bool forNewAccount)
{
    const std::string phone = r.field("telnum");
    // The number is tested before the store is asked, so only texts of exactly 11 ASCII digits get
    // a code stored.
    if (phone.size() != 11 || !std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return api.answer(api.action("error", "mobile_invalid", "手机号码格式不正确"), r);
    if (forNewAccount && api.store().phoneTaken(phone))
        return api.answer(api.action("error", "mobile_exists", "这个手机号已经注册，请直接登录"), r);
    if (!forNewAccount && !api.store().phoneTaken(phone))
        return api.answer(api.action("error", "mobile_unknown", "这个手机号还没有注册"), r);
    // The code is stored under the phone, where codeMatches looks for it later. The reply spells
    // the code out, so the user can go on without receiving a text message.
    api.store().setCode(phone, DemoApi::kSmsCode);
    return api.answer(api.action("success", "code_sent", std::string("验证码已发送（演示服务器的验证码是") + DemoApi::kSmsCode + "）"), r);
}

DemoReply registrationCode(DemoApiContext& api, const DemoRequest& r)
{
    return sendCode(api, r, true);
}

DemoReply registration(DemoApiContext& api, const DemoRequest& r)
{
    const std::string phone = r.field("telnum");
    const std::string password = r.field("password");
    if (phone.empty() || password.empty())
        return api.answer(api.action("error", "register_incomplete", "手机号和密码都不能为空"), r);
    if (!api.store().codeMatches(phone, r.field("code")))
        return api.answer(api.action("error", "code_invalid", "验证码错误"), r);
    // sendCode made this test too, but the phone can have been registered between the sending of
    // the code and this request.
    if (api.store().phoneTaken(phone))
        return api.answer(api.action("error", "mobile_exists", "这个手机号已经注册，请直接登录"), r);
    // Only the fields the form supplies are filled in; phone and password go to addAccount as
    // arguments of their own.
    DemoStore::Account details;
    details.realname = r.field("realname");
    details.cityName = r.field("newcity");
    details.countyName = r.field("newcounty");
    details.department = r.field("department");
    details.job = r.field("job");
    api.store().addAccount(phone, password, std::move(details));
    auto reply = api.action("success", "register_succeed", "注册成功，欢迎加入岱川日报");
    reply["add_integral"] = 10;
    return api.answer(reply, r);
}

DemoReply profile(DemoApiContext& api, const DemoRequest& r)
{
    // Edits are written through this pointer and no store call follows them, so the null test has
    // to come before the branches on act.
    auto* account = api.store().mutableUser(r.field("userid"), r.field("auth"));
    if (!account)
        return api.answer(api.action("error", "need_login", "请先登录"), r);
    if (r.act == "editnickname") {
        const std::string nickname = Text::trim(r.field("nickname"));
        if (nickname.empty())
            return api.answer(api.action("error", "nickname_empty", "昵称不能为空"), r);
        account->nickname = nickname;
        return api.answer(api.action("success", "edit_succeed", "昵称已修改"), r);
    }
    if (r.act == "editgender") {
        account->gender = Text::intValue(r.field("gender"));
        auto reply = api.action("success", "edit_succeed", "性别已修改");
        // The reply returns the stored number as text, 1 as "1", while loginVariable sends it as a
        // number.
        reply["gender"] = std::to_string(account->gender);
        return api.answer(reply, r);
    }
    if (r.act == "editinfos") {
        account->realname = r.field("realname");
        account->cityName = r.field("newcity");
        account->countyName = r.field("newcounty");
        account->department = r.field("department");
        account->job = r.field("job");
        return api.answer(api.action("success", "edit_succeed", "资料已保存"), r);
    }
    return api.answer(api.action("error", "edit_unknown", "不认识的修改"), r);
}

DemoReply avatarAddress(DemoApiContext& api, const DemoRequest& r)
{
    auto* account = api.user(r);
    if (!account)
        return api.answer(api.action("error", "need_login", "请先登录"), r);
    auto reply = api.action("success", "", "");
    // The address starts with "{base}" because the handler doesn't build the server's address
    // itself: api.answer hands the body to DemoContent::expand together with the request's
    // baseUrl. The uid and auth in the query identify the account for the upload.
    reply["variable"] = { { "uploadapi", "{base}/kavu/upload.php?type=avatar&userid=" + std::to_string(account->uid)
                                             + "&auth=" + account->auth } };
    return api.answer(reply, r);
}

// Recovery takes up to three requests: "gencode" sends a code, "chkcode" only tests it, and
// "editpass" sets the password. Nothing here remembers that "chkcode" passed, so the code is
// tested again for "editpass" and the client must send phone and code each time.
DemoReply recoverPassword(DemoApiContext& api, const DemoRequest& r)
{
    const std::string phone = r.field("telnum");
    if (r.act == "gencode")
        return sendCode(api, r, false);
    if (!api.store().codeMatches(phone, r.field("code")))
        return api.answer(api.action("error", "code_invalid", "验证码错误"), r);
    if (r.act == "chkcode")
        return api.answer(api.action("success", "code_valid", "验证通过，请设置新密码"), r);
    if (r.act == "editpass") {
        const std::string password = r.field("password");
        if (password.empty())
            return api.answer(api.action("error", "password_empty", "新密码不能为空"), r);
        api.store().changePassword(phone, password);
        return api.answer(api.action("success", "password_changed", "密码已重新设置，请用新密码登录"), r);
    }
    return api.answer(api.action("error", "getpass_unknown", "不认识的请求"), r);
}

// Every integral action gets the share's reward; only a share ("act" "share") is recorded.
DemoReply integral(DemoApiContext& api, const DemoRequest& r)
{
    // The entry is recorded under api.who, so a share by a reader who isn't logged in counts too,
    // under the request's "sign". The reply is the same for other acts.
    if (r.field("act") == "share")
        api.store().addShareReward({ api.who(r), r.field("share_type"), r.field("func") });
    return api.answer({ { "status", 1 }, { "msg", "分享成功，积分+5" }, { "data", { { "add_integral", 5 } } } }, r);
}

DemoReply areas(DemoApiContext& api, const DemoRequest& r)
{
    // Serves two levels from one content file. The pid "17" returns the whole city list stored
    // under that key; another pid is taken as a city's id and returns that city's counties. With
    // an unknown pid or no list, data stays an empty array and the status is still "success".
    const std::string pid = r.field("pid");
    const auto* cities = Json::array(api.content().file("areas"), "17");
    auto data = json::array();
    if (pid == "17" && cities) {
        data = *cities;
    } else if (cities) {
        for (const auto& city : *cities) {
            // The test for a "county" array also protects the next line: city is const, and
            // reading a missing key of a const json with [] is undefined behaviour.
            if (Json::textOr(city, "id") == pid && Json::array(city, "county"))
                data = city["county"];
        }
    }
    return api.answer({ { "status", "success" }, { "data", data } }, r);
}

}

// user.php: login, the text-message codes, registration, the profile, the avatar's upload
// address, the password's recovery, share rewards and the area lists.
std::span<const DemoRoute> accountRoutes()
{
    // The array is static because the returned span only points at the rows; a plain local array
    // would be gone when the caller reads them. The empty act lets a row match whatever act is
    // sent.
    static const DemoRoute routes[] = {
        { "user.php", "login", "", login },
        { "user.php", "gencode", "", registrationCode },
        { "user.php", "regmobile", "", registration },
        { "user.php", "profile", "", profile },
        { "user.php", "avatar", "", avatarAddress },
        { "user.php", "getpass", "", recoverPassword },
        { "user.php", "integral", "", integral },
        { "user.php", "area", "", areas },
    };
    return routes;
}

}
