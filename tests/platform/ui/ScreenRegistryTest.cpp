/*
 * Registers factories by name, asks for the objects behind those names, and checks both the
 * objects and the error texts. Scenes are found by storyboard and scene name together, layouts by
 * one name alone. A failed lookup gives a null object and a text saying why, and the typed lookups
 * also check the class. Both tests reach the registry through the same shared accessor, and each
 * registers its own names before looking them up.
 */
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Empty subclasses, there so that a cast can tell their objects from other controllers and views.
class LoginController : public ViewController { };
class ToolBar : public View { };

struct ScreenRegistryFixture : ::testing::Test {
    // Members are built in the order declared, so the process object exists before shared() is
    // called.
    testsupport::TestProcess process;
    ScreenRegistry& registry = ScreenRegistry::shared();
};

}

TEST_F(ScreenRegistryFixture, BuildsANewObjectForEachRegisteredName)
{
    registry.registerScene("Main", "loginnav", [] { return std::make_shared<NavigationController>(std::make_shared<LoginController>()); });
    registry.registerScene("Main", "sdtvc", [] { return std::make_shared<TabBarController>(); });
    registry.registerControllerLayout("RegistrationViewController", [] { return std::make_shared<LoginController>(); });
    registry.registerViewLayout("NoteToolBar", [] { return std::make_shared<ToolBar>(); });

    auto first = registry.instantiateViewController("Main", "loginnav");
    auto second = registry.instantiateViewController("Main", "loginnav");
    ASSERT_TRUE(first.ok() && second.ok());
    // Equal pointers would mean that the registry had kept the first object and handed it out
    // again.
    EXPECT_NE(first.object, second.object);
    EXPECT_TRUE(first.error.empty());
    auto login = registry.instantiateViewControllerAs<NavigationController>("Main", "loginnav");
    // Stops the test on a failed lookup, because the next line dereferences login.object.
    ASSERT_TRUE(login);
    EXPECT_NE(std::dynamic_pointer_cast<LoginController>(login.object->topViewController()), nullptr);
    EXPECT_TRUE(registry.instantiateViewControllerAs<TabBarController>("Main", "sdtvc"));
    EXPECT_TRUE(registry.hasScene("Main", "sdtvc"));
    EXPECT_TRUE(registry.loadViewControllerAs<LoginController>("RegistrationViewController"));
    EXPECT_TRUE(registry.loadViewAs<ToolBar>("NoteToolBar"));

    // A later registration replaces the earlier one.
    registry.registerScene("Main", "sdtvc", [] { return std::make_shared<LoginController>(); });
    // The same name gave a TabBarController above, so a LoginController here shows that the newer
    // factory ran.
    EXPECT_NE(std::dynamic_pointer_cast<LoginController>(registry.instantiateViewController("Main", "sdtvc").object), nullptr);
}

TEST_F(ScreenRegistryFixture, ReportsWhatItCannotBuildInsteadOfCrashing)
{
    registry.registerScene("Main", "advc", [] { return std::make_shared<LoginController>(); });
    // This factory can be called but returns null, while the next registration has nothing to
    // call. The first is reported as having made nothing, the second as not registered.
    registry.registerScene("Main", "empty", [] { return std::shared_ptr<ViewController>(); });
    registry.registerScene("Main", "none", nullptr);

    struct Case {
        const char* what;
        ScreenLookup<ViewController> result;
        const char* error;
    };
    Case cases[] = {
        { "unknown scene", registry.instantiateViewController("Main", "guidevc"),
            "no scene \"guidevc\" of the storyboard \"Main\" is registered" },
        { "other storyboard", registry.instantiateViewController("Other", "advc"),
            "no scene \"advc\" of the storyboard \"Other\" is registered" },
        { "factory makes nothing", registry.instantiateViewController("Main", "empty"),
            "scene \"empty\" of the storyboard \"Main\" made nothing" },
        { "empty factory", registry.instantiateViewController("Main", "none"),
            "no scene \"none\" of the storyboard \"Main\" is registered" },
        { "unknown layout", registry.loadViewController("PersonalSettingsViewController"),
            "no screen layout file \"PersonalSettingsViewController\" is registered" },
    };
    for (auto& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
        EXPECT_EQ(c.result.object, nullptr) << c.what;
        EXPECT_EQ(c.result.error, c.error) << c.what;
    }
    EXPECT_FALSE(registry.hasScene("Main", "none"));
    auto view = registry.loadView("RightCell");
    EXPECT_FALSE(view);
    EXPECT_EQ(view.error, "no view layout file \"RightCell\" is registered");
    // The scene exists and makes a LoginController, so it is the class check that fails. An
    // unknown name keeps its own error through the typed lookup, as the last expectation shows.
    auto wrongClass = registry.instantiateViewControllerAs<TabBarController>("Main", "advc");
    EXPECT_FALSE(wrongClass);
    EXPECT_EQ(wrongClass.error, "scene \"advc\" makes an object of another class than the one asked for");
    EXPECT_EQ(registry.instantiateViewControllerAs<TabBarController>("Main", "guidevc").error,
        "no scene \"guidevc\" of the storyboard \"Main\" is registered");
}
