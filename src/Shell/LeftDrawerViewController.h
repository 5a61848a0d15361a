#pragma once

#include "Model/Request/RequestSlot.h"
#include "Shell/Base/AreaSettings.h"
#include "Shell/GotDesiredGps.h"
#include "Shell/Base/SystemSettingsDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Gps;
class LoginUnit;
class SystemSettingsView;

namespace ui {
class ImageView;
class Label;
class TableView;
}

// The screen in the left drawer: a login header, a menu (news search, push switch, cache
// clearing, about page, body-font size) and a weather bar. When its view loads it locates the
// reader once: the located city becomes the city of the weather line and, unless the reader chose
// a city in the picker, the city of every request, and the channels are synchronised again for it. Screens it opens are pushed without animation on
// the home screen's stack, and then the drawer closes with the drawer frame's full close.
// Main thread only.
class LeftDrawerViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public GotDesiredGps,
                                 public SystemSettingsDelegate,
                                 public ui::AlertViewDelegate {
public:
    static constexpr const char* kSelectedCityKey = AreaSettings::kSelectedCityKey;
    static constexpr const char* kLocalCityKey = "KCURRENTLOCALCITY";
    // The newspaper's home city and its area code, for the weather when no other is known.
    static constexpr const char* kHomeCity = "济南";
    static constexpr const char* kHomeCityCode = "531";
    static constexpr int kCacheAlertTag = 1000;
    static constexpr double kSettingsHeight = 216;
    static constexpr double kTallSettingsHeight = 366;
    enum Row { SearchRow, PushRow, CacheRow, AboutRow, FontRow };

    // --- Decisions, kept apart from the views ---
    // What a located city name changes: the name stored as the selected and the located city
    // (one trailing "市" removed; nothing for a missing name) and the area code of the weather,
    // the newspaper's home city for a name outside the city table.
    struct PlaceOutcome {
        std::optional<std::string> storedCity;
        std::string weatherCity;
        bool operator==(const PlaceOutcome&) const = default;
    };
    static PlaceOutcome placeOutcome(const std::optional<std::string>& city);
    // A city's name as the settings keep it: one trailing "市" removed.
    static std::string shortCityName(const std::string& city);
    // The cache row's size text, as "%.1fMB".
    static std::string cacheSizeText(uint64_t bytes);
    // Empties every cache the reader can clear: the image cache on disk and in memory, the
    // database's cached question categories, articles and comments, lists and printed-paper
    // areas and pages (in this order), and the cached list pages of the settings.
    static void clearCaches();
    // Asks "确定要清除缓存?" (tag kCacheAlertTag; "确定" is button 1) when the image cache holds
    // anything; false, asking nothing, when it is empty.
    static bool askToClearCaches(std::weak_ptr<ui::AlertViewDelegate> delegate);
    // Pushes the screen on the home stack without animation and closes the drawer frame's open
    // drawer with the full close; with `blockTouches` the drawer's view takes no touches until the
    // drawer has closed.
    static void openOnHome(const std::shared_ptr<ui::ViewController>& drawer, std::shared_ptr<ui::ViewController> screen, bool blockTouches);

    LeftDrawerViewController();
    ~LeftDrawerViewController() override;

    void viewWillAppear(bool animated) override;

    // --- Actions ---
    void loginButtonClicked();
    void searchButtonClicked();
    void settingsButtonClicked();
    void transparentblackBkViewDidTap();
    void pushButtonClicked();
    void makeCacheClearAction();
    void categoryChangeAction();
    bool findNowInCity() const { return true; }
    // Starts the one location fix, unless location services are off.
    void startGps();
    // Asks for the weather of `nowIncity`, dropping a request still in flight.
    void getWeather();

    // --- GotDesiredGps ---
    void gotDesiredGps(const GpsPoint&) override { }
    void gotPlace(const std::optional<std::string>& city) override;
    void gotDesiredGpsFailed() override;
    // --- SystemSettingsDelegate ---
    void aboutUsAction() override;
    void closeViewAction() override { transparentblackBkViewDidTap(); }
    // --- Alerts ---
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    // --- The menu ---
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::vector<std::string> dataArray;
    std::shared_ptr<ui::TableView> tableViewRoof;
    std::shared_ptr<ui::View> weatherBK;
    std::shared_ptr<ui::Label> cityL;
    std::shared_ptr<ui::ImageView> sunicon;
    std::shared_ptr<ui::Label> tempdL;
    std::shared_ptr<ui::View> statusView;
    std::shared_ptr<ui::Label> loginLabel;
    bool isLogin = false;
    std::shared_ptr<LoginUnit> loginunit;
    std::shared_ptr<Gps> gps;
    std::string nowIncity;
    RequestSlot<MTRequest> weatherRequest;
    std::shared_ptr<SystemSettingsView> settingsView;
    std::shared_ptr<ui::View> blackBackView;
    // Declared; nothing reads them.
    std::string sunIconUrl;
    bool didClickedGPSRow = false;
    int64_t inCityRowIndex = 0;
    bool isDoing = false;

protected:
    // Builds what the drawer's scene provides: the menu and the weather bar with its labels.
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<LeftDrawerViewController> self();
    void openOnHome(std::shared_ptr<ui::ViewController> screen, bool blockTouches) { openOnHome(self(), std::move(screen), blockTouches); }
    void showSettings(double height);
    // The news search: the list of channel "-1", shown on its own.
    static std::shared_ptr<ui::ViewController> newsSearchList();
    void receiveWeather(const std::string& body);
};
