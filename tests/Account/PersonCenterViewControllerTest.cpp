/*
 * Checks the reader's own page: the name and portrait in its header, its two tabs, the settings
 * panel that slides over the window, and the ways to other screens. The fixture makes the page
 * from the storyboard registry before a test stores a reader, so the page has to take the reader
 * up when it appears. Tests then tap its buttons and let animations finish before looking at the
 * panel, the status bar or the top screen.
 */
#include "Account/PersonCenterViewController.h"

#include "AccountFixture.h"
#include "Account/PersonalSettingsViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/SystemSettingsView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

struct PersonCentre : AccountFixture {
    std::shared_ptr<PersonCenterViewController> screen;

    PersonCentre()
    {
        // The scene has to be registered before the registry can make the page from its
        // identifier.
        MainStoryboard::registerScenes();
        screen = ui::ScreenRegistry::shared()
                     .instantiateViewControllerAs<PersonCenterViewController>(MainStoryboard::name, PersonCenterViewController::kSceneId)
                     .object;
    }
    void open(const std::shared_ptr<LoginUnit>& reader)
    {
        // A null reader leaves the store as it is, which gives the page with nobody logged in.
        if (reader) {
            EXPECT_TRUE(LoginHttp::resetActiveUser({ reader }));
        }
        push(screen);
    }
};

}

TEST_F(PersonCentre, NamesTheReaderByNicknameElseNumber)
{
    struct Case {
        std::string nickname;
        std::string phone;
        std::string shown;
    };
    const Case cases[] = {
        { "泉边读者", "13900000001", "泉边读者" },
        { "", "13900000001", "13900000001" },
    };
    // The constructor does not check what the registry returned, so a missing page is caught here
    // before it is used.
    ASSERT_TRUE(screen);
    push(screen);
    for (const auto& c : cases) {
        auto reader = storedUser(1);
        reader->nickname = c.nickname;
        reader->phone = c.phone;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ reader }));
        // Covering the page and uncovering it again makes it appear anew, now with the reader just
        // stored. The second case has no nickname, so the phone number 13900000001 takes its
        // place.
        push(std::make_shared<ParentController>());
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
        EXPECT_EQ(screen->nameLabel->text(), c.shown);
    }
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(PersonCentre, WithNobodyTheNameIsEmptyAndThePortraitThePlaceholder)
{
    open(nullptr);
    EXPECT_EQ(screen->nameLabel->text(), "");
    EXPECT_EQ(screen->headImageView->image(), ui::Image::named("person_head_big"));
    // The portrait is 62 wide and centred: a window 320 wide puts its left edge at (320 - 62) / 2
    // = 129.
    EXPECT_EQ(screen->headImageView->frame(), ui::Rect((window->bounds().width() - 62) / 2, 44, 62, 62));
    EXPECT_EQ(screen->tableView->frame().minY(), PersonCenterViewController::kHeaderHeight);
}

TEST_F(PersonCentre, TheTabsShowFavouritesAndDoNothing)
{
    open(storedUser(1));
    EXPECT_TRUE(screen->collectButton->isSelected());
    EXPECT_FALSE(screen->postbarButton->isSelected());
    ASSERT_TRUE(screen->refreshHeaderView);
    EXPECT_TRUE(screen->refreshHeaderView->isHidden());
    // The tap leaves showType, both selections and the top screen as they were.
    tap(*screen->postbarButton);
    EXPECT_EQ(screen->showType, 0);
    EXPECT_TRUE(screen->collectButton->isSelected());
    EXPECT_FALSE(screen->postbarButton->isSelected());
    EXPECT_EQ(top(), screen);
}

TEST_F(PersonCentre, ThePanelIsMadeOnceAndReloadedOnItsNextOpening)
{
    open(storedUser(1));
    tap(*screen->settingsButton);
    // Kept so that the second opening can be shown to bring back the same object.
    auto panel = screen->settingsView;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->superview(), window);
    EXPECT_EQ(panel->frame(), ui::Rect(0, 0, window->bounds().width(), 366));
    EXPECT_DOUBLE_EQ(screen->blackBackView->alpha(), 0.4);
    // The wait of 0.31 seconds lets the slide finish; the status bar style is checked after it,
    // both on opening and on closing.
    settle(0.31);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);

    // A tap beside the panel closes it.
    touches.tap({ 160, 500 });
    settle(0.31);
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(screen->blackBackView->superview());
    // The closed panel rests at its own height above the top edge, off the window but still owned
    // by the page.
    EXPECT_EQ(panel->frame().minY(), -366);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);

    tap(*screen->settingsButton);
    EXPECT_EQ(screen->settingsView, panel);
    EXPECT_EQ(panel->frame().minY(), 0);
    // The panel's own button is the second way to close it and also ends with the panel off the
    // window.
    tap(*panel->closeButton);
    settle(0.31);
    EXPECT_FALSE(panel->superview());
}

TEST_F(PersonCentre, OpensTheSettingsAndGoesHome)
{
    open(storedUser(1));
    tap(*screen->personSettingsButton);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PersonalSettingsViewController>(top()));
    // This pop is not animated, so running the queue is enough before the next tap.
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    tap(*screen->homeButton);
    settle();
    EXPECT_EQ(top(), home);
}
