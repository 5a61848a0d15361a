// The walk's steps through the screens of the drawers: the left drawer with its login header,
// weather and cache size, the settings panel it slides in, the about page it opens, the right
// drawer, and the city picker with the server's city list.

#include "app/WalkParts.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/LeftTableViewCell.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/SystemSettingsView.h"
#include "Views/WaitSingleError.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/services/LocationService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <memory>

namespace walkpart {

namespace {

using ui::DrawerSide;

// Real seconds the left drawer's step waits for the weather line.
constexpr double kWeatherWait = 5.0;

// Opens or closes a side of the drawer frame with the toggle and waits until it settled.
bool toggle(SidraController& drawer, DrawerSide side, const std::function<bool(const std::function<bool()>&)>& waitFor)
{
    bool settled = false;
    drawer.toggleDrawerSide(side, true, [&settled](bool) { settled = true; });
    return waitFor([&] { return settled; });
}

}

Result leftDrawerMenu(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    auto wait = [&r](const std::function<bool()>& done) { return r.waitFor(done); };
    if (!left || !toggle(*drawer, DrawerSide::Left, wait) || drawer->openSide() != DrawerSide::Left) {
        step.shown = "the left drawer did not open";
        return Result::Failed;
    }
    auto cache = std::dynamic_pointer_cast<LeftTableViewCell>(left->tableViewRoof->cellForRowAtIndexPath({ 0, LeftDrawerViewController::CacheRow }));
    if (cache)
        step.facts.texts["cache"] = cache->descLabel->text();
    step.shown = base::Text::format("%s; %d rows; cache %s", left->loginLabel->text().c_str(), left->tableViewRoof->numberOfRowsInSection(0),
        cache ? cache->descLabel->text().c_str() : "not shown");
    if (!services::LocationService::locationServicesEnabled()) {
        step.shown += "; location off, no weather";
        return Result::Passed;
    }
    // The weather comes within moments of the reader being located; a failed weather request
    // leaves it empty, which a reader does not wait on for long.
    if (!base::RunLoop::main().runUntil([&] { return !left->cityL->text().empty(); }, kWeatherWait)) {
        step.shown += "; no weather";
        return Result::WentOn;
    }
    step.shown += "; weather " + left->cityL->text() + " " + left->tempdL->text();
    return Result::Passed;
}

Result settingsPanel(WalkReader& r, Step& step)
{
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(r.app()->drawerController->leftDrawerViewController());
    left->tableView_didSelectRowAtIndexPath(*left->tableViewRoof, { 0, LeftDrawerViewController::FontRow });
    auto panel = left->settingsView;
    // The panel slides down in 0.3 s.
    base::RunLoop::main().runUntil([] { return false; }, 0.35);
    if (!panel || panel->superview() != r.app()->window || panel->frame().minY() != 0) {
        step.shown = "no settings panel";
        return Result::Failed;
    }
    const double position = panel->slider() ? panel->slider()->value() : -1;
    step.shown = base::Text::format("设置: body font slider at %.0f (%d pt)", position, SystemSettingsView::detailFontForSliderValue(position));
    return Result::Passed;
}

Result aboutPage(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    left->closeViewAction();
    if (!r.waitFor([&] { return !left->settingsView->superview(); })) {
        step.shown = "the settings panel stayed";
        return Result::Failed;
    }
    left->tableView_didSelectRowAtIndexPath(*left->tableViewRoof, { 0, LeftDrawerViewController::AboutRow });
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
    step.shown = base::Text::format("%s, the drawer closed", about->titleLabel->text().c_str());
    return Result::Passed;
}

Result rightDrawerMenu(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto navigation = r.app()->homeNavigationController();
    // Back from the about page at once, as the drag-back would end.
    auto about = navigation->viewControllers().back();
    navigation->popToRootViewControllerAnimated(false);
    r.waitFor([&] { return !about->view()->window(); });
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(drawer->rightDrawerViewController());
    auto wait = [&r](const std::function<bool()>& done) { return r.waitFor(done); };
    if (!right || !toggle(*drawer, DrawerSide::Right, wait) || drawer->openSide() != DrawerSide::Right) {
        step.shown = "the right drawer did not open";
        return Result::Failed;
    }
    step.shown = base::Text::format("%d rows; %s", right->tableview->numberOfRowsInSection(0), right->versionLabel->text().c_str());
    return Result::Passed;
}

Result cityPicker(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto wait = [&r](const std::function<bool()>& done) { return r.waitFor(done); };
    toggle(*drawer, DrawerSide::Right, wait);
    auto picker = std::make_shared<ChooseLocationViewController>();
    r.app()->homeNavigationController()->pushViewController(picker, true);
    // Done with a reply or a failure of the city request.
    const bool answered = r.waitFor([&] { return picker->model && (picker->model->findArea || picker->waitviewrequestfail); });
    const auto& model = *picker->model;
    if (!answered || model.leftArray.empty()) {
        step.shown = answered ? "no cities: 连接失败，请检查网络" : "no city list";
        return Result::Failed;
    }
    std::string marked = model.showLeftIndex >= 0 ? model.leftArray[static_cast<size_t>(model.showLeftIndex)]->name : "none";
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
