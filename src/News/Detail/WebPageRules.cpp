#include "News/Detail/WebPageRules.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/ArticleShare.h"
#include "platform/base/Device.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/WebRequest.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace WebPageRules {

namespace {

std::string lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string hostOf(std::string_view url)
{
    ui::WebRequest request { std::string(url), {} };
    const std::string scheme = lower(request.scheme());
    if (scheme != "http" && scheme != "https")
        return {};
    std::string host = lower(request.host());
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

bool isAddressLiteral(std::string_view host)
{
    return host.starts_with('[') || std::ranges::all_of(host, [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

// The last two labels, or three under a country's generic second level ("example.com.cn").
std::string registeredDomain(const std::string& host)
{
    size_t last = host.rfind('.');
    if (last == std::string::npos || last == 0)
        return host;
    size_t second = host.rfind('.', last - 1);
    if (second == std::string::npos)
        return host;
    const std::string_view secondLabel = std::string_view(host).substr(second + 1, last - second - 1);
    const bool countryCode = host.size() - last - 1 == 2;
    constexpr std::array<std::string_view, 7> generic { "com", "net", "org", "gov", "edu", "ac", "co" };
    if (countryCode && std::ranges::find(generic, secondLabel) != generic.end() && second > 0) {
        size_t third = host.rfind('.', second - 1);
        return third == std::string::npos ? host : host.substr(third + 1);
    }
    return host.substr(second + 1);
}

}

Identity currentIdentity()
{
    Identity identity;
    auto user = LoginHttp::getActiveUser();
    if (user && !user->auth.empty() && LoginedController::shareInstance().hasLogined()) {
        identity.auth = user->auth;
        identity.userId = std::to_string(user->uid);
    }
    identity.city = SystemUtils::cityCodeForName(base::UserDefaults::standard().string("KCURRENTSELECTEDCITY")).value_or("");
    identity.deviceId = base::Device::identifierForVendor();
    return identity;
}

std::string encodeValue(std::string_view value)
{
    return base::Text::percentEncode(value);
}

bool isOwnHost(std::string_view url, std::string_view apiServer)
{
    const std::string host = hostOf(url);
    const std::string own = hostOf(apiServer);
    if (host.empty() || own.empty())
        return false;
    if (host == own)
        return true;
    if (isAddressLiteral(own) || isAddressLiteral(host))
        return false;
    const std::string domain = registeredDomain(own);
    return host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

std::string loadAddress(const LoadInputs& in)
{
    if (in.urlType == 2 || in.urlType == 3 || in.openByQRCodeScan || !isOwnHost(in.showUrl, in.apiServer))
        return in.showUrl;
    const size_t hash = in.showUrl.find('#');
    std::string address = in.showUrl.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : in.showUrl.substr(hash);
    if (address.find('?') == std::string::npos)
        address += '?';
    else if (address.back() != '?' && address.back() != '&')
        address += '&';
    const Identity& id = in.identity;
    address += "userid=" + id.userId + "&auth=" + encodeValue(id.auth) + "&imei=" + id.deviceId + "&city=" + id.city;
    return address + fragment;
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
