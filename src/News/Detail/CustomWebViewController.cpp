/*
 * Shows a web page under the title bar, with an action sheet for sharing, keeping it as a
 * favourite, copying its link, reloading or opening it in the browser. The screen is the delegate
 * of both the web view and the sheet: page events drive the progress bar and the titles, and a
 * chosen index is turned into an action. The page is loaded from an address built for the current
 * identity, while sharing, favourites, copying and the browser use showUrl. isPresent decides how
 * the screen closes and what the right button does.
 */
#include "News/Detail/CustomWebViewController.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/ArticleShare.h"
#include "News/Detail/Favourites.h"
#include "News/Detail/WebPageRules.h"
#include "Shell/Base/AppRouter.h"
#include "Views/PercentActivityView.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/services/ShareClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {

// Foot of the status strip and title bar together; the web view starts here and takes the rest of
// the screen's height.
constexpr double kBarBottom = ParentController::kStatusStripHeight + ParentController::kCommonBarHeight;

}

CustomWebViewController::~CustomWebViewController()
{
    // The web view is made in viewDidLoad, so a screen whose view never loaded has none to stop.
    if (webView)
        webView->stopLoading();
}

void CustomWebViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    showCommonNaiviTitleAction();
    // Starts empty so that the first load's title is judged without an older one; sharing and
    // favourites read it later.
    realTitle.clear();

    const ui::Rect screen = ui::Screen::main().bounds();
    webView = std::make_shared<ui::WebView>(ui::Rect { 0, kBarBottom, screen.width(), screen.height() - kBarBottom });
    webView->setDataDetectorTypes(ui::DataDetectorTypeNone);
    webView->setScalesPageToFit(true);
    webView->setOpaque(false);
    webView->setDelegate(std::static_pointer_cast<CustomWebViewController>(shared_from_this()));
    webView->scrollView()->setBounces(false);
    webView->scrollView()->setShowsVerticalScrollIndicator(false);
    view()->addSubview(webView);

    // Stands in until webViewDidFinishLoad can ask the page for its own title.
    titleLabel->setText(WebPageRules::initialTitle(urlType));
    rightItemButton->setHidden(false);
    // A presented screen hides the left button and closes with the right one; a pushed screen uses
    // the right one for the action sheet. rightbuttonClicked makes the same distinction, so both
    // must change together.
    if (isPresent) {
        leftItemButton->setHidden(true);
        rightItemButton->setFrame({ screen.width() - 52, 0, 52, kCommonBarHeight });
        rightItemButton->setTitle("关闭");
        rightItemButton->setFont(ui::Font::boldSystemFont(17));
        rightItemButton->setTitleColor(ui::Color::fromRGB255(82, 82, 82));
    } else {
        rightItemButton->setImage(ui::Image::named("webpage_more"));
    }
    // Needs the web view made above, as loadRequestAction does nothing without one.
    loadRequestAction();
    // Called for its effect on isCollect, which the action sheet reads; the result is not needed
    // here.
    isCollectOrNot();
}

void CustomWebViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    if (statusView)
        statusView->setHidden(false);
}

std::string CustomWebViewController::requestAddress() const
{
    // The identity is asked for at each call, so calling loadRequestAction again after a login
    // builds the address for the new reader.
    return WebPageRules::loadAddress({ .showUrl = showUrl, .urlType = urlType, .openByQRCodeScan = openByQRCodeScan,
        .identity = WebPageRules::currentIdentity(), .apiServer = ApiConfig::server() });
}

void CustomWebViewController::loadRequestAction()
{
    if (webView)
        webView->loadRequest({ requestAddress(), {} });
}

