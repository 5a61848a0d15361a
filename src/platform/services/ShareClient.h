#pragma once

#include "platform/services/ShareContent.h"
#include "platform/services/ShareResult.h"
#include "platform/services/WXApiDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The social-share client: registered with the app's key and connected to each platform with
// that platform's credentials, it shares content through a share sheet or to one platform,
// follows an account, and takes back the platforms' URL callbacks.
//
// No platform is reachable from here: the program's client fails every share and follow, later,
// on the main run loop, as it does for a platform that was never connected. Tests derive a
// client that keeps the shares and answers them, and install it in the process context. Main
// thread only.
class ShareClient {
public:
    using Completion = std::function<void(const ShareResult&)>;

    enum class Platform { SinaWeibo, WeChat, TencentWeibo, QZone, QQ, SMS, Mail };

    // One platform as the app connected it.
    struct Connection {
        Platform platform;
        std::string appKey; // the application key or id
        std::string appSecret;
        std::string redirectUri;
        std::vector<std::string> entries; // the platform interfaces handed over, by EntryName
    };

    // An item of the share sheet besides the platforms.
    struct SheetItem {
        std::string title;
        std::string icon; // an image name
        std::function<void()> tapped;
        // Its place in the sheet, counted from 0 over the platforms and items together; -1 after
        // the platforms.
        int position = -1;
    };

    // A share, share sheet or follow for a platform.
    struct Request {
        enum class Kind { ShareSheet, Share, Follow };
        Kind kind;
        int platform = 0; // 0 for a share sheet, whose user chooses the platform
        ShareContent content;
        std::string account; // of a follow
        std::vector<int> sheetPlatforms; // of a share sheet, in order; empty: every connected one
        std::vector<SheetItem> sheetItems; // of a share sheet, each at its position
    };

    virtual ~ShareClient() = default;

    // The process context's client.
    static ShareClient& shared();

    void registerApp(std::string appKey);
    const std::string& appKey() const { return m_appKey; }

    void connectSinaWeibo(std::string appKey, std::string appSecret, std::string redirectUri);
    // Registers the application id with the WeChat interface when it is among the entries.
    void connectWeChat(std::string appId, std::vector<std::string> entries);
    void connectTencentWeibo(std::string appKey, std::string appSecret, std::string redirectUri);
    // QZone and QQ register the id with the QQ interfaces among the entries.
    void connectQZone(std::string appKey, std::string appSecret, std::vector<std::string> entries);
    void connectQQ(std::string appId, std::vector<std::string> entries);
    void connectSMS();
    void connectMail();
    const std::vector<Connection>& connections() const { return m_connections; }
    // Whether a share to that platform code can go anywhere.
    bool isConnected(int platform) const;
    // The platform codes a sheet request lists: its own, or every connected platform's.
    std::vector<int> sheetPlatforms(const Request& request) const;

    void showShareActionSheet(ShareContent content, Completion completion);
    // A sheet listing the platforms in that order, the items among them at their positions.
    void showShareActionSheet(ShareContent content, std::vector<int> platforms, std::vector<SheetItem> items,
        Completion completion);
    void shareContent(int platform, ShareContent content, Completion completion);
    void followUser(int platform, std::string account, Completion completion);

    // A callback address from another app: WeChat's scheme goes to the WeChat interface (with
    // the delegate), QQ's and the QQ login's to their interfaces, the Weibo scheme ("wb" and the
    // key) is taken. False for an address of no connected platform.
    bool handleOpenURL(std::string_view url, std::string_view sourceApplication, std::string_view annotation,
        const std::shared_ptr<WXApiDelegate>& delegate);
    bool handleOpenURL(std::string_view url, const std::shared_ptr<WXApiDelegate>& delegate);

protected:
    // Hands a request for a connected platform (any for a share sheet) to the platforms; the
    // completion runs later on the main run loop. Here none can be reached: it fails.
    virtual void send(Request request, Completion completion);
    // Runs the completion with the result in the main run loop's next turn.
    static void deliver(Completion completion, ShareResult result);

private:
    const Connection* connection(Platform platform) const;

    std::string m_appKey;
    std::vector<Connection> m_connections;
};

}
