/*
 * Tests the left drawer inside the drawer frame that the app delegate builds, from the location
 * fix through the stored city and the weather request to the labels, and also the menu rows, the
 * settings panel and the login header. The fixture's constructor prepares the scenes and the
 * window; build() makes the frame and loads the drawer's view, which starts a fix when location
 * services are on. Settings that loading should find therefore have to be stored before build().
 * Geocoder answers and server replies are given by hand, and the clock is advanced to let
 * animations finish.
 */
#include "Shell/LeftDrawerViewController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "Shell/Gps.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Base/NightMode.h"
#include "Shell/LeftTableViewCell.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/ShellSettings.h"
#include "Shell/SystemSettingsView.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeLocationServices.h"
#include "support/FakeTransport.h"
#include "support/RecordingServices.h"
#include "support/TestProcess.h"
#include "support/UpdateManagerTestApi.h"

#include <gtest/gtest.h>

using Outcome = LeftDrawerViewController::PlaceOutcome;

namespace {

// Counts how often it is asked to load its local data, which is how a test sees that the home was
// told to redraw.
class Home final : public ParentController, public HomeScreen {
public:
    int loads = 0;
    void loadLocalData() override { ++loads; }
};

// The drawer frame as the app builds it, with the left drawer in it; location services on.
struct LeftDrawer : ::testing::Test {
    // Declared first because the members below are initialised from it, or while it runs, and
    // members are built in the order of declaration. It is also destroyed last.
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    testsupport::RecordingServices recording;
    std::shared_ptr<testsupport::FakeLocationServices> locations = testsupport::FakeLocationServices::install();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<Home> home = std::make_shared<Home>();
    std::shared_ptr<LeftDrawerViewController> left;

