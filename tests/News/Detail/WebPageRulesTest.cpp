/*
 * Tests the rules a web page screen uses to build its address, tell its own server from others,
 * choose titles and interpret share sheet choices. Nearly all are plain functions from inputs to a
 * result, so most tests are tables with one row per case. currentIdentity() is the exception: it
 * reads the login state, the chosen city and the device id from process-wide state, so its test
 * sets up a TestProcess first. The identity it returns is what loadAddress() appends to a page's
 * query.
 */
#include "News/Detail/WebPageRules.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

using namespace WebPageRules;

namespace {

constexpr const char* kServer = "http://127.0.0.1:8080";
// The auth value holds "+", "/" and "=" so that the expected addresses show the escaping: a+b/c=
// becomes a%2Bb%2Fc%3D.
const Identity kReader { .userId = "42", .auth = "a+b/c=", .deviceId = "DEV", .city = "532" };

}

TEST(WebPageRules, TheAddressGetsTheReadersParametersOnlyForContentPagesOfOwnHosts)
{
    // qr says the page was opened from a scanned code, which keeps the parameters off even for
    // type 0 on the own server.
    struct Case {
        const char* url;
        int urlType;
        bool qr;
        const char* expected;
    };
    const Case cases[] = {
        // No query yet: "?" starts one, which "&" would have turned into a wrong path.
        { "http://127.0.0.1:8080/web/a.html", 0, false, "http://127.0.0.1:8080/web/a.html?userid=42&auth=a%2Bb%2Fc%3D&imei=DEV&city=532" },
        { "http://127.0.0.1:8080/web/a.php?id=3", 0, false, "http://127.0.0.1:8080/web/a.php?id=3&userid=42&auth=a%2Bb%2Fc%3D&imei=DEV&city=532" },
        { "http://127.0.0.1:8080/a?", 0, false, "http://127.0.0.1:8080/a?userid=42&auth=a%2Bb%2Fc%3D&imei=DEV&city=532" },
        { "http://127.0.0.1:8080/a#top", 0, false, "http://127.0.0.1:8080/a?userid=42&auth=a%2Bb%2Fc%3D&imei=DEV&city=532#top" },
        // Any type but 2 and 3 loads like 0.
        { "http://127.0.0.1:8080/a?x=1", 5, false, "http://127.0.0.1:8080/a?x=1&userid=42&auth=a%2Bb%2Fc%3D&imei=DEV&city=532" },
        { "http://127.0.0.1:8080/a?x=1", 2, false, "http://127.0.0.1:8080/a?x=1" },
        { "http://127.0.0.1:8080/a?x=1", 3, false, "http://127.0.0.1:8080/a?x=1" },
        { "http://127.0.0.1:8080/a?x=1", 0, true, "http://127.0.0.1:8080/a?x=1" },
        // A third party's page never learns who reads.
        { "http://example.com/a?x=1", 0, false, "http://example.com/a?x=1" },
        { "http://127.0.0.2:8080/a?x=1", 0, false, "http://127.0.0.2:8080/a?x=1" },
        { "http://127.0.0.1/a?x=1", 0, false, "http://127.0.0.1/a?x=1" },
        { "http://127.0.0.1.example.com/a", 0, false, "http://127.0.0.1.example.com/a" },
        { "http://evil@example.com/a", 0, false, "http://evil@example.com/a" },
    };
    for (const Case& c : cases) {
        // The server is part of the inputs, so host and port are compared with kServer and not
        // with a global setting.
        LoadInputs in { .showUrl = c.url, .urlType = c.urlType, .openByQRCodeScan = c.qr, .identity = kReader, .apiServer = kServer };
        // The type is printed as well because the same address appears in several rows.
        EXPECT_EQ(loadAddress(in), c.expected) << c.url << " type " << c.urlType;
    }
}

TEST(WebPageRules, TheReadersValuesStayOneValueEachAndThePagesOwnQueryStaysAsItCame)
{
    // Each value contains characters that mean something in a query. Unescaped, "42&m=vote" would
    // add a second parameter m, and the "#" in auth would cut off everything after it.
    const Identity hostile { .userId = "42&m=vote", .auth = "a=b#c", .deviceId = "济南 新闻", .city = "1+1%\n" };
    LoadInputs in { .showUrl = "http://127.0.0.1:8080/web/a.php?q=%E6%B5%8E&x=a+b#part", .urlType = 0, .identity = hostile,
        .apiServer = kServer };
    // The page's own q=%E6%B5%8E is not escaped again to %25E6, and x=a+b keeps its plus. The
    // fragment #part moves behind the added parameters, since text after "#" is not part of the
    // query.
    EXPECT_EQ(loadAddress(in),
        "http://127.0.0.1:8080/web/a.php?q=%E6%B5%8E&x=a+b&userid=42%26m%3Dvote&auth=a%3Db%23c"
        "&imei=%E6%B5%8E%E5%8D%97%20%E6%96%B0%E9%97%BB&city=1%2B1%25%0A#part");
}

