#pragma once

#include "Model/Request/HttpGetDataDelegate.h"
#include "Shell/Base/NightMode.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {
struct ShareContent;
}

namespace ui {
class Label;
class TableView;
class Window;
}

// The screen in the right drawer: app-level actions on dark glass rows (cache clearing, push on
// and off, night mode, rating, the square, recommending the app, the about page) above the
// version line, whose alert compares the installed version with the newest one announced by
// the start-up check. Main thread only.
class RightDrawerViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::AlertViewDelegate,
                                  public HttpGetDataDelegate {
public:
    static constexpr const char* kDayAndNightModeKey = NightMode::kDayAndNightModeKey;
    static constexpr int kNightOverlayTag = NightMode::kOverlayTag;
    static constexpr double kRowHeight = 30;
    // The app in the platform's store, the store's web page of it, and the newspaper's mobile
    // web site.
    static constexpr const char* kStoreAddress = "itms-apps://itunes.apple.com/app/id958210437";
    static constexpr const char* kStoreWebAddress = "https://itunes.apple.com/cn/app/id958210437";
    static constexpr const char* kMobileSite = "http://m.nuvaloqt.example";
    // The recommendation shared with friends.
    static constexpr const char* kRecommendation =
        "我正在使用“Tarnwick”新闻客户端，赶快下载安装吧，新闻分分秒秒，互动时时刻刻，阅读随时随地，服务全新全意。";
    enum Row { CacheRow, PushRow, NightRow, RatingRow, SquareRow, FriendsRow, AboutRow };
    enum AlertTag { CacheAlert = 1000, PushOffAlert = 1, UpdateAlert = 2, PlainAlert = 3 };

    // --- Decisions, kept apart from the views ---
    // A row's title and icon picture for the stored push and day-and-night settings.
    struct RowLook {
        std::string title;
        std::string icon;
        int glass; // RightCell::translucentBktype
        bool operator==(const RowLook&) const = default;
    };
    static RowLook rowLook(int row, const std::string& push, const std::string& dayAndNight);
    // The window the night overlay goes on: the second when there are several.
    static std::shared_ptr<ui::Window> nightWindow();
    // The alert title of the Weibo follow's result, or nothing for a result that shows none.
    static std::optional<std::string> followAlertTitle(int state, const std::string& errorText);
    // What "推荐好友" shares: the common content and each platform's own.
    static services::ShareContent recommendation();
    // The platforms of the "推荐好友" sheet, in their order; the "二维码" item sits among them at
    // kQrCodePosition, between the WeChat timeline and SMS.
    static std::vector<int> sheetPlatforms();
    static constexpr int kQrCodePosition = 4;
    // The address of the picture of the download QR code on the API server.
    static std::string shareImgUrl();

    RightDrawerViewController();

    void viewWillAppear(bool animated) override;

    // --- Actions ---
    void clearCache();
    void remotePushOnOff();
    void nightMode();
    void goodEvaluation();
    void qoSquare() { }
    void shareToFriends();
    void aboutUs();
    void updateAlert();
    void attentionWeibo();
    void reloadLoginMessage();
    void clearDataAction();
    void shareByTwoCode();
    void hidePinGuideView();

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void getdataDidFinished(const std::shared_ptr<HttpBase>&) override { }
    void getdataDidFailed(const std::shared_ptr<HttpBase>&) override { }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableView_heightForFooterInSection(ui::TableView&, int) override { return 20; }
    std::shared_ptr<ui::View> tableView_viewForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::vector<std::string> tagArray;
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> versionLabel;
    bool newVersionFlag = false;
    std::shared_ptr<ui::View> pinGuideView;
    bool isLogin = false;
    bool isDoing = false;
    double cellheight = 0;

protected:
    // Builds what the drawer's scene provides: the list and the bar with the version line.
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RightDrawerViewController> self();
    void showAlert(const std::string& title, AlertTag tag, std::optional<std::string> cancel, std::vector<std::string> others);
};
