#include "Shell/MainStoryboard.h"

#include "Account/LoginViewController.h"
#include "Shell/ADViewController.h"
#include "Shell/GuideViewController.h"
#include "Shell/MLNavigationController.h"
#include "Shell/SDTabbarController.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

std::shared_ptr<SDTabbarController> MainStoryboard::centreWithHome(std::shared_ptr<ui::ViewController> home)
{
    auto navigation = std::make_shared<MLNavigationController>(std::move(home));
    return std::make_shared<SDTabbarController>(std::vector<std::shared_ptr<ui::ViewController>> { navigation });
}

void MainStoryboard::registerScenes()
{
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScene(std::string(name), "advc", [] { return std::make_shared<ADViewController>(); });
    registry.registerScene(std::string(name), "guidevc", [] { return std::make_shared<GuideViewController>(); });
    registry.registerScene(std::string(name), "loginnav", [] { return std::make_shared<LoginViewController>(); });
    // Placeholders until the drawers and the home screen are built: plain drawers, and a tab
    // container whose first tab is a navigation stack rooted at an empty home screen. The home
    // screen's own scene replaces "sdtvc" with one rooted at the real home.
    registry.registerScene(std::string(name), "leftdrawervc", [] { return std::make_shared<ui::ViewController>(); });
    registry.registerScene(std::string(name), "rightdrawervc", [] { return std::make_shared<ui::ViewController>(); });
    registry.registerScene(std::string(name), "sdtvc", [] {
        // White, as a scene's view is unless it says otherwise.
        auto home = std::make_shared<ui::ViewController>();
        home->view()->setBackgroundColor(ui::Color::whiteColor());
        return centreWithHome(home);
    });
}
