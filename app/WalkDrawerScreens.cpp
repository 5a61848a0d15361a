// The walk's steps through the screens of the drawers: the left drawer with its login header,
// weather and cache size, the settings panel it slides in, the about page it opens, the right
// drawer opened from an article's bottom bar, and the city picker the local channel's area head
// opens, with the server's city list. The reader opens and leaves each by touch: the home's bar
// button, the rows, the panel's close strip, the screens' back buttons, a tap on the centre.

#include "app/WalkParts.h"
#include "app/WalkTraffic.h"
#include "app/WalkViews.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/TopScrollView.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/LeftTableViewCell.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/App/SidraController.h"
#include "Shell/SystemSettingsView.h"
#include "Views/WaitSingleError.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/services/LocationService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace walkpart {

namespace {

using ui::DrawerSide;
using walkviews::findView;
using walkviews::homeOf;
using walkviews::topAs;

// The left drawer's weather request.
const std::vector<std::string_view> kWeatherRequest { "service.php", "m=weather" };
// The label of the local channel's area head, beside the button that opens the city picker.
constexpr const char* kAreaHeadText = "更多地区 点此切换";

// Closes an open drawer with a tap on the part of the centre still in sight, and waits until it
// settled; true when none is open.
bool closeDrawerByTap(WalkReader& r)
{
    auto drawer = r.app()->drawerController();
    if (drawer->openSide() == DrawerSide::None)
        return true;
    const auto& centre = drawer->centerContainerView();
    r.tap(centre->convertRectTo(centre->bounds(), nullptr).intersection(r.app()->window()->bounds()).center());
    return r.waitFor([&] { return drawer->openSide() == DrawerSide::None; });
}

// Goes back by the back buttons until `arrived` holds for the screen on top or the home is on
// top, an open drawer first closed; false, with why, when a screen had no way back.
bool goBackUntil(WalkReader& r, const std::function<bool(const std::shared_ptr<ui::ViewController>&)>& arrived, std::string& failure)
{
    if (!closeDrawerByTap(r)) {
        failure = "the drawer stayed open";
        return false;
    }
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home) {
        failure = "no home screen";
        return false;
    }
    while (navigation->topViewController() != home && !arrived(navigation->topViewController())) {
        auto top = navigation->topViewController();
        auto back = backControl(*top);
        if (!back || !r.reaches(*back)) {
            failure = "a screen without a back button";
            return false;
        }
        r.tap(*back);
        if (!r.waitFor([&] { return navigation->topViewController() != top; })) {
            failure = "the back button did not close the screen on top";
            return false;
        }
        r.settleAfterPush();
    }
    return true;
}

// The left drawer opened by the home bar's list button, the home first brought on top.
bool openLeftDrawer(WalkReader& r, std::string& failure)
{
    if (!backToHome(r, failure))
        return false;
    auto drawer = r.app()->drawerController();
    auto home = homeOf(r.homeNavigation());
    if (!home->leftbutton) {
        failure = "the home has no list button";
        return false;
    }
    r.tap(*home->leftbutton);
    if (!r.waitFor([&] { return drawer->openSide() == DrawerSide::Left; })) {
        failure = "the list button opened no drawer";
        return false;
    }
    return true;
}

}

bool openRightDrawer(WalkReader& r, std::string& failure)
{
    // Back to the nearest article under the screens on top; on the home, its list's first news
    // row opens one.
    const auto isArticle = [](const std::shared_ptr<ui::ViewController>& screen) {
        return bool(std::dynamic_pointer_cast<NewsDetailViewController>(screen));
    };
    if (!goBackUntil(r, isArticle, failure))
        return false;
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article) {
        auto home = homeOf(navigation);
        auto list = home->page(size_t(home->topscrview->selectedIndex));
        auto row = list ? firstNewsRow(*list) : std::nullopt;
        if (!row || !r.tapRow(*list->tableView, *row) || !r.waitFor([&] { return bool(article = topAs<NewsDetailViewController>(navigation)); })) {
            failure = "no article opened from the home's list";
            return false;
        }
        r.settleAfterPush();
        r.tapAwayPinGuide();
    }
    auto bar = article->noteToolBar();
    if (!bar || !bar->rightButton || bar->isHidden()) {
        failure = "the article shows no bottom bar";
        return false;
    }
    // The bar's last button, the right drawer's toggle.
    auto drawer = r.app()->drawerController();
    r.tap(*bar->rightButton);
    if (!r.waitFor([&] { return drawer->openSide() == DrawerSide::Right; })) {
        failure = "the bar's button opened no drawer";
        return false;
    }
    return true;
}

std::shared_ptr<ui::Button> areaHeadButton(HomeTableViewController& list)
{
    auto label = findView<ui::Label>(list.tableView, [](ui::Label& label) { return label.text() == kAreaHeadText; });
    auto head = label ? label->superview() : nullptr;
    for (const auto& view : head ? head->subviews() : std::vector<std::shared_ptr<ui::View>> {}) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            return button;
    }
    return nullptr;
}

