/*
 * Recomputes a request's "session" and "token" from its own "time" field and compares them with
 * what was sent. Both hashes use the spelled time, so refusal converts the field before anything
 * else, then tests the session, then the token.
 */
#include "demo-server/CommonParameters.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Md5.h"

#include <algorithm>

namespace demo {

std::optional<std::string> CommonParameters::spelledTime(std::string_view t)
{
    if (t.size() != 14 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::string s;
    s.append(t.substr(0, 4)).append("-").append(t.substr(4, 2)).append("-").append(t.substr(6, 2));
    s.append(" ").append(t.substr(8, 2)).append(":").append(t.substr(10, 2)).append(":").append(t.substr(12, 2));
    return s;
}

std::string CommonParameters::session(std::string_view spelledTime)
{
    // The first 13 characters end with the hour, so 07:00:00 and 07:59:59 of one day give the same
    // session.
    return base::Md5::hex(std::string(ApiConfig::sessionWord) + std::string(spelledTime.substr(0, 13)));
}

std::string CommonParameters::token(std::string_view userId, std::string_view spelledTime)
{
    return base::Md5::hex("user_id=" + std::string(userId) + "&time=" + std::string(spelledTime)
        + base::Md5::hex(ApiConfig::signingConstant));
}

std::optional<std::string> CommonParameters::refusal(const DemoRequest& request)
{
    auto time = spelledTime(request.field("time"));
    if (!time)
        return "no time";
    if (request.field("session") != session(*time))
        return "session does not match";

    const std::string sent = request.field("token");
    auto users = request.values("userid");
    if (users.empty())
        users.push_back("0");
    // A request can carry several "userid" values; one that reproduces the sent token is enough.
    for (auto& user : users) {
        if (sent == token(user.empty() ? "0" : user, *time))
            return std::nullopt;
    }
    return "token does not match";
}

}