    LeftDrawer()
    {
        AppDelegate::setShared(app);
        MainStoryboard::registerScenes();
        // The frame's centre is made around this fixture's home, so its load count can be read.
        // The lambda keeps a pointer to the fixture and must not run after the fixture is gone.
        ui::ScreenRegistry::shared().registerScene(std::string(MainStoryboard::name), "sdtvc",
            [this] { return MainStoryboard::centreWithHome(home); });
        window->makeKeyAndVisible();
        app->setWindow(window);
    }
    // Builds the frame, whose container loads the left drawer's view.
    void build()
    {
        // initSidra() makes the drawer controller, so the left drawer can be fetched only after
        // it.
        app->initSidra();
        left = std::dynamic_pointer_cast<LeftDrawerViewController>(app->drawerController()->leftDrawerViewController());
        ASSERT_TRUE(left);
        left->view();
    }
    // Calls the appearance callbacks by hand. A test may repeat this to make the drawer read the
    // login state again.
    void appear()
    {
        left->viewWillAppear(false);
        left->viewDidAppear(false);
    }
    std::shared_ptr<LeftTableViewCell> row(int index)
    {
        // The result is null if the table has no cell of this class at that row.
        return std::dynamic_pointer_cast<LeftTableViewCell>(left->tableViewRoof->cellForRowAtIndexPath({ 0, index }));
    }
    // Calls the selection handler directly, without a touch, so a row's button is not involved.
    void tap(int index) { left->tableView_didSelectRowAtIndexPath(*left->tableViewRoof, { 0, index }); }
    void fix(double latitude = 36.07, double longitude = 120.38)
    {
        // An accuracy of 20 is within the 100 that the drawer asks for, so the reading is good
        // enough to be geocoded.
        locations->lastService()->update({ .latitude = latitude, .longitude = longitude, .horizontalAccuracy = 20, .timestamp = process.loop().now() });
    }
    // Reads the newest request, whichever it is, so it has to be called before another kind of
    // request follows the weather.
    std::string weatherCity() { return transport.last().field("city").value_or("(none)"); }
};

TEST(LeftDrawerPlace, ALocatedNameIsShortenedLookedUpAndFallsBackToTheHomeCity)
{
    // An outcome is the name to store and the number sent as the weather's city. One trailing "市"
    // is cut before the lookup, and a name that is not found gets 531, the number of 济南. "济南市市"
    // becomes "济南市", which is not found either, so its 531 comes from the fallback and not from a
    // match. Without a name there is nothing to store, but the number is still 531.
    const struct {
        std::optional<std::string> located;
        Outcome outcome;
    } cases[] = {
        { "青岛市", { "青岛", "532" } },
        { "济南市", { "济南", "531" } },
        { "济南", { "济南", "531" } }, // a name without "市" is looked up as it is
        { "烟台", { "烟台", "535" } },
        { "北京市", { "北京", "531" } },
        { "济南市市", { "济南市", "531" } }, // only one "市" goes
        { std::nullopt, { std::nullopt, "531" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftDrawerViewController::placeOutcome(c.located), c.outcome) << c.located.value_or("(none)");
}

TEST(LeftDrawerPlace, TheCacheSizeIsInMegabytesWithOneDecimal)
{
    EXPECT_EQ(LeftDrawerViewController::cacheSizeText(0), "0.0MB");
    // A megabyte is 1024 * 1024 bytes here, so 5 / 2 of it, 2621440 bytes, reads as 2.5.
    EXPECT_EQ(LeftDrawerViewController::cacheSizeText(1024 * 1024 * 5 / 2), "2.5MB");
    EXPECT_EQ(LeftDrawerViewController::cacheSizeText(1024 * 1024 * 100), "100.0MB");
}

TEST_F(LeftDrawer, LoadingSetsTheDefaultsAndStartsOneFix)
{
    build();
    // Nothing was stored before, so loading writes the starting city and font size itself.
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "济南");
    EXPECT_EQ(defaults.integer(SystemSettingsView::kSettingsFontKey), 50);
    ASSERT_EQ(locations->services.size(), 1u);
    EXPECT_EQ(locations->lastService()->desiredAccuracy(), 100);
    EXPECT_TRUE(transport.requests().empty()) << "no weather before a place";

    // No fix within 8 s: nothing changes and no weather is asked for.
    process.advance(8);
    // A fix that times out reports a zero point but no place, and it is the place that leads to a
    // weather request.
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "济南");
}

TEST_F(LeftDrawer, KeepsAStoredCityAndFontAndLocatesNothingWithLocationServicesOff)
{
    defaults.set(LeftDrawerViewController::kSelectedCityKey, "青岛");
    defaults.set(SystemSettingsView::kSettingsFontKey, 80);
    // Has to come before build(), because loading the view is what starts the fix.
    locations->enabled = false;
    build();
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    EXPECT_EQ(defaults.integer(SystemSettingsView::kSettingsFontKey), 80);
    EXPECT_TRUE(locations->services.empty());
    // Runs past the fix's timeout of 8 s, to show that nothing was left waiting.
    process.advance(10);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(left->cityL->text(), "");
}

TEST_F(LeftDrawer, ALocatedCityBecomesTheCityOfRequestsAndOfTheWeather)
{
    build();
    fix();
    locations->lastGeocoder()->answer({ testsupport::placemark("青岛市", "市南区") });
    // The settings are read again after a reload, so the checks below see what was stored.
    defaults.reload();
    // The city is stored without its "市", while the district keeps its full name.
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kLocalCityKey), "青岛");
    EXPECT_EQ(defaults.string(Gps::kCurrentSubLocationKey), "市南区");
    // The weather is the single request here: the channels are not loaded, so they are not
    // synchronised.
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_NE(transport.last().url.find("/kavu/service.php?m=weather"), std::string::npos);
    EXPECT_EQ(transport.last().method, "POST");
    EXPECT_EQ(transport.last().maxBodyBytes, ApiConfig::maxWeatherReplyBytes);
    EXPECT_EQ(weatherCity(), "532");
    EXPECT_TRUE(testsupport::UpdateManagerTestApi(*UpdateManager::sharedManager()).topForumsWaiters().empty())
        << "the channels were not loaded yet";

    // The city goes to one label; temperature and description share the other, joined by a space.
    transport.respond(200, R"({"city":"青岛","temp":"8℃~14℃","desc":"多云","icon":"http://127.0.0.1/w.png"})");
    process.runUntilIdle();
    EXPECT_EQ(left->cityL->text(), "青岛");
    EXPECT_EQ(left->tempdL->text(), "8℃~14℃ 多云");
}