std::shared_ptr<ChooseLocationViewController> openCityPicker(WalkReader& r, HomeTableViewController& list, bool& answered, std::string& failure)
{
    answered = false;
    auto head = areaHeadButton(list);
    if (!head) {
        failure = "no area head";
        return nullptr;
    }
    const size_t mark = r.traffic().ended();
    r.tap(*head);
    auto navigation = r.homeNavigation();
    std::shared_ptr<ChooseLocationViewController> picker;
    if (!r.waitFor([&] { return bool(picker = topAs<ChooseLocationViewController>(navigation)); })) {
        failure = "the area head opened no picker";
        return nullptr;
    }
    // Done when the city request ends, with a reply or at once with its failure.
    std::optional<WalkTraffic::Ended> cities;
    answered = r.waitFor([&] { return bool(cities = r.traffic().endedSince(mark, kAreaRequest)); }) && picker->model;
    if (cities && cities->failed())
        failure = "the city request failed: " + cities->describe();
    r.settleAfterPush();
    return picker;
}

bool backToHome(WalkReader& r, std::string& failure)
{
    return goBackUntil(r, [](const auto&) { return false; }, failure);
}

// The first row of a list that shows a news item: its index path in the list layout.
std::optional<ui::IndexPath> firstNewsRow(HomeTableViewController& list)
{
    for (size_t i = 0; i < list.listArray.size(); ++i) {
        auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list.listArray[i]);
        if (item && *item && (*item)->func == "news" && !(*item)->isNav)
            return ui::IndexPath { 1, int(i) };
    }
    return std::nullopt;
}

Result leftDrawerMenu(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    std::string failure;
    if (!left || !openLeftDrawer(r, failure)) {
        step.shown = "the left drawer did not open: " + (left ? failure : "no drawer");
        return Result::Failed;
    }
    auto cache = std::dynamic_pointer_cast<LeftTableViewCell>(left->tableViewRoof->cellForRowAtIndexPath({ 0, LeftDrawerViewController::CacheRow }));
    if (cache)
        step.facts.texts["cache"] = cache->descLabel->text();
    step.facts.texts["login"] = left->loginLabel->text();
    step.facts.counts["rows"] = left->tableViewRoof->numberOfRowsInSection(0);
    step.shown = base::Text::format("%s; %d rows; cache %s", left->loginLabel->text().c_str(), left->tableViewRoof->numberOfRowsInSection(0),
        cache ? cache->descLabel->text().c_str() : "not shown");
    if (!services::LocationService::locationServicesEnabled()) {
        step.shown += "; location off, no weather";
        return Result::Passed;
    }
    // The weather comes within moments of the reader being located; a failed weather request
    // leaves it empty.
    const auto weatherFailed = [&r] {
        const auto ended = r.traffic().lastEnded(kWeatherRequest);
        return ended && ended->failed();
    };
    if (!r.waitFor("the weather or its failure", [&] { return !left->cityL->text().empty() || weatherFailed(); })
        || left->cityL->text().empty()) {
        step.shown += "; no weather";
        return Result::WentOn;
    }
    step.facts.texts["weather"] = left->cityL->text() + " " + left->tempdL->text();
    step.shown += "; weather " + left->cityL->text() + " " + left->tempdL->text();
    return Result::Passed;
}

Result settingsPanel(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    if (!left || drawer->openSide() != DrawerSide::Left) {
        step.shown = "the left drawer is not open";
        return Result::Failed;
    }
    // The menu's font row slides the panel down over the window in 0.3 s.
    r.tapRow(*left->tableViewRoof, { 0, LeftDrawerViewController::FontRow });
    r.waitFor("the settings panel down over the window", [&] {
        auto shown = left->settingsView;
        return shown && shown->superview() == r.app()->window() && shown->frame().minY() == 0;
    });
    r.settle();
    auto panel = left->settingsView;
    if (!panel || panel->superview() != r.app()->window() || panel->frame().minY() != 0) {
        step.shown = "no settings panel";
        return Result::Failed;
    }
    const double position = panel->slider() ? panel->slider()->value() : -1;
    step.facts.numbers["slider"] = position;
    step.facts.counts["font"] = SystemSettingsView::detailFontForSliderValue(position);
    step.shown = base::Text::format("设置: body font slider at %.0f (%d pt)", position, SystemSettingsView::detailFontForSliderValue(position));
    return Result::Passed;
}

Result aboutPage(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    auto panel = left ? left->settingsView : nullptr;
    if (!panel || !panel->superview() || !panel->closeButton) {
        step.shown = "no settings panel to close";
        return Result::Failed;
    }
    // The strip at the panel's foot slides it up again; then the menu's about row.
    r.tap(*panel->closeButton);
    if (!r.waitFor([&] { return !panel->superview(); })) {
        step.shown = "the settings panel stayed";
        return Result::Failed;
    }
    r.tapRow(*left->tableViewRoof, { 0, LeftDrawerViewController::AboutRow });
    auto navigation = r.app()->homeNavigationController();
    const bool shown = r.waitFor([&] {
        return drawer->openSide() == DrawerSide::None && left->view()->isUserInteractionEnabled() && navigation
            && std::dynamic_pointer_cast<AboutUsViewController>(navigation->viewControllers().back());
    });
    if (!shown) {
        step.shown = "no about page";
        return Result::Failed;
    }
    auto about = std::static_pointer_cast<AboutUsViewController>(navigation->viewControllers().back());
    step.facts.texts["title"] = about->titleLabel->text();
    step.shown = base::Text::format("%s, the drawer closed", about->titleLabel->text().c_str());
    return Result::Passed;
}

