/*
 * Ties scene ids and layout names to factories that build the matching controllers, then puts the
 * router in the process context. Registration itself builds no screen, since the lambdas are only
 * handed over here, so registerScenes has to run before the first lookup of a scene. The centre
 * scene goes through centreWithHome, which nests the home screen in a navigation stack inside a
 * tab container.
 */
#include "Shell/App/MainStoryboard.h"

#include "Account/PersonalSettingsViewController.h"
#include "Account/LoginViewController.h"
#include "Account/NewPasswordViewController.h"
#include "Account/PersonCenterViewController.h"
#include "Account/RegistrationViewController.h"
#include "Community/MyMessageViewController.h"
#include "News/Lists/BupViewController.h"
#include "News/Lists/HomeViewController.h"
#include "Shell/ADViewController.h"
#include "Shell/GuideViewController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/App/MainRouter.h"
#include "Shell/App/SDTabbarController.h"
#include "platform/base/ProcessContext.h"
#include "platform/ui/ScreenRegistry.h"

#include <memory>
#include <string>

// SidraController::panMore_direction walks this same nesting, from tab container to selected
// navigation stack to first screen, to find the home screen. Changing the layers here cuts the pan
// off from it.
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
    // Registered by layout name alone, without the storyboard's name, so it is looked up by
    // another key than the scenes around it.
    registry.registerControllerLayout(PersonalSettingsViewController::kLayoutName, [] { return std::make_shared<PersonalSettingsViewController>(); });
    registry.registerScene(std::string(name), LoginViewController::kSceneId, [] { return std::make_shared<LoginViewController>(); });
    registry.registerControllerLayout(RegistrationViewController::kLayoutName, [] { return std::make_shared<RegistrationViewController>(); });
    registry.registerScene(std::string(name), "leftdrawervc", [] { return std::make_shared<LeftDrawerViewController>(); });
    registry.registerScene(std::string(name), "rightdrawervc", [] { return std::make_shared<RightDrawerViewController>(); });
    registry.registerScene(std::string(name), "sdtvc", [] { return centreWithHome(std::make_shared<HomeViewController>()); });
    registry.registerScene(std::string(name), BupViewController::kSceneId, [] { return std::make_shared<BupViewController>(); });
    registry.registerScene(std::string(name), MyMessageViewController::kSceneId, [] { return std::make_shared<MyMessageViewController>(); });
    registry.registerControllerLayout(NewPasswordViewController::kLayoutName, [] { return std::make_shared<NewPasswordViewController>(); });
    registry.registerScene(std::string(name), PersonCenterViewController::kSceneId, [] { return std::make_shared<PersonCenterViewController>(); });
    // The routes between the scenes' parts.
    base::ProcessContext::current().install<AppRouter>(std::make_shared<MainRouter>());
}