TEST_F(LeftDrawer, ANameWithoutTheCitySuffixStillGetsTheWeatherOfItsCity)
{
    build();
    // Calling gotPlace directly leaves out the fix and the geocoder, so just the handling of the
    // name is tested.
    left->gotPlace("济南");
    EXPECT_EQ(weatherCity(), "531");
    left->gotPlace("潍坊");
    EXPECT_EQ(weatherCity(), "536");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "潍坊");
}

TEST_F(LeftDrawer, ACityOutsideTheProvinceIsStoredWithTheWeatherOfTheHomeCity)
{
    build();
    left->gotPlace("北京市");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "北京");
    // The stored city and the weather's number may disagree: 北京 is kept as the name, but it has no
    // number of its own, so 531 is sent.
    EXPECT_EQ(weatherCity(), "531");
    left->gotPlace(std::nullopt);
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "北京") << "no name changes no setting";
    // The call without a name still asked for the weather, which makes the second request.
    EXPECT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(weatherCity(), "531");
}

TEST_F(LeftDrawer, AFailedFixClearsTheLocatedCityAndShowsTheHomeCitysWeather)
{
    defaults.set(LeftDrawerViewController::kSelectedCityKey, "青岛");
    defaults.set(LeftDrawerViewController::kLocalCityKey, "青岛");
    build();
    locations->lastService()->failWith();
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kLocalCityKey), "");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    // The fallback is the home city, not the selected one: 青岛 stays selected and would have given
    // 532.
    EXPECT_EQ(weatherCity(), "531");
}

TEST_F(LeftDrawer, WithTheChannelsLoadedALocatedCitySynchronisesThemAndTheHomeRedraws)
{
    build();
    // Set before the place arrives, because this flag decides whether a located city also
    // synchronises the channels.
    AppState::shared().categoryLoaded = true;
    left->gotPlace("青岛市");
    ASSERT_EQ(transport.requests().size(), 2u);
    // The weather goes out first, at index 0, and the channel request follows it.
    EXPECT_NE(transport.requests()[1].url.find("news.php?m=class"), std::string::npos);
    auto waiters = testsupport::UpdateManagerTestApi(*UpdateManager::sharedManager()).topForumsWaiters();
    ASSERT_EQ(waiters.size(), 1u);
    auto finish = waiters.front();
    // The callback is called twice by hand: a failed synchronisation leaves the home alone, and a
    // successful one makes it load once.
    finish(false);
    EXPECT_EQ(home->loads, 0);
    finish(true);
    EXPECT_EQ(home->loads, 1);
}

