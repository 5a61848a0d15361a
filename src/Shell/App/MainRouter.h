#pragma once

#include "Shell/Base/AppRouter.h"

// The routes of the storyboard "Main": the screens each part of the app opens of another, and the
// drawer frame and launch services of the application's delegate (none before it exists).
class MainRouter : public AppRouter {
public:
    void openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate) override;
    void openProfileCompletion(ui::NavigationController& navigation) override;

    unsigned drawerGestureMask() const override;
    void setDrawerGestureMask(unsigned mask) override;
    void drawerPanned(ui::PanGestureRecognizer& recognizer) override;
    void closeDrawer(std::function<void()> closed) override;
    std::shared_ptr<ui::NavigationController> homeNavigationController() const override;
    std::shared_ptr<HomeScreen> homeScreen() const override;

    void logClick(const std::string& title, const std::string& func, const std::string& funcStr) override;
    std::shared_ptr<MyMessageUnit> waitingPushMessage() const override;
    void launchAdDone() override;
    void pushSwitchedOn() override;
};
