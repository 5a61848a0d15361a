#pragma once

#include "demo-server/DemoRequest.h"

#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The check of the common request parameters that every API request carries: "session" is the
// MD5 of the shared fixed word followed by the hour of the request's local "time", and "token"
// the MD5 of "user_id=<userid>&time=<time>" followed by the MD5 of the shared signing constant,
// where the time is written "yyyy-MM-dd HH:mm:ss". The server reads the time back from the
// "time" field ("yyyyMMddHHmmss"), so client and server need not share a clock or a time zone.
class CommonParameters {
public:
    // Why the request must be refused ("no time", "session does not match", ...), or nothing
    // when its session and token match. An empty "userid" counts as "0": a form that names no
    // user replaces the common "userid" with the empty text, after the token was made with "0".
    static std::optional<std::string> refusal(const DemoRequest& request);

    // "yyyyMMddHHmmss" as "yyyy-MM-dd HH:mm:ss"; nothing unless it is 14 digits.
    static std::optional<std::string> spelledTime(std::string_view compactTime);
    static std::string session(std::string_view spelledTime);
    static std::string token(std::string_view userId, std::string_view spelledTime);
};

}
