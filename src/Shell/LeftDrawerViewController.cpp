/*
 * Runs the drawer's menu, login header, settings panel and weather bar. loadView makes the table
 * and the weather views; viewDidLoad styles them, fills in missing settings and starts the
 * location fix; viewWillAppear refreshes what may have changed while the drawer was away. The fix
 * comes back through gotPlace or gotDesiredGpsFailed, and both set nowIncity before getWeather,
 * whose reply fills the bar in receiveWeather. Menu taps push a screen through openOnHome, open
 * the settings panel, or change a setting and reload the table, whose cells read the current state
 * again.
 */
#include "Shell/LeftDrawerViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "Model/Util/ImageExtend.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Gps.h"
#include "Shell/LeftTableViewCell.h"
#include "Shell/ShellSettings.h"
#include "Shell/SystemSettingsView.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/services/LocationService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace {

constexpr double kDrawerWidth = 225;
constexpr double kHideDuration = 0.3;
const ui::Color kTextGrey = ui::Color::fromRGB255(110, 110, 110);

std::shared_ptr<ui::Label> clearLabel(ui::Rect frame)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}

LeftDrawerViewController::PlaceOutcome LeftDrawerViewController::placeOutcome(const std::optional<std::string>& city)
{
    if (!city)
        return { std::nullopt, kHomeCityCode };
    // The suffix goes before the lookup, so "济南市" is looked up and stored as "济南". A name the
    // table does not know is still stored; only its weather code falls back to the home city's.
    std::string name = shortCityName(*city);
    std::string code = SystemUtils::cityCodeForName(name).value_or(kHomeCityCode);
    return { name, code };
}

std::string LeftDrawerViewController::shortCityName(const std::string& city)
{
    constexpr std::string_view suffix = "市";
    // Sizes count bytes, so cutting by the suffix's own size removes the whole multi-byte
    // character and never a part of it. A second "市" before the last one stays.
    return city.ends_with(suffix) ? city.substr(0, city.size() - suffix.size()) : city;
}

std::string LeftDrawerViewController::cacheSizeText(uint64_t bytes)
{
    char text[32];
    // The conversion to double comes before the divisions, which keeps the fraction: 1572864 bytes
    // give "1.5MB". Even the largest 64-bit count fits the buffer.
    std::snprintf(text, sizeof text, "%.1fMB", static_cast<double>(bytes) / 1024 / 1024);
    return text;
}

void LeftDrawerViewController::clearCaches()
{
    ShellSettings::clearCaches();
}

// The titles must stay in the order of the Row enum: a cell takes its title by row number, while
// its controls and its tap are chosen by the enum, so "清理缓存" at index 2 has to match CacheRow.
LeftDrawerViewController::LeftDrawerViewController()
    : dataArray { "新闻搜索", "推送设置", "清理缓存", "关于产品", "调整字号" }
{
}

// The request slot forgets a weather reply still under way.
LeftDrawerViewController::~LeftDrawerViewController() = default;

// Needs a shared_ptr that already owns the drawer, so it cannot be used in the constructor.
std::shared_ptr<LeftDrawerViewController> LeftDrawerViewController::self()
{
    return std::static_pointer_cast<LeftDrawerViewController>(shared_from_this());
}

void LeftDrawerViewController::loadView()
{
    const auto screen = ui::Screen::main().bounds();
    setView(std::make_shared<ui::View>(screen));

    // The 129 points left out are the 85 above the table and the 44 of the weather bar: on a
    // screen 568 high the table is 439 high and ends at 524, where the bar begins.
    tableViewRoof = std::make_shared<ui::TableView>(ui::Rect(0, 85, kDrawerWidth, screen.height() - 129));
    tableViewRoof->setDataSource(self());
    tableViewRoof->setDelegate(self());
    view()->addSubview(tableViewRoof);

    // The weather bar: the icon, then the city, then temperature and description.
    weatherBK = std::make_shared<ui::View>(ui::Rect(0, screen.height() - 44, kDrawerWidth, 44));
    sunicon = std::make_shared<ui::ImageView>(ui::Rect(16, 8, 28, 28));
    cityL = clearLabel(ui::Rect(50, 0, 44, 44));
    cityL->setFont(ui::Font::systemFont(15));
    tempdL = clearLabel(ui::Rect(94, 0, 127, 44));
    tempdL->setFont(ui::Font::systemFont(13));
    weatherBK->addSubview(sunicon);
    weatherBK->addSubview(cityL);
    weatherBK->addSubview(tempdL);
    view()->addSubview(weatherBK);
}

void LeftDrawerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const auto screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
    statusView = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), 20));
    statusView->setBackgroundColor(ui::Color::blackColor());
    // Stays hidden until viewWillAppear shows it.
    statusView->setHidden(true);
    view()->addSubview(statusView);

    const ui::Rect headerFrame(0, 20, kDrawerWidth, 65);
    auto header = std::make_shared<ui::View>(headerFrame);
    header->setBackgroundColor(ui::Color::clearColor());
    loginLabel = clearLabel(ui::Rect(0, 15, kDrawerWidth, 34));
    loginLabel->setFont(ui::Font::systemFont(17));
    loginLabel->setTextColor(ui::Color::fromRGB255(80, 80, 80));
    loginLabel->setTextAlignment(ui::TextAlignment::Center);
    loginLabel->setText("登录/注册");
    header->addSubview(loginLabel);
    auto line = std::make_shared<ui::View>(ui::Rect(16, 64.5, 193, 0.5));
    line->setBackgroundColor(ui::Color::fromRGB255(201, 201, 201));
    header->addSubview(line);
    // Covers the whole header and is added last, so it lies over the label and the line and a tap
    // anywhere in the header counts as a login tap.
    auto loginButton = std::make_shared<ui::Button>(ui::Rect(0, 0, headerFrame.width(), headerFrame.height()));
    loginButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::blackColor().withAlpha(0.05), headerFrame.size),
        ui::ControlStateHighlighted);
    loginButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
        if (auto drawer = weak.lock())
            drawer->loginButtonClicked();
    });
    header->addSubview(loginButton);
    view()->addSubview(header);

    tableViewRoof->setFrame(ui::Rect(0, 85, kDrawerWidth, screen.height() - 129));
    tableViewRoof->setTableHeaderView(std::make_shared<ui::View>());
    tableViewRoof->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    weatherBK->setFrame(ui::Rect(0, view()->frame().height() - 44, kDrawerWidth, 44));
    weatherBK->setBackgroundColor(ui::Color::fromRGB255(219, 219, 219));
    cityL->setTextColor(kTextGrey);
    tempdL->setTextColor(kTextGrey);

    auto& defaults = base::UserDefaults::standard();
    // Written only when absent, so an earlier choice survives, and before startGps, so the key
    // holds a city even if no fix ever arrives.
    if (defaults.object(kSelectedCityKey).isNull()) {
        defaults.set(kSelectedCityKey, kHomeCity);
        (void)defaults.synchronize();
    }
    startGps();
    if (defaults.object(SystemSettingsView::kSettingsFontKey).isNull()) {
        defaults.set(SystemSettingsView::kSettingsFontKey, 50);
        (void)defaults.synchronize();
    }
}

void LeftDrawerViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    isDoing = false;
    // openOnHome may have blocked touches; they are restored here as well as in its closing
    // callback.
    view()->setUserInteractionEnabled(true);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    // Makes the cells read the push state and the cache size again, as both can change while the
    // drawer is out of sight.
    tableViewRoof->reloadData();
    statusView->setHidden(false);
    if (AccountService::shared().isLoggedIn()) {
        isLogin = true;
        loginunit = AccountService::shared().loggedInUser();
        // The nickname comes first and the phone number stands in when it is empty. Without a user
        // object the name stays empty.
        std::string name = loginunit ? loginunit->nickname : "";
        if (name.empty() && loginunit)
            name = loginunit->phone;
        loginLabel->setText(name);
    } else {
        isLogin = false;
        loginLabel->setText("登录/注册");
    }
}

// --- Opening screens ---

void LeftDrawerViewController::openOnHome(const std::shared_ptr<ui::ViewController>& drawer, std::shared_ptr<ui::ViewController> screen, bool blockTouches)
{
    auto router = AppRouter::current();
    auto navigation = router ? router->homeNavigationController() : nullptr;
    // Leaving here, before touches are blocked, keeps the drawer usable when there is no screen to
    // push or no stack to push it on.
    if (!navigation || !screen)
        return;
    if (blockTouches)
        drawer->view()->setUserInteractionEnabled(false);
    // The push comes before the close, so the new screen is already in place when the drawer moves
    // away.
    navigation->pushViewController(std::move(screen), false);
    // The drawer is held weakly, since it may be gone by the time the close has finished.
    router->closeDrawer([weak = std::weak_ptr(drawer)] {
        if (auto opener = weak.lock())
            opener->view()->setUserInteractionEnabled(true);
    });
}

