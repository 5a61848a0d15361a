#pragma once

#include <string>

namespace services {

// What the WeChat app sends back when it returns to this app.
struct WXBaseResp {
    enum class Kind { SendMessage, SendAuth, Pay };

    Kind kind = Kind::SendMessage;
    int errCode = 0; // 0 success, -2 the user cancelled, other values failures
    std::string errStr;
    std::string code; // of a sign-in: the code to exchange for an access token
    std::string state; // of a sign-in: the text the app sent with its request
};

// A request the WeChat app sends to this app (to show content it asked for).
struct WXBaseReq {
    std::string openID;
};

}
