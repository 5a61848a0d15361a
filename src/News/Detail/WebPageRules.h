#pragma once

#include <string>
#include <string_view>

// What the in-app web page decides without drawing: the address it loads, its titles and what
// each item of its action sheet does.
namespace WebPageRules {

// Who reads: the values appended to a content page's address.
struct Identity {
    std::string userId = "0"; // "0" when logged out
    std::string auth = "0";
    std::string deviceId;
    std::string city; // the area code, or empty for a city outside the table
};

struct LoadInputs {
    std::string showUrl;
    int urlType = 0; // 2 and 3 load the address as it is; any other value appends the identity
    bool openByQRCodeScan = false;
    Identity identity;
    std::string apiServer; // the API server's base address
};

// The identity of the running process: the active user when logged in, the device and the
// selected city from the settings.
Identity currentIdentity();

// Whether the address is on the newspaper's own server: the same scheme, host and port as the
// API server's address (net::Origin). Another port on that host, a neighbour under the same
// domain and the plain-http form of an https server are not.
bool isOwnHost(std::string_view url, std::string_view apiServer);

// The address requested: `showUrl` with "userid", "auth", "imei" and "city" added to its query
// (each value encoded, the page's own query and fragment as they stand) for a content page on the
// newspaper's own hosts; unchanged otherwise.
std::string loadAddress(const LoadInputs& in);

// The title bar's text before the first page has loaded.
std::string initialTitle(int urlType);
// The title bar's text after a page loaded with `documentTitle`.
std::string titleAfterLoad(int urlType, const std::string& documentTitle);
// The page's own title: set once, by the first load that reports a non-empty one.
std::string realTitleAfterLoad(const std::string& realTitle, const std::string& documentTitle);
// The title shared and stored with a favourite.
std::string shareTitle(const std::string& realTitle, const std::string& openerTitle);
// The share text: title, address and the app's sign-off.
std::string shareText(const std::string& title, const std::string& url);

// The action sheet's items by index.
enum class SheetAction { None, Share, Favourite, CopyLink, Refresh, OpenInBrowser };
struct SheetItem {
    SheetAction action = SheetAction::None;
    int platform = 0; // the share client's platform code
    std::string rewardName; // of the share reward (ArticleShare::rewardName)
    bool operator==(const SheetItem&) const = default;
};
SheetItem sheetItem(int index);

}
