/*
 * Shows a list of app-wide actions above a version bar and carries them out. A tap on a row goes
 * through the row number to an action, which acts at once or first asks with an alert; the alert's
 * tag then tells alertViewClickedButtonAtIndex what was confirmed. Push and day-and-night settings
 * live in the user defaults, not in the controller, and rows read them whenever they are filled,
 * so an action changes the setting and then reloads the list. Callbacks hold the drawer weakly,
 * and the object must be owned by a shared_ptr before its view loads.
 */
#include "Shell/RightDrawerViewController.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/LaunchSettingsKeys.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/RightCell.h"
#include "Shell/ShellSettings.h"
#include "platform/base/Bundle.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/services/ShareClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kDrawerWidth = 237;
constexpr double kBottomHeight = 44;

}

// Derives a row's look from its number and the two stored settings alone, without touching a view.
// The row must be 0 to 6, as it indexes the titles unchecked.
RightDrawerViewController::RowLook RightDrawerViewController::rowLook(int row, const std::string& push, const std::string& dayAndNight)
{
    // The order must match the Row enum and the length must match tagArray, which supplies the row
    // count. A title doubles as the name of the row's icon picture.
    static const char* const titles[] = { "清除缓存", "推送消息", "夜间模式", "给个好评", "Solvane广场", "推荐好友", "关于产品" };
    constexpr int last = AboutRow;
    // Row 0 gets glass 0 (top), row 6 gets 2 (bottom) and rows 1 to 5 get 1 (middle).
    RowLook look { titles[row], titles[row], row == 0 ? 0 : row == last ? 2 : 1 };
    // Push changes the icon only; the title stays the same whether it is on or off.
    if (row == PushRow && push == "yes")
        look.icon = "推送消息开";
    // The row names the mode a tap leads to, so anything but "day" offers the day mode. nightMode
    // tests for the same value, which keeps the title and the action in step.
    if (row == NightRow && dayAndNight != "day")
        look.title = look.icon = "白天模式";
    return look;
}

// May be null; nightMode then still stores the setting and only leaves out the overlay.
std::shared_ptr<ui::Window> RightDrawerViewController::nightWindow()
{
    return NightMode::window();
}

std::optional<std::string> RightDrawerViewController::followAlertTitle(int state, const std::string& errorText)
{
    if (state == static_cast<int>(services::ShareState::Success))
        return "关注成功";
    // The error text is compared word for word. Any other text is appended, so a failure with
    // "timeout" reads "关注失败:timeout".
    if (state == static_cast<int>(services::ShareState::Fail))
        return errorText == "already followed" ? std::string("您已经关注了") : "关注失败:" + errorText;
    return std::nullopt;
}

std::string RightDrawerViewController::shareImgUrl()
{
    return ApiConfig::server() + "/images/xcode.png";
}

services::ShareContent RightDrawerViewController::recommendation()
{
    using services::ShareVariant;
    // A field holding this marker carries no value of its own; the other fields below are spelled
    // out for their platform.
    const std::string common = ShareVariant::kFromCommon;
    const std::string text = kRecommendation;
    const std::string link = kMobileSite;
    const std::string image = shareImgUrl();
    // Used where a platform gets a single text, so that the link is not lost; platforms with a
    // separate url field get the plain text instead.
    const std::string textAndLink = text + " " + link;
    services::ShareContent content;
    content.text = textAndLink + " :来自Tarnwick iPhone客户端";
    content.imageUrl = image;
    content.title = text;
    content.url = link;
    content.description = link;
    content.mediaType = services::ShareContent::MediaType::News;
    // Each platform's own share, in the order the platforms are set up.
    content.variants = {
        { services::ShareTypeSinaWeibo, { { "text", common }, { "image", common } } },
        { services::ShareTypeWeixiSession,
            { { "kind", common }, { "text", text }, { "title", text }, { "url", link }, { "image", image } } },
        { services::ShareTypeWeixiTimeline,
            { { "kind", "2" }, { "text", text }, { "title", text }, { "url", link }, { "image", image } } },
        { services::ShareTypeQQ, { { "kind", common }, { "text", common }, { "title", text }, { "url", link }, { "image", image } } },
        { services::ShareTypeQQSpace, { { "title", text }, { "url", link }, { "comment", common }, { "summary", text },
                                          { "kind", "4" }, { "final", "1" } } },
        { services::ShareTypeTencentWeibo, { { "text", textAndLink }, { "image", image } } },
        { services::ShareTypeMail, { { "subject", text }, { "body", textAndLink }, { "html", "1" }, { "attachments", common } } },
        { services::ShareTypeSMS, { { "text", textAndLink } } },
    };
    return content;
}