Result rightDrawerMenu(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController();
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(drawer->rightDrawerViewController());
    // The right drawer opens only from an article's bottom bar: back to the article under the
    // screens on top, or from the home into its first news row.
    std::string failure;
    if (!right || !openRightDrawer(r, failure)) {
        step.shown = "the right drawer did not open: " + (right ? failure : "no drawer");
        return Result::Failed;
    }
    step.facts.counts["rows"] = right->tableview->numberOfRowsInSection(0);
    step.facts.texts["version"] = right->versionLabel->text();
    step.shown = base::Text::format("%d rows; %s", right->tableview->numberOfRowsInSection(0), right->versionLabel->text().c_str());
    return Result::Passed;
}

// "推荐好友" in the right drawer: the share sheet with the download code among the platforms.
Result recommendFriends(WalkReader& r, Step& step)
{
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(r.app()->drawerController()->rightDrawerViewController());
    std::string failure;
    if (!right || !openRightDrawer(r, failure)) {
        step.shown = "the right drawer did not open: " + (right ? failure : "no drawer");
        return Result::Failed;
    }
    const ui::IndexPath row { 0, RightDrawerViewController::FriendsRow };
    return openShareSheet(r, step, [&] { r.tapRow(*right->tableview, row); }) ? Result::Passed : Result::Failed;
}

// "二维码" tapped in the sheet: the download code over the window.
Result downloadCode(WalkReader& r, Step& step)
{
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(r.app()->drawerController()->rightDrawerViewController());
    if (!right || !tapInShareSheet(r, step, "二维码"))
        return Result::Failed;
    if (!r.waitFor([&] { return right->pinGuideView && right->pinGuideView->window(); })) {
        step.shown = "\"二维码\" showed no code";
        return Result::Failed;
    }
    step.shown = "the download code over the window";
    return Result::Passed;
}

// A tap on the code takes it away.
Result downloadCodeClosed(WalkReader& r, Step& step)
{
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(r.app()->drawerController()->rightDrawerViewController());
    auto code = right ? right->pinGuideView : nullptr;
    if (!code) {
        step.shown = "no download code";
        return Result::Failed;
    }
    r.tap(*code);
    if (!r.waitFor([&] { return !right->pinGuideView; })) {
        step.shown = "the code stayed after a tap";
        return Result::Failed;
    }
    step.shown = "the code gone; the right drawer";
    return Result::Passed;
}

Result cityPicker(WalkReader& r, Step& step)
{
    // The drawer closed and back on the home, the reader taps the local channel's tab and, on
    // its list, the area head.
    std::string failure;
    if (!backToHome(r, failure)) {
        step.shown = failure;
        return Result::Failed;
    }
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    const auto& channels = home->subscribeArray();
    size_t local = 0;
    while (local < channels.size() && channels[local]->typeName != TopScrollView::kLocalName)
        ++local;
    auto tab = local < channels.size() ? home->topscrview->tab(int(local)) : nullptr;
    if (!tab) {
        step.shown = "no local channel";
        return Result::Failed;
    }
    r.tap(*tab);
    std::shared_ptr<HomeTableViewController> list;
    if (!r.waitFor([&] { return home->topscrview->selectedIndex == int(local) && (list = home->page(local)); }) || !waitForPage(r, *home, local)) {
        step.shown = "no local list";
        return Result::Failed;
    }
    bool answered = false;
    auto picker = openCityPicker(r, *list, answered, step.shown);
    if (!picker)
        return Result::Failed;
    if (!answered || !picker->model || picker->model->leftArray.empty()) {
        step.shown = answered ? "no cities: " + (step.shown.empty() ? std::string("连接失败，请检查网络") : step.shown) : "no city list";
        return Result::Failed;
    }
    const auto& model = *picker->model;
    std::string marked = model.showLeftIndex >= 0 ? model.leftArray[static_cast<size_t>(model.showLeftIndex)]->name : "none";
    step.facts.counts["cities"] = int64_t(model.leftArray.size());
    step.facts.texts["marked"] = marked;
    step.facts.counts["counties"] = int64_t(model.counties().size());
    step.shown = base::Text::format("%zu cities, %s marked with %zu counties", model.leftArray.size(), marked.c_str(), model.counties().size());
    // A failed request leaves the cached lists on screen under a notice.
    auto window = ui::Application::shared().topWindow();
    if (auto notice = window ? ui::Notice::noticeOn(*window) : nullptr; notice && notice->isShowing()) {
        step.shown += "; " + notice->text();
        return Result::WentOn;
    }
    return Result::Passed;
}

}
