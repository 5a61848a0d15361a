/*
 * Keeps the list of connected platforms and decides from it which requests may go out. The connect
 * calls append a record and, where an interface is among the entries, register the id with it.
 * Shares and follows are checked against that list and then handed to the virtual send, while a
 * share sheet goes there unchecked. Failures made here leave through deliver, so the completion
 * runs from the main run loop and not inside the call. Callback addresses take a separate path
 * through the platform interfaces.
 */
#include "platform/services/ShareClient.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/services/CallbackUrl.h"
#include "platform/services/QQApiInterface.h"
#include "platform/services/TencentOAuth.h"
#include "platform/services/WXApi.h"

#include <algorithm>
#include <utility>

namespace services {

namespace {

bool hasEntry(const std::vector<std::string>& entries, std::string_view name)
{
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

// Shared by QZone and QQ. Each interface holds a single id, so when both platforms are connected
// with the same entry, the later call's id stays in force.
void registerQQEntries(const std::string& appId, const std::vector<std::string>& entries)
{
    if (hasEntry(entries, QQApiInterface::EntryName))
        QQApiInterface::registerApp(appId);
    if (hasEntry(entries, TencentOAuth::EntryName))
        TencentOAuth::registerApp(appId);
}

}

ShareClient& ShareClient::shared()
{
    return base::ProcessContext::current().service<ShareClient>();
}

void ShareClient::deliver(Completion completion, ShareResult result)
{
    if (!completion)
        return;
    // The lambda owns the completion and the result, since the caller's objects are gone by the
    // time the loop runs it.
    base::RunLoop::main().post([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

void ShareClient::registerApp(std::string appKey)
{
    m_appKey = std::move(appKey);
}

void ShareClient::connectSinaWeibo(std::string appKey, std::string appSecret, std::string redirectUri)
{
    m_connections.push_back({ Platform::SinaWeibo, std::move(appKey), std::move(appSecret), std::move(redirectUri), {} });
}

void ShareClient::connectWeChat(std::string appId, std::vector<std::string> entries)
{
    // The id is registered before the next statement moves it into the record; the other way
    // round, an emptied string would be registered.
    if (hasEntry(entries, WXApi::EntryName))
        WXApi::registerApp(appId);
    m_connections.push_back({ Platform::WeChat, std::move(appId), {}, {}, std::move(entries) });
}

void ShareClient::connectTencentWeibo(std::string appKey, std::string appSecret, std::string redirectUri)
{
    m_connections.push_back({ Platform::TencentWeibo, std::move(appKey), std::move(appSecret), std::move(redirectUri), {} });
}

void ShareClient::connectQZone(std::string appKey, std::string appSecret, std::vector<std::string> entries)
{
    registerQQEntries(appKey, entries);
    m_connections.push_back({ Platform::QZone, std::move(appKey), std::move(appSecret), {}, std::move(entries) });
}

void ShareClient::connectQQ(std::string appId, std::vector<std::string> entries)
{
    registerQQEntries(appId, entries);
    m_connections.push_back({ Platform::QQ, std::move(appId), {}, {}, std::move(entries) });
}

void ShareClient::connectSMS()
{
    m_connections.push_back({ Platform::SMS, {}, {}, {}, {} });
}

void ShareClient::connectMail()
{
    m_connections.push_back({ Platform::Mail, {}, {}, {}, {} });
}

const ShareClient::Connection* ShareClient::connection(Platform platform) const
{
    // Connecting a platform twice keeps both records, and the earlier one is found.
    for (const auto& connection : m_connections) {
        if (connection.platform == platform)
            return &connection;
    }
    return nullptr;
}

std::vector<int> ShareClient::sheetPlatforms(const Request& request) const
{
    if (!request.sheetPlatforms.empty())
        return request.sheetPlatforms;
    std::vector<int> codes;
    // This list, not the order of the connect calls, sets the order of a default sheet: with SMS
    // and then WeChat connected, the result is 22, 23, 19.
    for (int code : { ShareTypeSinaWeibo, ShareTypeQQ, ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeTencentWeibo,
             ShareTypeQQSpace, ShareTypeSMS, ShareTypeMail }) {
        if (isConnected(code))
            codes.push_back(code);
    }
    return codes;
}

bool ShareClient::isConnected(int platform) const
{
    switch (platform) {
    case ShareTypeSinaWeibo:
        return connection(Platform::SinaWeibo);
    case ShareTypeTencentWeibo:
        return connection(Platform::TencentWeibo);
    case ShareTypeQQSpace:
        return connection(Platform::QZone);
    case ShareTypeMail:
        return connection(Platform::Mail);
    case ShareTypeSMS:
        return connection(Platform::SMS);
    case ShareTypeWeixiSession:
    // One WeChat connection serves both the session and the timeline code.
    case ShareTypeWeixiTimeline:
        return connection(Platform::WeChat);
    case ShareTypeQQ:
        return connection(Platform::QQ);
    default:
        return false;
    }
}

void ShareClient::showShareActionSheet(ShareContent content, Completion completion)
{
    // The platform list stays empty, which sheetPlatforms reads as every connected platform.
    send({ Request::Kind::ShareSheet, 0, std::move(content), {} }, std::move(completion));
}

void ShareClient::showShareActionSheet(ShareContent content, std::vector<int> platforms, std::vector<SheetItem> items,
    Completion completion)
{
    send({ Request::Kind::ShareSheet, 0, std::move(content), {}, std::move(platforms), std::move(items) }, std::move(completion));
}

void ShareClient::shareContent(int platform, ShareContent content, Completion completion)
{
    // An unconnected platform is turned away here, so an override of send only gets share requests
    // whose platform is connected.
    if (!isConnected(platform)) {
        deliver(std::move(completion), { platform, ShareState::Fail, -1, "platform not connected" });
        return;
    }
    send({ Request::Kind::Share, platform, std::move(content), {} }, std::move(completion));
}

void ShareClient::followUser(int platform, std::string account, Completion completion)
{
    if (!isConnected(platform)) {
        deliver(std::move(completion), { platform, ShareState::Fail, -1, "platform not connected" });
        return;
    }
    send({ Request::Kind::Follow, platform, {}, std::move(account) }, std::move(completion));
}

void ShareClient::send(Request request, Completion completion)
{
    // Content and account are dropped; a failed sheet reports platform 0, as nobody chose one.
    deliver(std::move(completion), { request.platform, ShareState::Fail, -1, "no share service on this device" });
}

bool ShareClient::handleOpenURL(std::string_view url, std::string_view /*sourceApplication*/, std::string_view /*annotation*/,
    const std::shared_ptr<WXApiDelegate>& delegate)
{
    return handleOpenURL(url, delegate);
}

bool ShareClient::handleOpenURL(std::string_view url, const std::shared_ptr<WXApiDelegate>& delegate)
{
    // The first taker ends the search. WeChat is asked only when connected, whatever its entries
    // were.
    if (connection(Platform::WeChat) && WXApi::handleOpenURL(url, delegate))
        return true;
    // No connection check is needed: both interfaces refuse every address until an id has been
    // registered with them.
    if (TencentOAuth::handleOpenURL(url) || QQApiInterface::handleOpenURL(url))
        return true;
    if (const auto* weibo = connection(Platform::SinaWeibo))
        return CallbackUrl::parse(url).scheme == "wb" + weibo->appKey;
    return false;
}

}