// A city chosen in the picker outlives the first fix: the fix names the located city and its
// weather, while the requests keep the chosen city and county and the home keeps its channels.
TEST_F(LeftDrawer, AFixKeepsACityChosenByHand)
{
    defaults.set(LeftDrawerViewController::kSelectedCityKey, "烟台");
    defaults.set(Gps::kCurrentSubLocationKey, "芝罘区");
    // This flag protects the stored city and county. It is set before build() so that it is in
    // place when the fix comes in.
    defaults.set(ShellSettings::kCityChosenByHandKey, true);
    AppState::shared().categoryLoaded = true;
    build();
    fix();
    locations->lastGeocoder()->answer({ testsupport::placemark("青岛市", "市南区") });
    defaults.reload();
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kSelectedCityKey), "烟台");
    // The placemark's district is not stored in this case, although it is when no city was chosen
    // by hand.
    EXPECT_EQ(defaults.string(Gps::kCurrentSubLocationKey), "芝罘区");
    EXPECT_EQ(defaults.string(LeftDrawerViewController::kLocalCityKey), "青岛");
    // The channels count as loaded here, so it is the choice by hand that holds back their
    // synchronisation.
    ASSERT_EQ(transport.requests().size(), 1u) << "no channel synchronisation";
    // The weather follows the located 青岛, not the chosen 烟台, whose number is 535.
    EXPECT_EQ(weatherCity(), "532");
    EXPECT_TRUE(testsupport::UpdateManagerTestApi(*UpdateManager::sharedManager()).topForumsWaiters().empty());
}

TEST_F(LeftDrawer, OnlyTheLatestWeatherReplyWithAStringCityIsShown)
{
    build();
    // getWeather() takes its city from nowIncity, so the field is set before the call.
    left->nowIncity = "531";
    left->getWeather();
    left->nowIncity = "532";
    left->getWeather();
    // The replaced request may be cancelled or still open; either way its reply must not reach the
    // label.
    EXPECT_TRUE(transport.requests()[0].cancelled || transport.requests()[0].isPending());
    transport.respondTo(0, 200, R"({"city":"济南","temp":"1","desc":"a","icon":""})");
    process.runUntilIdle();
    EXPECT_EQ(left->cityL->text(), "") << "the dropped request's reply";

    // Three replies that must change nothing: text that is not JSON, a city that is a number, and
    // an array where an object is expected.
    for (const char* ignored : { "not json", R"({"city":5,"temp":"1","desc":"a"})", R"(["city"])" }) {
        left->getWeather();
        transport.respondLatest(200, ignored);
        process.runUntilIdle();
        EXPECT_EQ(left->cityL->text(), "") << ignored;
    }
    left->getWeather();
    // A failed request is treated like an unusable reply, and the label stays empty.
    transport.failLatest(-1009);
    process.runUntilIdle();
    EXPECT_EQ(left->cityL->text(), "");
}

TEST_F(LeftDrawer, ThePushRowsButtonSwitchesPushAndTheRowIgnoresTaps)
{
    defaults.set(AppDelegate::kPushMessageKey, "yes");
    build();
    appear();
    EXPECT_EQ(row(1)->actionButton->currentImage(), ui::Image::named("push_open"));
    // Selecting the row changes nothing; push is switched by the button inside it.
    tap(1);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "yes");

    row(1)->actionButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "no");
    EXPECT_FALSE(recording.push->isRegisteredForRemoteNotifications());
    // The row is fetched again after the press, so the check reads the cell that the table shows
    // now.
    EXPECT_EQ(row(1)->actionButton->currentImage(), ui::Image::named("push_close"));

    // Registrations made earlier count too, so the test compares with the number before the press.
    const int registrations = recording.push->registrationCount();
    row(1)->actionButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "yes");
    EXPECT_EQ(recording.push->registrationCount(), registrations + 1);
    EXPECT_EQ(row(1)->actionButton->currentImage(), ui::Image::named("push_open"));
}

