#pragma once

// The centre of the drawer frame as the app builds it, in a window: a drawer container around a
// tab container whose first tab is a drag-back navigation stack rooted at a home screen.

#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A screen in one plain colour, counting the hooks of its bar buttons.
class ColourScreen : public ParentController {
public:
    explicit ColourScreen(ui::Color colour = ui::Color::whiteColor())
        : m_colour(colour)
    {
    }
    int backs = 0;
    int rights = 0;
    int navLefts = 0;
    int navRights = 0;
    void backButtonClicked() override { ++backs; }
    void rightbuttonClicked() override { ++rights; }
    void navLeftAction() override { ++navLefts; }
    void navRightAction() override { ++navRights; }

protected:
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        view()->setBackgroundColor(m_colour);
    }

private:
    ui::Color m_colour;
};

class CentreFixture : public ::testing::Test {
protected:
    CentreFixture()
    {
        home->isFirstCentral = true;
        home->isInTabbarController = true;
        window->makeKeyAndVisible();
        window->setRootViewController(drawer);
    }

    // A new screen pushed on the stack without animation.
    std::shared_ptr<ColourScreen> push(ui::Color colour = ui::Color::whiteColor())
    {
        auto screen = std::make_shared<ColourScreen>(colour);
        navigation->pushViewController(screen, false);
        return screen;
    }

    testsupport::TestProcess process { { .systemVersion = "7.1" } };
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ColourScreen> home = std::make_shared<ColourScreen>(ui::Color::fromRGB255(255, 0, 0));
    std::shared_ptr<MLNavigationController> navigation = std::make_shared<MLNavigationController>(home);
    std::shared_ptr<ui::TabBarController> tabs
        = std::make_shared<ui::TabBarController>(std::vector<std::shared_ptr<ui::ViewController>> { navigation });
    std::shared_ptr<ui::DrawerController> drawer
        = std::make_shared<ui::DrawerController>(tabs, std::make_shared<ui::ViewController>(), nullptr);
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};
