/*
 * Holds the decisions of the web page as functions apart from its drawing. The reader's identity
 * is collected first, and loadAddress then adds it to an address under strict conditions. The
 * title functions are pure, so the caller keeps the current titles and passes them in.
 */
#include "News/Detail/WebPageRules.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleShare.h"
#include "Shell/Base/AccountService.h"
#include "platform/base/Device.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Origin.h"
#include "platform/net/UrlQuery.h"

#include <array>

namespace WebPageRules {

Identity currentIdentity()
{
    Identity identity;
    auto user = AccountService::shared().loggedInUser();
    // The user id and auth are replaced together or not at all; otherwise both keep their "0"
    // defaults.
    if (user && !user->auth.empty() && AccountService::shared().isLoggedIn()) {
        identity.auth = user->auth;
        identity.userId = std::to_string(user->uid);
    }
    identity.city = SystemUtils::cityCodeForName(base::UserDefaults::standard().string("KCURRENTSELECTEDCITY")).value_or("");
    identity.deviceId = base::Device::identifierForVendor();
    return identity;
}

bool isOwnHost(std::string_view url, std::string_view apiServer)
{
    const auto own = net::Origin::of(apiServer);
    const auto origin = net::Origin::of(url);
    // An address that yields no origin, on either side, counts as foreign.
    return own && origin && *origin == *own;
}

std::string loadAddress(const LoadInputs& in)
{
    // The query carries the reader's auth value, so a scanned address or another host must leave
    // here unchanged.
    if (in.urlType == 2 || in.urlType == 3 || in.openByQRCodeScan || !isOwnHost(in.showUrl, in.apiServer))
        return in.showUrl;
    const Identity& id = in.identity;
    return net::UrlQuery::continuing(in.showUrl)
        .add("userid", id.userId)
        .add("auth", id.auth)
        .add("imei", id.deviceId)
        .add("city", id.city)
        .str();
}

std::string initialTitle(int urlType)
{
    return urlType == 3 ? "" : "加载中...";
}

std::string titleAfterLoad(int urlType, const std::string& documentTitle)
{
    return urlType == 3 ? "" : documentTitle;
}

std::string realTitleAfterLoad(const std::string& realTitle, const std::string& documentTitle)
{
    // A title once found wins: "" then "A" gives "A", and a later "B" still gives "A".
    return realTitle.empty() ? documentTitle : realTitle;
}

std::string shareTitle(const std::string& realTitle, const std::string& openerTitle)
{
    return realTitle.empty() ? openerTitle : realTitle;
}

std::string shareText(const std::string& title, const std::string& url)
{
    return title + " " + url + " :来自Ferroval iPhone客户端";
}

SheetItem sheetItem(int index)
{
    // The position is the sheet index, so 0 gives platform 1 and 3 gives 23. The seven entries
    // fill 0 to 6; a longer list would take over case 7 below.
    constexpr std::array platforms { 1, 24, 22, 23, 2, 19, 18 };
    if (index >= 0 && index < static_cast<int>(platforms.size())) {
        const int platform = platforms[static_cast<size_t>(index)];
        return { SheetAction::Share, platform, ArticleShare::rewardName(platform) };
    }
    switch (index) {
    case 7: return { SheetAction::Favourite, 0, "" };
    case 8: return { SheetAction::CopyLink, 0, "" };
    case 9: return { SheetAction::Refresh, 0, "" };
    case 10: return { SheetAction::OpenInBrowser, 0, "" };
    default: return {};
    }
}

}