bool LeftDrawerViewController::askToClearCaches(std::weak_ptr<ui::AlertViewDelegate> delegate)
{
    if (ui::ImageCache::shared().diskSize() == 0)
        return false;
    auto alert = std::make_shared<ui::AlertView>("确定要清除缓存?", "", std::move(delegate), "取消", std::vector<std::string> { "确定" });
    alert->setTag(kCacheAlertTag);
    alert->show();
    return true;
}

std::shared_ptr<ui::ViewController> LeftDrawerViewController::newsSearchList()
{
    auto router = AppRouter::current();
    return router ? router->newsSearchScreen() : nullptr;
}

void LeftDrawerViewController::searchButtonClicked()
{
    openOnHome(newsSearchList(), false);
}

void LeftDrawerViewController::loginButtonClicked()
{
    auto& registry = ui::ScreenRegistry::shared();
    // Goes by the login state that viewWillAppear last recorded, not by the account service at the
    // moment of the tap.
    if (isLogin)
        openOnHome(registry.loadViewController("PersonalSettingsViewController").object, false);
    else
        openOnHome(registry.instantiateViewController(AppRouter::kStoryboard, "loginnav").object, false);
}

void LeftDrawerViewController::aboutUsAction()
{
    // The panel is closed first, so that it does not still cover the drawer when the reader comes
    // back.
    transparentblackBkViewDidTap();
    openOnHome(std::make_shared<AboutUsViewController>(), false);
}

// --- The settings panel ---

void LeftDrawerViewController::settingsButtonClicked()
{
    showSettings(kTallSettingsHeight);
}

void LeftDrawerViewController::showSettings(double height)
{
    // The callback must not own the drawer, because the drawer itself keeps the panel and the
    // dimming view as members.
    SystemSettingsView::present(settingsView, blackBackView, height, kHideDuration, self(), [weak = std::weak_ptr(self())] {
        if (auto drawer = weak.lock())
            drawer->transparentblackBkViewDidTap();
    });
}

void LeftDrawerViewController::transparentblackBkViewDidTap()
{
    // The close can be asked for with no panel open, as aboutUsAction and closeViewAction call
    // this without checking.
    if (!settingsView)
        return;
    SystemSettingsView::dismiss(settingsView, blackBackView, kHideDuration);
}

// --- Push and caches ---

void LeftDrawerViewController::pushButtonClicked()
{
    const bool on = !ShellSettings::pushIsOn();
    ShellSettings::setPush(on);
    if (!on)
        (void)base::UserDefaults::standard().synchronize();
    // The push row picks its picture from the stored state, so the reload is what shows the new
    // position of the switch.
    tableViewRoof->reloadData();
}

void LeftDrawerViewController::makeCacheClearAction()
{
    clearCaches();
    // The size text is worked out when the cell is made, so the row needs a reload to show the
    // emptied cache.
    tableViewRoof->reloadData();
}

void LeftDrawerViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex)
{
    // Both the tag and the index must match, so the cancel button and alerts with another tag
    // clear nothing.
    if (alertView.tag() == kCacheAlertTag && buttonIndex == 1)
        makeCacheClearAction();
}

void LeftDrawerViewController::categoryChangeAction()
{
    tableViewRoof->reloadData();
}

// --- Location and weather ---

void LeftDrawerViewController::startGps()
{
    // With location services off nothing is reported later, so neither gotPlace nor
    // gotDesiredGpsFailed follows and no weather request starts from here.
    if (!services::LocationService::locationServicesEnabled())
        return;
    // Made once and reused by later calls. Its delegate is a weak pointer, so the drawer can own
    // the Gps without a cycle.
    if (!gps) {
        gps = std::make_shared<Gps>();
        gps->delegate = self();
        gps->Accuracy = services::LocationService::AccuracyHundredMeters;
        gps->timeout = 8;
    }
    gps->startGPSTrack();
}

void LeftDrawerViewController::gotPlace(const std::optional<std::string>& city)
{
    auto outcome = placeOutcome(city);
    // Set before the early return below, because getWeather sends this code even when there is no
    // city to store.
    nowIncity = outcome.weatherCity;
    if (!outcome.storedCity) {
        getWeather();
        return;
    }
    auto& defaults = base::UserDefaults::standard();
    defaults.set(kLocalCityKey, *outcome.storedCity);
    // A city the reader chose stays the city of requests, and its channels stay as they are.
    const bool chosenByHand = ShellSettings::cityChosenByHand();
    if (!chosenByHand)
        defaults.set(kSelectedCityKey, *outcome.storedCity);
    (void)defaults.synchronize();
    getWeather();

    // The channels are synchronised again only after the located city has become the selected one,
    // and only if the channel list was already loaded.
    if (chosenByHand || !AppState::shared().categoryLoaded)
        return;
    // The home screen reads local data, so it reloads only after the new channels have been
    // stored; a failed update leaves it as it is.
    UpdateManager::sharedManager()->updateTopForumsData([](bool stored) {
        if (!stored)
            return;
        if (auto router = AppRouter::current()) {
            if (auto home = router->homeScreen())
                home->loadLocalData();
        }
    });
}