void CustomWebViewController::backButtonClicked()
{
    // The way out has to match the way in: a presented screen is dismissed, a pushed one is
    // popped. A pushed screen without a navigation controller stays.
    if (isPresent) {
        dismissViewControllerAnimated(true);
    } else if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void CustomWebViewController::rightbuttonClicked()
{
    if (isPresent)
        dismissViewControllerAnimated(true);
    else
        showActionSheet();
}

void CustomWebViewController::showActionSheet()
{
    // A new sheet is made each time, and it is given the favourite state of that moment before it
    // shows.
    actionSheet = std::make_shared<LevelActionSheet>(ui::Screen::main().bounds());
    actionSheet->delegate = std::static_pointer_cast<CustomWebViewController>(shared_from_this());
    actionSheet->setCollectAction(isCollect);
    actionSheet->showAction();
}

// --- Loading ---

bool CustomWebViewController::webView_shouldStartLoadWithRequest_navigationType(ui::WebView&, const ui::WebRequest& request, ui::WebViewNavigationType)
{
    // Schemes are compared without regard to case ("NUVALOQT://login" is the same link).
    if (base::Text::lowercase(request.scheme()) != "nuvaloqt" || request.host() != "login")
        return true;
    // The login link is an instruction to the app. Login opens only from a pushed screen with a
    // navigation controller and a router; elsewhere the tap has no effect.
    auto navigation = navigationController();
    auto router = AppRouter::current();
    if (navigation && !isPresent && router)
        router->openLogin(*navigation, std::static_pointer_cast<CustomWebViewController>(shared_from_this()));
    // Returned whether or not login opened, because the web view must not try to load this scheme
    // as a page.
    return false;
}

void CustomWebViewController::webViewDidStartLoad(ui::WebView&)
{
    // The progress bar sits right under the title view, or at the computed foot of the bar when
    // there is no title view.
    const double top = naviTitleView ? naviTitleView->frame().maxY() : kBarBottom;
    PercentActivityView::show(percentView, { 0, top, ui::Screen::main().bounds().width(), 2.5 }, view());
}

void CustomWebViewController::refreshFinishedAction()
{
    // Both the finished and the failed load end here, so the bar does not stay behind after an
    // error.
    PercentActivityView::finish(percentView);
}

void CustomWebViewController::webViewDidFinishLoad(ui::WebView& page)
{
    refreshFinishedAction();
    const std::string title = page.stringByEvaluatingJavaScriptFromString("document.title");
    // The label and realTitle follow separate rules: the label's depends on urlType, while
    // realTitle's takes the previous value into account. Sharing and favourites use realTitle, not
    // the label.
    titleLabel->setText(WebPageRules::titleAfterLoad(urlType, title));
    realTitle = WebPageRules::realTitleAfterLoad(realTitle, title);
}

void CustomWebViewController::webView_didFailLoadWithError(ui::WebView&, const ui::WebViewError&)
{
    // A failed load ends the progress bar only; the label and realTitle keep what they had.
    refreshFinishedAction();
}

// --- The action sheet ---

void CustomWebViewController::actionsheetClickedAtIndex(int index)
{
    // The order of the sheet's entries is known to WebPageRules::sheetItem alone; an index it maps
    // to None does nothing.
    const WebPageRules::SheetItem item = WebPageRules::sheetItem(index);
    switch (item.action) {
    case WebPageRules::SheetAction::Share:
        shareToPlatform(item.platform, item.rewardName);
        break;
    case WebPageRules::SheetAction::Favourite:
        // Asks for the opposite of the present state, so the same entry adds and removes.
        deallCollectAction(!isCollect);
        break;
    case WebPageRules::SheetAction::CopyLink:
        ui::Pasteboard::general().setString(showUrl);
        break;
    case WebPageRules::SheetAction::Refresh:
        // Reloads what the web view holds now, which after following links need not be showUrl;
        // the address is not built again.
        webView->reload();
        break;
    case WebPageRules::SheetAction::OpenInBrowser:
        services::UrlOpener::shared().openURL(showUrl);
        break;
    case WebPageRules::SheetAction::None:
        break;
    }
}

void CustomWebViewController::shareToPlatform(int platform, const std::string& rewardName)
{
    // Both titles go in: realTitle from the loaded page and shareTitle given to the screen. The
    // result serves as the title and also goes into the text.
    const std::string title = WebPageRules::shareTitle(realTitle, shareTitle);
    services::ShareContent content { .text = WebPageRules::shareText(title, showUrl),
        .imageUrl = ArticleShare::pictureFor(shareIconUrl, ApiConfig::server()), .title = title, .url = showUrl, .description = "",
        .mediaType = services::ShareContent::MediaType::News };
    // The share may be answered after the screen has closed; a weak reference lets the screen go
    // in the meantime.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    services::ShareClient::shared().shareContent(platform, std::move(content), [weak, rewardName](const services::ShareResult& result) {
        auto self = std::static_pointer_cast<CustomWebViewController>(weak.lock());
        // Only a successful share is reported and confirmed to the reader; any other result, or a
        // screen already gone, ends here without a notice.
        if (!self || result.state != services::ShareState::Success)
            return;
        self->shareFeedbackAction(rewardName);
        self->showNotice("分享成功");
    });
}

void CustomWebViewController::shareFeedbackAction(const std::string& rewardName)
{
    // Each successful share gets a request of its own, kept in the member, where it replaces the
    // one before.
    shareFeedbackRequest = std::make_shared<MTRequest>();
    shareFeedbackRequest->method = "POST";
    shareFeedbackRequest->replyLimit = ApiConfig::maxActionReplyBytes;
    shareFeedbackRequest->URL = ApiConfig::apiUrl("user.php");
    // The value comes first and the key second, so these four lines send m=integral, act=share,
    // share_type with the reward name, and func=web.
    shareFeedbackRequest->setParam_forKey("integral", "m");
    shareFeedbackRequest->setParam_forKey("share", "act");
    shareFeedbackRequest->setParam_forKey(rewardName, "share_type");
    shareFeedbackRequest->setParam_forKey("web", "func");
    // The reply changes nothing on the page.
    shareFeedbackRequest->setReplyHandlers<CustomWebViewController>(
        std::static_pointer_cast<CustomWebViewController>(shared_from_this()), [](CustomWebViewController&, const std::string&) { });
    shareFeedbackRequest->sendAsynchRequest();
}

// --- Favourite ---

bool CustomWebViewController::isCollectOrNot()
{
    // Favourites are looked up by showUrl, not by the address that was loaded, so the identity in
    // the latter plays no part.
    isCollect = Favourites::isWebFavourite(showUrl);
    return isCollect;
}

void CustomWebViewController::deallCollectAction(bool add)
{
    // The same details are passed for adding and for removing; the flag alone tells which is
    // meant.
    Favourites::setWebFavourite(add, { .showUrl = showUrl, .shareIconUrl = shareIconUrl, .ndate = ndate, .func = func,
        .realTitle = realTitle, .shareTitle = shareTitle });
    showNotice(add ? "收藏成功" : "取消收藏");
    // Keeps the cached state in step, so the next sheet offers the opposite action without another
    // lookup.
    isCollect = add;
}

void CustomWebViewController::showNotice(const std::string& text)
{
    // The notice goes on the last window, and the list is checked because back() must not be
    // called on an empty one.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), text, ui::Notice::defaultDelay);
}
