#include "Shell/App/MainRouter.h"

#include "Account/AddInfoViewController.h"
#include "Account/LoginViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/SidraController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRegistry.h"

#include <utility>

namespace {

std::shared_ptr<SidraController> drawerFrame()
{
    auto app = AppDelegate::shared();
    return app ? app->drawerController() : nullptr;
}

}

void MainRouter::openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate)
{
    auto found = ui::ScreenRegistry::shared().instantiateViewController(std::string(kStoryboard), LoginViewController::kSceneId);
    if (!found)
        return;
    if (auto login = std::dynamic_pointer_cast<LoginViewController>(found.object); login && !delegate.expired())
        login->delegate = std::move(delegate);
    navigation.pushViewController(found.object, true);
}

void MainRouter::openProfileCompletion(ui::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<AddInfoViewController>(), true);
}

unsigned MainRouter::drawerGestureMask() const
{
    auto drawer = drawerFrame();
    return drawer ? drawer->openDrawerGestureModeMask() : 0;
}

void MainRouter::setDrawerGestureMask(unsigned mask)
{
    if (auto drawer = drawerFrame())
        drawer->setOpenDrawerGestureModeMask(mask);
}

void MainRouter::drawerPanned(ui::PanGestureRecognizer& recognizer)
{
    if (auto drawer = drawerFrame())
        drawer->panGestureCallback(recognizer);
}

void MainRouter::closeDrawer(std::function<void()> closed)
{
    if (auto drawer = drawerFrame()) {
        drawer->closedDrawerWithFullCloseAnimation_completion(true, [closed = std::move(closed)](bool) {
            if (closed)
                closed();
        });
    }
}

std::shared_ptr<ui::NavigationController> MainRouter::homeNavigationController() const
{
    auto app = AppDelegate::shared();
    return app ? app->homeNavigationController() : nullptr;
}

std::shared_ptr<HomeScreen> MainRouter::homeScreen() const
{
    auto app = AppDelegate::shared();
    return app ? app->homeScreen() : nullptr;
}

void MainRouter::logClick(const std::string& title, const std::string& func, const std::string& funcStr)
{
    if (auto app = AppDelegate::shared())
        app->feedBackADAction_func_funcStr(title, func, funcStr);
}

std::shared_ptr<MyMessageUnit> MainRouter::waitingPushMessage() const
{
    auto app = AppDelegate::shared();
    return app ? app->mymessageunit() : nullptr;
}

void MainRouter::launchAdDone()
{
    if (auto app = AppDelegate::shared())
        app->hideAd();
}

void MainRouter::pushSwitchedOn()
{
    if (auto app = AppDelegate::shared())
        app->initPushService(std::nullopt);
}
