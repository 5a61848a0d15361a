#pragma once

#include <memory>

class HttpBase;

// What a screen implements to hear from its form requests. Both calls arrive on the main
// thread and pass the request that ended, so a screen with several requests can tell them apart
// by comparing it with its own fields.
class HttpGetDataDelegate {
public:
    virtual ~HttpGetDataDelegate() = default;
    // The reply was parsed: `resultCode` is 0 and the subclass's result fields are filled.
    virtual void getdataDidFinished(const std::shared_ptr<HttpBase>& request) = 0;
    // The transfer or the reply failed: see `resultCode` and `errorMsg`.
    virtual void getdataDidFailed(const std::shared_ptr<HttpBase>& request) = 0;
};
