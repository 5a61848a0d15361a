#pragma once

#include "platform/services/WXApiDelegate.h"

#include <memory>
#include <string>
#include <string_view>

namespace services {

// The interface to the WeChat app: the app registers its application id, whose text is also
// the URL scheme the WeChat app returns with. No WeChat app runs here; callback addresses are
// read as the WeChat app would write them. Main thread only.
class WXApi {
public:
    // The name under which the share client takes this interface as a platform's entry.
    static constexpr const char* EntryName = "WXApi";

    static bool registerApp(std::string appId);
    static const std::string& appId();

    // Reads a callback address of the registered scheme and tells the delegate: host "oauth" a
    // sign-in ("code", "state"), "pay" a payment and "platformId=wechat" a share, each with the
    // error code in "ret" (0 when there is none). False, telling nobody, for any other scheme.
    static bool handleOpenURL(std::string_view url, const std::shared_ptr<WXApiDelegate>& delegate);

    // The address of WeChat's public web API, which the sign-in exchanges its code with.
    static const std::string& apiServer();
};

}
