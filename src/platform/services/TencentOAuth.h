#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

// The QQ login interface. No QQ app runs here: it recognises the sign-in callbacks of its
// scheme ("tencent" followed by the QQ application id) and keeps them. Main thread only.
class TencentOAuth {
public:
    // The name under which the share client takes this interface as a platform's entry.
    static constexpr const char* EntryName = "TencentOAuth";

    static void registerApp(std::string appId);
    static std::string callbackScheme();

    // True, keeping the address, for an address of the callback scheme.
    static bool handleOpenURL(std::string_view url);
    static const std::vector<std::string>& handledUrls();
};

}