TEST(WebPageRules, OwnHostsAreTheServersSchemeHostAndPortOnly)
{
    struct Case {
        const char* server;
        const char* url;
        bool own;
    };
    const Case cases[] = {
        { "http://api.paper.com", "http://api.paper.com/a", true },
        { "http://api.paper.com", "HTTP://API.Paper.COM./a?x=1#y", true },
        { "http://api.paper.com", "http://api.paper.com:80/a", true },
        { "https://api.paper.com", "https://api.paper.com:443/a", true },
        { "http://10.0.0.5:8080", "http://10.0.0.5:8080/a", true },
        // Neighbours under the same domain, tenants of a shared hosting domain, another port or
        // scheme of the same host.
        { "http://api.paper.com", "http://www.paper.com/a", false },
        { "http://api.paper.com", "http://paper.com/a", false },
        { "http://tenant1.sharedhost.com", "http://tenant2.sharedhost.com/a", false },
        { "http://api.paper.com", "http://api.paper.com:8080/a", false },
        { "https://api.paper.com", "http://api.paper.com/a", false },
        { "http://10.0.0.5:8080", "http://10.0.0.5/a", false },
        { "http://localhost:8080", "http://localhost/a", false },
        // Addresses that only look like the server's.
        { "http://api.paper.com", "http://api.paper.com.evil.net/a", false },
        { "http://api.paper.com", "http://api.paper.com@evil.net/a", false },
        { "http://api.paper.com", "http://evil.net/api.paper.com", false },
        { "http://api.paper.com", "nuvaloqt://login", false },
        { "http://api.paper.com", "ftp://api.paper.com/a", false },
        { "http://api.paper.com", "//api.paper.com/a", false },
        { "", "http://api.paper.com/a", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOwnHost(c.url, c.server), c.own) << c.server << " " << c.url;
}

TEST(WebPageRules, TheIdentityOfALoggedOutReaderIsZeroAndACityOutsideTheTableIsEmpty)
{
    // Supplies the device id that currentIdentity() reports, and the user defaults the city is
    // read from.
    testsupport::TestProcess process({ .identifierForVendor = "DEVICE-1" });
    // This city has no entry in the table, which must give an empty code and not the name itself.
    base::UserDefaults::standard().set("KCURRENTSELECTEDCITY", base::Value("北京"));
    Identity out = currentIdentity();
    EXPECT_EQ(out.userId, "0");
    EXPECT_EQ(out.auth, "0");
    EXPECT_EQ(out.city, "");
    EXPECT_EQ(out.deviceId, "DEVICE-1");
    // The city parameter is still sent when empty. The type and scan fields are left at their
    // defaults, which load like an ordinary content page.
    EXPECT_EQ(loadAddress({ .showUrl = "http://127.0.0.1:8080/w", .identity = out, .apiServer = kServer }),
        "http://127.0.0.1:8080/w?userid=0&auth=0&imei=DEVICE-1&city=");

    auto user = std::make_shared<LoginUnit>();
    user->uid = 7;
    user->auth = "x/y";
    // Both steps come before the next currentIdentity() call: the stored user provides uid and
    // auth, and the login flag marks the reader as logged in.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    LoginedController::shareInstance().setLoginedState(true);
    base::UserDefaults::standard().set("KCURRENTSELECTEDCITY", base::Value("青岛"));
    // Identity is a snapshot, so it is read again after the login and the change of city; out
    // keeps the logged-out values.
    Identity in = currentIdentity();
    EXPECT_EQ(in.userId, "7");
    EXPECT_EQ(in.auth, "x/y");
    EXPECT_EQ(in.city, "532");
}

TEST(WebPageRules, TheLabelFollowsEveryPageButRealTitleKeepsTheFirstNonEmptyOne)
{
    // The number is the page's urlType. Type 3 has an empty title both before and after loading,
    // whatever the page calls itself.
    EXPECT_EQ(initialTitle(0), "加载中...");
    EXPECT_EQ(initialTitle(3), "");
    EXPECT_EQ(titleAfterLoad(0, "页面"), "页面");
    EXPECT_EQ(titleAfterLoad(2, ""), "");
    EXPECT_EQ(titleAfterLoad(3, "页面"), "") << "the statement page keeps an empty bar";
    // The first argument is the title kept so far. An empty one is replaced by the page's title, a
    // non-empty one survives later pages.
    EXPECT_EQ(realTitleAfterLoad("", ""), "");
    EXPECT_EQ(realTitleAfterLoad("", "第一页"), "第一页");
    EXPECT_EQ(realTitleAfterLoad("第一页", "第二页"), "第一页");
    // The page's own title wins; the opener's is the fallback when the page has none.
    EXPECT_EQ(shareTitle("", "开启者"), "开启者");
    EXPECT_EQ(shareTitle("页面", "开启者"), "页面");
    EXPECT_EQ(shareText("标题", "http://a/b"), "标题 http://a/b :来自Ferroval iPhone客户端");
}

TEST(WebPageRules, SheetIndicesMapToActionsPlatformsAndRewardNames)
{
    struct Case {
        int index;
        SheetItem item;
    };
    // Indices 0 to 6 are share targets with a platform number and the name sent for the reward. 7
    // to 10 are local actions, so they carry platform 0 and no name. Just outside the range, 11
    // and -1 give a default item.
    const Case cases[] = {
        { 0, { SheetAction::Share, 1, "sinaweibo" } },
        { 1, { SheetAction::Share, 24, "qq" } },
        { 2, { SheetAction::Share, 22, "weixisession" } },
        { 3, { SheetAction::Share, 23, "weixitimeline" } },
        { 4, { SheetAction::Share, 2, "tencentweibo" } },
        { 5, { SheetAction::Share, 19, "sms" } },
        { 6, { SheetAction::Share, 18, "mail" } },
        { 7, { SheetAction::Favourite, 0, "" } },
        { 8, { SheetAction::CopyLink, 0, "" } },
        { 9, { SheetAction::Refresh, 0, "" } },
        { 10, { SheetAction::OpenInBrowser, 0, "" } },
        { 11, {} },
        { -1, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetItem(c.index), c.item) << c.index;
}
