#pragma once

#include "platform/services/WXMessage.h"

namespace services {

// Receives what the WeChat interface reads from a callback address. Both are optional.
class WXApiDelegate {
public:
    virtual ~WXApiDelegate() = default;
    virtual void onReq(const WXBaseReq& /*request*/) { }
    virtual void onResp(const WXBaseResp& /*response*/) { }
};

}
