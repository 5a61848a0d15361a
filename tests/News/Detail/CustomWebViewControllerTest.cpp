/*
 * Drives the web page screen from opening to closing over a fake transport, a recording share
 * service and a recording url opener. open() pushes the page and answerPage() replies to its
 * request; after that the tests act through links, sheet indexes and the right button. They look
 * at the requests sent, the title bar, the stored favourites and the navigation stack. The loop is
 * run until idle after a step whose effect comes later, before the result is read.
 */
#include "News/Detail/CustomWebViewController.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Request/ApiConfig.h"
#include "News/Detail/LevelActionSheet.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/PercentActivityView.h"
#include "platform/services/QQApiInterface.h"
#include "platform/services/TencentOAuth.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/RecordingServices.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// Stands for what a share platform answers; just the platform and the state are filled in, the
// rest keeps its defaults.
services::ShareResult shareResult(int platform, services::ShareState state)
{
    services::ShareResult result;
    result.platform = platform;
    result.state = state;
    return result;
}

struct CustomWebViewControllerTest : ::testing::Test {
    testsupport::TestProcess process { { .identifierForVendor = "DEV" } };
    // A reference into process, which is declared first and so is built before it and outlives it.
    testsupport::FakeTransport& transport = process.transport();
    testsupport::RecordingServices services;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    // A plain root controller lies below, so the page under test is pushed on a stack and is not
    // the root itself.
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<CustomWebViewController> page = std::make_shared<CustomWebViewController>();

    CustomWebViewControllerTest()
    {
        MainStoryboard::registerScenes();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // Sets the fields before the push, so that they are there when the page starts to load, then
    // runs the loop so that the request is out and transport.last() can be read.
    void open(std::string url, int urlType = 0)
    {
        page->showUrl = std::move(url);
        page->shareTitle = "开启者的标题";
        page->urlType = urlType;
        navigation->pushViewController(page, false);
        process.runUntilIdle();
    }

    // Answers the newest request, whichever screen sent it. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void answerPage(const std::string& title)
    {
        ASSERT_TRUE(transport.respondLatest(200, "<html><head><title>" + title + "</title></head><body>正文</body></html>"));
        process.runUntilIdle();
    }
};

}

TEST_F(CustomWebViewControllerTest, AContentPageLoadsWithTheReaderAndTakesTheDocumentTitle)
{
    open(ApiConfig::server() + "/web/page.html");
    // A page on the app's own server gets the reader's details as a query. With nobody logged in
    // userid and auth are 0, and imei is the DEV given to the fixture's process.
    EXPECT_EQ(transport.last().url, ApiConfig::server() + "/web/page.html?userid=0&auth=0&imei=DEV&city=");
    EXPECT_EQ(page->titleLabel->text(), "加载中...");
    ASSERT_TRUE(page->percentView);
    EXPECT_TRUE(page->percentView->superview()) << "the progress strip shows while the page loads";
    // The top 64 is kept free for the bar, which leaves the web view 504 of the window's 568.
    EXPECT_EQ(page->webView->frame(), (ui::Rect { 0, 64, 320, 568 - 64 }));

    answerPage("第一页");
    EXPECT_EQ(page->titleLabel->text(), "第一页");
    EXPECT_EQ(page->realTitle, "第一页");
    EXPECT_FALSE(page->percentView->superview());

    // A page opened inside changes the bar, never the page's own title.
    page->webView->openLink("/web/second.html");
    process.runUntilIdle();
    answerPage("第二页");
    EXPECT_EQ(page->titleLabel->text(), "第二页");
    EXPECT_EQ(page->realTitle, "第一页");
}

TEST_F(CustomWebViewControllerTest, TheStatementPageKeepsAnEmptyBarAndAFailedLoadKeepsTheLoadingTitle)
{
    open(ApiConfig::server() + "/web/statement.html", 3);
    // Type 3 sends the address as it stands, without the reader's details, and keeps the document
    // title out of the bar while realTitle still takes it.
    EXPECT_EQ(transport.last().url, ApiConfig::server() + "/web/statement.html");
    EXPECT_EQ(page->titleLabel->text(), "");
    answerPage("声明");
    EXPECT_EQ(page->titleLabel->text(), "");
    EXPECT_EQ(page->realTitle, "声明");

    auto other = std::make_shared<CustomWebViewController>();
    // open() works on this field, so it is pointed at the second screen; the first one stays below
    // it on the stack.
    page = other;
    open("http://example.com/a?x=1");
    EXPECT_EQ(transport.last().url, "http://example.com/a?x=1") << "a foreign host gets nothing";
    ASSERT_TRUE(transport.failLatest(-1004));
    process.runUntilIdle();
    EXPECT_EQ(page->titleLabel->text(), "加载中...");
    EXPECT_FALSE(page->percentView->superview());
}

TEST_F(CustomWebViewControllerTest, TheLoginLinkOpensTheLoginScreenAndALoginReloadsWithTheNewReader)
{
    open(ApiConfig::server() + "/web/page.html?a=1");
    answerPage("页");
    // Counted once the page has loaded, so a request made by the link would show as one more.
    const size_t sent = transport.requests().size();
    // The scheme in another case is the same link.
    page->webView->openLink("NUVALOQT://login");
    process.runUntilIdle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    // delegate is a weak pointer: the login screen does not keep the page alive, and lock() gives
    // the page back while it lives.
    EXPECT_EQ(login->delegate.lock(), page);
    EXPECT_EQ(transport.requests().size(), sent) << "the link itself is not loaded";

    // Called by hand in place of a real login, so the reader is still nobody and userid stays 0.
    // The address has a query already, so the details follow after & and not ?, and they appear
    // once although this is the second load.
    page->succesChangeAccount();
    process.runUntilIdle();
    EXPECT_EQ(transport.requests().size(), sent + 1);
    EXPECT_EQ(transport.last().url, ApiConfig::server() + "/web/page.html?a=1&userid=0&auth=0&imei=DEV&city=");
}

