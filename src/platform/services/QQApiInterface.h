#pragma once

#include <string>
#include <string_view>

namespace services {

// The interface to the QQ app's messaging (sharing to QQ and QZone). No QQ app runs here; the
// interface only recognises the callback addresses it would answer. Main thread only.
class QQApiInterface {
public:
    // The name under which the share client takes this interface as a platform's entry.
    static constexpr const char* EntryName = "QQApiInterface";

    // The QQ application id whose callback scheme ("QQ" and the id as eight hexadecimal digits)
    // this interface answers.
    static void registerApp(std::string appId);
    static std::string callbackScheme();

    // True for an address of the callback scheme.
    static bool handleOpenURL(std::string_view url);
};

}