void LeftDrawerViewController::gotDesiredGpsFailed()
{
    // Weather falls back to the home city and the located city is overwritten below, but the
    // selected city keeps its value, so requests go on with the last one.
    nowIncity = kHomeCityCode;
    auto& defaults = base::UserDefaults::standard();
    defaults.set(kLocalCityKey, "");
    (void)defaults.synchronize();
    getWeather();
}

void LeftDrawerViewController::getWeather()
{
    // Each call puts a fresh request in the slot, so a second gotPlace from the same fix replaces
    // the first request instead of racing with it.
    weatherRequest = std::make_shared<MTRequest>();
    weatherRequest->method = "POST";
    weatherRequest->replyLimit = ApiConfig::maxWeatherReplyBytes;
    weatherRequest->URL = ApiConfig::operation("service.php", "weather").str();
    // The value is an area code such as "531", not the city's name, so nowIncity must be set
    // before this method runs.
    weatherRequest->setParam_forKey(nowIncity, "city");
    weatherRequest->setReplyHandlers(self(), [](LeftDrawerViewController& drawer, const std::string& body) {
        drawer.receiveWeather(body);
    });
    weatherRequest->sendAsynchRequest();
}

void LeftDrawerViewController::receiveWeather(const std::string& body)
{
    auto reply = base::Json::parseObject(body);
    if (!reply)
        return;
    // The city is checked before any view is touched, so a reply without a city text leaves the
    // whole bar as it was instead of half updated.
    auto city = base::Json::member(*reply, "city");
    if (!city || !city->is_string())
        return;
    cityL->setText(city->get<std::string>());
    ui::WebImage::setImageWithURL(sunicon, base::Json::textOr(*reply, "icon"));
    // A temp of "25℃" and a desc of "晴" show as "25℃ 晴".
    tempdL->setText(base::Json::textOr(*reply, "temp") + " " + base::Json::textOr(*reply, "desc"));
}

// --- The menu ---

int LeftDrawerViewController::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(dataArray.size());
}

std::shared_ptr<ui::TableViewCell> LeftDrawerViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // A reused cell keeps what its last row set, so the visibility of the arrow, the text and the
    // button is set for every row, not just switched on where needed.
    auto cell = std::dynamic_pointer_cast<LeftTableViewCell>(tableView.dequeueReusableCell(LeftTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<LeftTableViewCell>();
    const int row = indexPath.row;
    cell->titleLabel->setText(dataArray[static_cast<size_t>(row)]);
    cell->moreImageView->setHidden(row == PushRow || row == CacheRow);
    cell->descLabel->setHidden(row != CacheRow);
    cell->actionButton->setHidden(row != PushRow);
    // Without this a reused cell would collect one more target at each reload, and a single tap
    // would flip the push setting several times.
    cell->actionButton->removeTarget(this);
    // The disk size is asked for this row alone, as the other rows hide the label.
    if (row == CacheRow)
        cell->descLabel->setText(cacheSizeText(ui::ImageCache::shared().diskSize()));
    if (row == PushRow) {
        cell->actionButton->setImage(ui::Image::named(ShellSettings::pushIsOn() ? "push_open" : "push_close"));
        cell->actionButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
            if (auto drawer = weak.lock())
                drawer->pushButtonClicked();
        });
    }
    return cell;
}

void LeftDrawerViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // The push row has no case here: its own button does the work, and a tap beside the button
    // changes nothing.
    switch (indexPath.row) {
    case SearchRow:
        // Touches are blocked until the drawer has closed, so a quick second tap cannot push the
        // screen twice.
        openOnHome(newsSearchList(), true);
        break;
    case CacheRow:
        // The result is not needed: with an empty image cache no alert appears and the tap has no
        // effect.
        askToClearCaches(self());
        break;
    case AboutRow:
        openOnHome(std::make_shared<AboutUsViewController>(), true);
        break;
    case FontRow:
        // Opens the panel at height 216, where settingsButtonClicked opens the same panel at 366.
        showSettings(kSettingsHeight);
        break;
    default:
        break;
    }
}