TEST_F(CustomWebViewControllerTest, SharingUsesThePagesTitleAndAsksTheRewardOnlyOnSuccess)
{
    services.share->connectSinaWeibo("2846193057", "secret", "http://m.example");
    services.share->connectQQ("1104829367", { services::QQApiInterface::EntryName, services::TencentOAuth::EntryName });
    page->shareIconUrl = "";
    open(ApiConfig::server() + "/web/page.html");
    answerPage("");
    EXPECT_EQ(page->titleLabel->text(), "");

    // Index 1 of the sheet shares to platform 24 and index 0 to platform 1; the answers given
    // below name the same platforms.
    page->actionsheetClickedAtIndex(1);
    ASSERT_EQ(services.share->pending().size(), 1u);
    // A reference into the list of pending shares, so it is read before answer() settles this one.
    const auto& shared = services.share->pending().front();
    EXPECT_EQ(shared.platform, 24);
    EXPECT_EQ(shared.content.title, "开启者的标题") << "a page without a title shares the opener's";
    EXPECT_EQ(shared.content.text, "开启者的标题 " + page->showUrl + " :来自Ferroval iPhone客户端");
    EXPECT_EQ(shared.content.imageUrl, ApiConfig::apiUrl("images/share.png"));
    const size_t sent = transport.requests().size();
    // A cancelled share sends nothing, while the success further down adds exactly one request,
    // the one to user.php.
    ASSERT_TRUE(services.share->answer(shareResult(24, services::ShareState::Cancel)));
    process.runUntilIdle();
    EXPECT_EQ(transport.requests().size(), sent);

    page->actionsheetClickedAtIndex(0);
    ASSERT_TRUE(services.share->answer(shareResult(1, services::ShareState::Success)));
    process.runUntilIdle();
    ASSERT_EQ(transport.requests().size(), sent + 1);
    EXPECT_EQ(transport.last().url, ApiConfig::apiUrl("user.php"));
    EXPECT_EQ(transport.last().field("share_type"), "sinaweibo");
    EXPECT_EQ(transport.last().field("func"), "web");
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().windows().back());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "分享成功");
}

TEST_F(CustomWebViewControllerTest, ThePagesActionsFavouriteCopyAndOpenElsewhere)
{
    auto opener = testsupport::RecordingUrlOpener::install();
    page->shareIconUrl = "http://pic/1.jpg";
    open(ApiConfig::server() + "/web/page.html");
    answerPage("页面标题");
    EXPECT_FALSE(page->isCollect);

    // Index 7 flips the favourite: this tap stores the page, and the same index on the second
    // screen takes it out again.
    page->actionsheetClickedAtIndex(7);
    EXPECT_TRUE(page->isCollect);
    auto stored = MyCollectUnit::getAllCollect();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->collectUrl, page->showUrl);
    EXPECT_EQ(stored[0]->type, "WEBPAGE");
    EXPECT_EQ(stored[0]->title, "页面标题");
    EXPECT_EQ(stored[0]->picurl, "http://pic/1.jpg");

    // A new screen with the same address and no link to the first, so it can know of the favourite
    // only from what was stored.
    auto again = std::make_shared<CustomWebViewController>();
    again->showUrl = page->showUrl;
    navigation->pushViewController(again, false);
    process.runUntilIdle();
    EXPECT_TRUE(again->isCollect) << "a page already kept reads as a favourite";
    again->actionsheetClickedAtIndex(7);
    EXPECT_FALSE(again->isCollect);
    EXPECT_TRUE(MyCollectUnit::getAllCollect().empty());

    page->actionsheetClickedAtIndex(8);
    EXPECT_EQ(ui::Pasteboard::general().string(), page->showUrl);
    page->actionsheetClickedAtIndex(10);
    EXPECT_EQ(opener->opened, (std::vector<std::string> { page->showUrl }));
    // Counted after the copy and the opening elsewhere, so the one request more belongs to the
    // refresh alone.
    const size_t sent = transport.requests().size();
    page->actionsheetClickedAtIndex(9);
    process.runUntilIdle();
    EXPECT_EQ(transport.requests().size(), sent + 1) << "refresh reloads the page";
}

TEST_F(CustomWebViewControllerTest, ThePresentedPageClosesFromItsRightButtonAndAPushedOneOpensTheSheet)
{
    open(ApiConfig::server() + "/web/page.html");
    page->rightbuttonClicked();
    ASSERT_TRUE(page->actionSheet);
    EXPECT_TRUE(page->actionSheet->superview());
    EXPECT_FALSE(page->actionSheet->isCollect());

    auto presented = std::make_shared<CustomWebViewController>();
    // Set before the page is presented, since it decides which buttons are shown and what the
    // right one does.
    presented->isPresent = true;
    presented->showUrl = ApiConfig::server() + "/web/rules.html";
    presented->urlType = 3;
    page->presentViewController(presented, false);
    process.runUntilIdle();
    EXPECT_TRUE(presented->leftItemButton->isHidden());
    // 52 wide against the right edge, so it starts at 268.
    EXPECT_EQ(presented->rightItemButton->frame(), (ui::Rect { 320 - 52, 0, 52, 44 }));
    EXPECT_EQ(presented->rightItemButton->currentTitle(), "关闭");
    presented->webView->openLink("nuvaloqt://login");
    process.runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page) << "a presented page has no stack for the login screen";
    // The same call that opened the sheet on the pushed page closes this one, because isPresent is
    // set.
    presented->rightbuttonClicked();
    process.runUntilIdle();
    EXPECT_FALSE(page->presentedViewController());
}