// kQrCodePosition counts into this list: indexes 0 to 3 are Sina Weibo, QQ and the two WeChat
// targets, so an item put in at 4 lands before SMS. Adding or moving an entry ahead of SMS means
// adjusting that constant too.
std::vector<int> RightDrawerViewController::sheetPlatforms()
{
    using namespace services;
    return { ShareTypeSinaWeibo, ShareTypeQQ, ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeSMS,
        ShareTypeTencentWeibo, ShareTypeMail };
}

RightDrawerViewController::RightDrawerViewController()
    : tagArray { "清除缓存", "推送消息", "夜间模式", "给个好评", "Solvane广场", "推荐好友", "关于产品" }
{
}

// Needs a shared_ptr that already owns the drawer, so it cannot be used in the constructor; the
// data source and delegate are therefore set in loadView.
std::shared_ptr<RightDrawerViewController> RightDrawerViewController::self()
{
    return std::static_pointer_cast<RightDrawerViewController>(shared_from_this());
}

void RightDrawerViewController::loadView()
{
    const auto screen = ui::Screen::main().bounds();
    // The drawer frame shows the drawer's view along the right edge, as wide as the drawer.
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, kDrawerWidth, screen.height())));
    view()->setBackgroundColor(ui::Color::fromRGB255(38, 38, 42));
    const double x = 0;

    // This height is provisional; viewDidLoad sets the final one from the view's actual frame.
    tableview = std::make_shared<ui::TableView>(ui::Rect(x, 0, kDrawerWidth, screen.height() - kBottomHeight));
    tableview->setBackgroundColor(ui::Color::clearColor());
    tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableview->setDataSource(self());
    tableview->setDelegate(self());
    view()->addSubview(tableview);

    // The bar under the list: the version line, which asks about a newer version when tapped.
    bottomView = std::make_shared<ui::View>(ui::Rect(x, screen.height() - kBottomHeight, kDrawerWidth, kBottomHeight));
    versionLabel = std::make_shared<ui::Label>(ui::Rect(24, 0, kDrawerWidth - 48, kBottomHeight));
    versionLabel->setBackgroundColor(ui::Color::clearColor());
    versionLabel->setFont(ui::Font::systemFont(13));
    versionLabel->setTextColor(ui::Color::fromWhite(1, 0.6));
    bottomView->addSubview(versionLabel);
    // Covers the whole bar and is added after the label, so a tap anywhere on the bar counts, not
    // just one on the text.
    auto versionButton = std::make_shared<ui::Button>(ui::Rect(0, 0, kDrawerWidth, kBottomHeight));
    versionButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
        if (auto drawer = weak.lock())
            drawer->updateAlert();
    });
    bottomView->addSubview(versionButton);
    view()->addSubview(bottomView);
}

void RightDrawerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto frame = tableview->frame();
    // Leaves one point free above the bar: with a view 568 high and the bar at 44, the list gets
    // 568 - 44 - 1 = 523. Relies on loadView having built both views.
    tableview->setFrame(ui::Rect(frame.minX(), 0, frame.width(), view()->frame().height() - bottomView->frame().height() - 1));
    // The first row starts 32 points down while the list itself still reaches the top edge.
    tableview->setContentInset({ 32, 0, 0, 0 });
    versionLabel->setText("Ferroval V" + base::Bundle::shortVersion());
    // Compared once, when the view loads; a newer version stored later does not change what
    // updateAlert says for this drawer.
    newVersionFlag = SystemUtils::needUpdated_OldVersion(base::UserDefaults::standard().string(HttpUpdate::kLatestVersionKey),
        base::Bundle::shortVersion());
    if (newVersionFlag)
        tableview->reloadData();
}

void RightDrawerViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    isDoing = false;
}