TEST_F(LeftDrawer, ClearingTheCachesAsksFirstAndEmptiesEveryCache)
{
    build();
    appear();
    // An empty image cache: no question.
    tap(2);
    EXPECT_TRUE(ui::Application::shared().visibleAlerts().empty());

    auto& images = ui::ImageCache::shared();
    // The size on disk comes from the data string of 2 * 1024 * 1024 bytes, not from the picture,
    // so the row should read 2.0MB.
    ASSERT_TRUE(images.store("http://x/1.png", ui::Image::named("left_row"), std::string(2 * 1024 * 1024, 'x')));
    defaults.set(HttpNewsList::kCacheKey, "cached");
    defaults.set(ShellSettings::kListDetailCacheKey, "cached");
    // The row's text is set when its cell is made, so a change of the cache shows only after a
    // reload.
    left->tableViewRoof->reloadData();
    EXPECT_EQ(row(2)->descLabel->text(), "2.0MB");

    tap(2);
    ASSERT_EQ(ui::Application::shared().visibleAlerts().size(), 1u);
    auto alert = ui::Application::shared().visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "确定要清除缓存?");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->clickButtonAtIndex(0);
    process.runUntilIdle();
    // Button 0 cancels, and the cache keeps its full size.
    EXPECT_EQ(images.diskSize(), 2u * 1024 * 1024);

    tap(2);
    // Index 0 is the new question, since the cancelled one has left the list by now.
    ui::Application::shared().visibleAlerts()[0]->clickButtonAtIndex(1);
    process.runUntilIdle();
    EXPECT_EQ(images.diskSize(), 0u);
    EXPECT_FALSE(images.imageFromMemory("http://x/1.png"));
    // After a reload the keys must still be gone, so their removal has to reach the store.
    defaults.reload();
    EXPECT_TRUE(defaults.object(HttpNewsList::kCacheKey).isNull());
    EXPECT_TRUE(defaults.object(ShellSettings::kListDetailCacheKey).isNull());
    // The test does not reload the table this time; clearing the caches has to refresh the row
    // itself.
    EXPECT_EQ(row(2)->descLabel->text(), "0.0MB");
}

TEST_F(LeftDrawer, TheSettingsPanelIsMadeOnceAndLeavesTheWindowWhenHidden)
{
    build();
    tap(4);
    auto panel = left->settingsView;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame().height(), 216);
    EXPECT_EQ(panel->frame().minY(), 0);
    // The panel is a child of the window, not of the drawer's view, so it has to be taken out of
    // the window again when it is hidden.
    EXPECT_EQ(panel->superview(), window);
    EXPECT_DOUBLE_EQ(left->blackBackView->alpha(), 0.4);

    left->settingsButtonClicked(); // shown again: the same panel keeps its height
    EXPECT_EQ(left->settingsView, panel);
    EXPECT_EQ(panel->frame().height(), 216);
    size_t panels = 0;
    // Counts the panel and its dark background among the window's children. Two means that showing
    // the panel again added neither of them twice.
    for (const auto& view : window->subviews())
        panels += view == panel || view == left->blackBackView;
    EXPECT_EQ(panels, 2u);

    panel->closeButton->sendActions(ui::ControlEvent::TouchUpInside);
    // The frame moves at once to minus the panel's height, just above the window, while the
    // removal waits for the animation to end.
    EXPECT_EQ(panel->frame().minY(), -216);
    EXPECT_EQ(panel->superview(), window) << "removed when the 0.3 s have passed";
    process.advance(0.3);
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(left->blackBackView->superview());
}

// In night mode the panel slides in under the window's shade, dimmed like the screens around it.
TEST_F(LeftDrawer, TheSettingsPanelIsDimmedInNightMode)
{
    build();
    // The shade is already in the window when the panel opens, so the panel has to be inserted
    // beneath it and not added at the end.
    auto shade = NightMode::shade(window->bounds(), 0.5);
    window->addSubview(shade);
    tap(4);
    process.advance(0.3);
    ASSERT_TRUE(left->settingsView);
    ASSERT_EQ(left->settingsView->frame().minY(), 0);
    EXPECT_EQ(window->subviews().back().get(), shade.get()) << "the shade stays on top";

    // The panel's light header, RGB(250,248,251), under a black shade at half strength.
    const auto picture = ui::Renderer::snapshot(*window);
    const ui::Rgba header = picture->pixelAt(5, 40);
    // Half strength turns 250 into about 125, which lies between the two bounds; a panel above the
    // shade would still give 250.
    EXPECT_LT(header.r, 140);
    EXPECT_GT(header.r, 110);
    EXPECT_LT(header.b, 140);

    // Hides the panel by way of the dark background, so that the next tap brings back an existing
    // panel. That second showing must respect the shade as well.
    left->transparentblackBkViewDidTap();
    process.advance(0.3);
    tap(4); // shown again, still under the shade
    process.advance(0.3);
    EXPECT_EQ(window->subviews().back().get(), shade.get());
    EXPECT_LT(ui::Renderer::snapshot(*window)->pixelAt(5, 40).r, 140);
}

