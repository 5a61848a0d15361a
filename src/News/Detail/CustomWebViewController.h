#pragma once

#include "Account/LoginViewControllerDelegate.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/LevelActionSheet.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/Date.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

class MTRequest;
class PercentActivityView;
namespace ui {
class WebView;
}

// The in-app web page: one address in a full-width web view under the common title bar. A
// content page on the newspaper's own hosts gets the reader's identity in its query
// (WebPageRules); the page's own title is kept for sharing and favourites; the app's login link
// opens the login screen. The right title-bar button opens the action sheet (share, favourite,
// copy link, refresh, open in the browser), or closes a presented page.
//
// Openers set the inputs, then push (or present) it.
class CustomWebViewController : public ParentController
    , public ui::WebViewDelegate
    , public LevelActionSheetDelegate
    , public LoginViewControllerDelegate {
public:
    ~CustomWebViewController() override;

    // --- Inputs ---
    std::string showUrl; // the page's address; also its share address and favourite identity
    std::string shareTitle; // the opener's title, used while the page has none of its own
    std::string shareIconUrl;
    std::optional<base::Date> ndate;
    std::string func;
    int urlType = 0; // 0: the reader's parameters are appended to the address; 2, 3: loaded as it is
    bool isPresent = false; // presented modally instead of pushed
    bool openByQRCodeScan = false; // loaded as it is, whatever urlType says
    bool isCollect = false; // the page is a favourite

    // --- State and views ---
    std::string realTitle; // the first non-empty document title
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<PercentActivityView> percentView;
    std::shared_ptr<LevelActionSheet> actionSheet;
    RequestSlot<MTRequest> shareFeedbackRequest;

    // The address asked of the web view for this page and reader.
    std::string requestAddress() const;
    void loadRequestAction();
    // Reads whether showUrl is among the favourites into isCollect.
    bool isCollectOrNot();
    // Adds (YES) or removes (NO) the page's favourite.
    void deallCollectAction(bool add);
    // Sends the share reward for the platform's reward name.
    void shareFeedbackAction(const std::string& rewardName);
    // Shares the page straight to one platform.
    void shareToPlatform(int platform, const std::string& rewardName);
    // Opens the action sheet with the page's favourite look.
    void showActionSheet();

    void viewWillAppear(bool animated) override;
    void backButtonClicked() override;
    void rightbuttonClicked() override;

    // LevelActionSheetDelegate
    void actionsheetClickedAtIndex(int index) override;
    // LoginViewControllerDelegate: the new reader's parameters.
    void succesChangeAccount() override { loadRequestAction(); }

    // ui::WebViewDelegate
    bool webView_shouldStartLoadWithRequest_navigationType(ui::WebView&, const ui::WebRequest&, ui::WebViewNavigationType) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webView_didFailLoadWithError(ui::WebView&, const ui::WebViewError&) override;

protected:
    void viewDidLoad() override;

private:
    void refreshFinishedAction();
    void showNotice(const std::string& text);
};