// The tag is what links the answer back to its question, so a new kind of alert that acts on
// confirmation needs its own tag and a case in alertViewClickedButtonAtIndex.
void RightDrawerViewController::showAlert(const std::string& title, AlertTag tag, std::optional<std::string> cancel, std::vector<std::string> others)
{
    auto alert = std::make_shared<ui::AlertView>(title, "", self(), std::move(cancel), std::move(others));
    alert->setTag(tag);
    alert->show();
}

// --- Rows ---

void RightDrawerViewController::clearCache()
{
    // The drawer passes itself along to the left drawer's shared question; the confirmed answer is
    // handled here under CacheAlert.
    LeftDrawerViewController::askToClearCaches(self());
}

void RightDrawerViewController::clearDataAction()
{
    ShellSettings::removeCachedListPages();
}

// Switching off only asks here, and the setting changes once PushOffAlert is confirmed. Switching
// on takes effect at once and is merely announced.
void RightDrawerViewController::remotePushOnOff()
{
    if (ShellSettings::pushIsOn()) {
        showAlert("您确定要关闭推送消息功能吗？", PushOffAlert, "取消", { "确定" });
        return;
    }
    ShellSettings::setPush(true);
    showAlert("推送消息已开启", PlainAlert, std::nullopt, { "确定" });
    tableview->reloadData();
}

// Flips the stored mode and puts the dark overlay on the window or takes it off. Any stored value
// other than "day" counts as night, so the first tap then leads to "day".
void RightDrawerViewController::nightMode()
{
    auto& defaults = base::UserDefaults::standard();
    auto window = nightWindow();
    if (defaults.string(kDayAndNightModeKey) == "day") {
        defaults.set(kDayAndNightModeKey, "night");
        if (window)
            window->addSubview(NightMode::shade(ui::Screen::main().bounds(), 0.5));
    } else {
        defaults.set(kDayAndNightModeKey, "day");
        if (window) {
            // The overlay is looked up by tag because the drawer keeps no pointer to it; finding
            // none is fine.
            if (auto overlay = window->viewWithTag(kNightOverlayTag))
                overlay->removeFromSuperview();
        }
    }
    tableview->reloadData();
}

void RightDrawerViewController::goodEvaluation()
{
    auto& opener = services::UrlOpener::shared();
    // A device that cannot open the store address gets a short notice in the drawer instead.
    if (opener.canOpenURL(kStoreAddress))
        opener.openURL(kStoreAddress);
    else
        ui::Notice::showText(view(), "你的设备不支持此功能", 1.5);
}

void RightDrawerViewController::shareToFriends()
{
    services::ShareClient::SheetItem qrCode { "二维码", "二维码图标", {}, kQrCodePosition };
    // Held weakly, so an open share sheet does not keep the drawer alive.
    qrCode.tapped = [weak = std::weak_ptr(self())] {
        if (auto drawer = weak.lock())
            drawer->shareByTwoCode();
    };
    // The result is ignored on purpose of the empty callback; no alert follows a share.
    services::ShareClient::shared().showShareActionSheet(recommendation(), sheetPlatforms(), { std::move(qrCode) },
        [](const services::ShareResult&) { });
}

void RightDrawerViewController::shareByTwoCode()
{
    // The guide goes on the key window rather than on the drawer's view, so that it dims the whole
    // screen and not just the 237-point drawer. Without a key window nothing is shown.
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return;
    pinGuideView = std::make_shared<ui::View>(window->bounds());
    pinGuideView->setBackgroundColor(ui::Color::blackColor().withAlpha(0.6));
    // The width follows the drawer, not the window: 237 - 20 = 217 points when the view has the
    // drawer's width.
    auto code = std::make_shared<ui::ImageView>(ui::Rect(10, 100, view()->frame().width() - 20, 300));
    code->setImage(ui::Image::named("二维码下载"));
    pinGuideView->addSubview(code);
    // Spans the guide and lies above the picture, so a tap anywhere closes it.
    auto tap = std::make_shared<ui::Button>(pinGuideView->bounds());
    tap->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
        if (auto drawer = weak.lock())
            drawer->hidePinGuideView();
    });
    pinGuideView->addSubview(tap);
    window->addSubview(pinGuideView);
}