TEST_F(LeftDrawer, TheLoginHeaderNamesTheReaderOrOffersTheLogin)
{
    build();
    appear();
    // No user is active yet, so the header offers the login.
    EXPECT_EQ(left->loginLabel->text(), "登录/注册");
    EXPECT_FALSE(left->isLogin);

    auto reader = std::make_shared<LoginUnit>();
    reader->phone = "13800000000";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ reader }));
    // The header is filled when the drawer appears, so a change of the active user shows only
    // after this call.
    appear();
    EXPECT_TRUE(left->isLogin);
    // Without a nickname the phone number stands in the header; once there is a nickname, it takes
    // precedence.
    EXPECT_EQ(left->loginLabel->text(), "13800000000");
    reader->nickname = "读者";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ reader }));
    appear();
    EXPECT_EQ(left->loginLabel->text(), "读者");
}

TEST_F(LeftDrawer, RowsOpenTheirScreensOnTheHomeStackAndCloseTheDrawer)
{
    build();
    auto navigation = app->homeNavigationController();
    const struct {
        int row;
        bool search; // else the about page
    } cases[] = { { 0, true }, { 3, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Opened without animation, so that the check for a closed drawer further down proves that
        // the tap closed it.
        app->drawerController()->openDrawerSide(ui::DrawerSide::Left, false);
        process.runUntilIdle();
        tap(c.row);
        // Touches are switched off as soon as a row is chosen and come back once the drawer has
        // closed, which keeps a second tap from pushing another screen.
        EXPECT_FALSE(left->view()->isUserInteractionEnabled());
        auto top = navigation->viewControllers().back();
        if (c.search) {
            auto list = std::dynamic_pointer_cast<ItemlistViewController>(top);
            ASSERT_TRUE(list);
            EXPECT_TRUE(list->showOneView);
            // The search is an ordinary list screen with "-1" as its channel id.
            EXPECT_EQ(list->categoryEntity->cid, "-1");
            EXPECT_EQ(list->categoryEntity->typeName, "新闻搜索");
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<AboutUsViewController>(top));
        }
        // Leaves enough time for the closing animation before the end state is read.
        process.advance(2);
        EXPECT_EQ(app->drawerController()->openSide(), ui::DrawerSide::None);
        EXPECT_TRUE(left->view()->isUserInteractionEnabled());
        // Both cases share one navigation stack, so the screen is removed before the next row is
        // tried.
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(LeftDrawer, AChangeOfChannelsReloadsTheMenuAndTheReaderCountsAsInTheCity)
{
    build();
    appear();
    // True here although no fix has been answered and no city was chosen by hand.
    EXPECT_TRUE(left->findNowInCity());
    auto& images = ui::ImageCache::shared();
    // Stored after the row was drawn, so the row goes on showing the old size until something
    // reloads the table.
    ASSERT_TRUE(images.store("http://x/1.png", ui::Image::named("left_row"), std::string(1024 * 1024, 'x')));
    EXPECT_EQ(row(LeftDrawerViewController::CacheRow)->descLabel->text(), "0.0MB") << "shown before the store";
    // Nothing else happens between the two readings, so this call has to be what redraws the row.
    left->categoryChangeAction();
    EXPECT_EQ(row(LeftDrawerViewController::CacheRow)->descLabel->text(), "1.0MB");
}

}