// Fades the guide out over half a second and removes it only when the fade has ended. The
// animation keeps its own reference to the guide, while the completion needs the drawer to be
// alive.
void RightDrawerViewController::hidePinGuideView()
{
    if (!pinGuideView)
        return;
    ui::View::animate(0.5, [guide = pinGuideView] { guide->setAlpha(0); }, [weak = std::weak_ptr(self())](bool) {
        if (auto drawer = weak.lock()) {
            // Checked again because a second tap during the fade starts another animation; the
            // completion that comes first clears the pointer and the later one finds it empty.
            if (drawer->pinGuideView)
                drawer->pinGuideView->removeFromSuperview();
            drawer->pinGuideView.reset();
        }
    });
}

void RightDrawerViewController::aboutUs()
{
    LeftDrawerViewController::openOnHome(self(), std::make_shared<AboutUsViewController>(), true);
}

// Both answers rest on the flag from viewDidLoad. Only the first question can lead further,
// through UpdateAlert, to the store's web page.
void RightDrawerViewController::updateAlert()
{
    if (newVersionFlag)
        showAlert("\"Ferroval\"已推出了新版为了提升用户体验，建议您对客户端进行升级!", UpdateAlert, "取消", { "升级" });
    else
        showAlert("您已经是最新版本了，谢谢!", PlainAlert, std::nullopt, { "确定" });
}

void RightDrawerViewController::attentionWeibo()
{
    services::ShareClient::shared().followUser(services::ShareTypeSinaWeibo, "Tarnwick", [weak = std::weak_ptr(self())](const services::ShareResult& result) {
        auto drawer = weak.lock();
        if (!drawer)
            return;
        // A state without a title, neither success nor failure, ends silently.
        if (auto title = followAlertTitle(static_cast<int>(result.state), result.errorText))
            drawer->showAlert(*title, PlainAlert, std::nullopt, { "知道了" });
    });
}

void RightDrawerViewController::reloadLoginMessage()
{
    // A copy of the login state at this moment; it goes stale until this method is called again.
    isLogin = AccountService::shared().isLoggedIn();
    tableview->reloadData();
}

void RightDrawerViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex)
{
    // The questions pair a cancel title with one other button, and only index 1 confirms. Other
    // indexes leave the settings and caches as they are.
    if (buttonIndex != 1)
        return;
    switch (alertView.tag()) {
    case CacheAlert:
        LeftDrawerViewController::clearCaches();
        tableview->reloadData();
        break;
    case PushOffAlert:
        ShellSettings::setPush(false);
        tableview->reloadData();
        break;
    case UpdateAlert:
        services::UrlOpener::shared().openURL(kStoreWebAddress);
        break;
    // PlainAlert ends here, as it merely informs.
    default:
        break;
    }
}

// --- The list ---

int RightDrawerViewController::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(tagArray.size());
}

std::shared_ptr<ui::View> RightDrawerViewController::tableView_viewForFooterInSection(ui::TableView& tableView, int)
{
    // The height repeats the 20 points that tableView_heightForFooterInSection returns; change
    // them together.
    return std::make_shared<ui::View>(ui::Rect(0, 0, tableView.frame().width(), 20));
}

std::shared_ptr<ui::TableViewCell> RightDrawerViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // Null when there is no cell to reuse or it is of another type; a new one is made in both
    // cases.
    auto cell = std::dynamic_pointer_cast<RightCell>(tableView.dequeueReusableCell(RightCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<RightCell>();
    auto& defaults = base::UserDefaults::standard();
    // Read afresh for each cell, which is why reloadData is enough to show a changed setting.
    const auto look = rowLook(indexPath.row, defaults.string(LaunchSettingsKeys::kPushMessageKey), defaults.string(kDayAndNightModeKey));
    cell->label->setText(look.title);
    cell->statelabel->setHidden(true);
    cell->iconImgView->setImage(ui::Image::named(look.icon));
    cell->translucentBktype = look.glass;
    // RightCell picks its glass and line during layout, so a reused cell would otherwise keep
    // those of its former row.
    cell->setNeedsLayout();
    return cell;
}

void RightDrawerViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // The cases follow the Row enum, so a new row needs an entry there, in tagArray, in the titles
    // of rowLook and here.
    switch (indexPath.row) {
    case CacheRow: clearCache(); break;
    case PushRow: remotePushOnOff(); break;
    case NightRow: nightMode(); break;
    case RatingRow: goodEvaluation(); break;
    case SquareRow: qoSquare(); break;
    case FriendsRow: shareToFriends(); break;
    case AboutRow: aboutUs(); break;
    default: break;
    }
}
