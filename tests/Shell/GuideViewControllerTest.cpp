/*
 * Checks the first-run guide on two levels: the plain rules that choose pictures, page and
 * leaving, and the real screen moved by simulated touches. FirstRunGuide launches the app through
 * LaunchFixture, expects the guide as the window's root, and then attaches the touch driver to
 * that window. Its tests turn pages, let the clock run until the movement has settled, and read
 * the dots, the button and the root view controller. Leaving the guide shows as the drawer
 * controller becoming the root.
 */
#include "Shell/GuideViewController.h"

#include "LaunchFixture.h"
#include "Shell/GuideRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "support/TouchDriver.h"

#include <string>
#include <vector>

namespace {

TEST(GuideRules, TheTallScreenTakesTheIPhone5PicturesAndEveryOtherHeightTheIPhone4Ones)
{
    const std::vector<std::string> tall = { "iPhone5欢迎1", "iPhone5欢迎2", "iPhone5欢迎3", "iPhone5欢迎4" };
    const std::vector<std::string> other = { "iPhone4欢迎1", "iPhone4欢迎2", "iPhone4欢迎3", "iPhone4欢迎4" };
    struct Case {
        double height;
        const std::vector<std::string>& pages;
        const char* background;
    };
    // The height has to equal 568: the taller 667 and even 568.0000001 get the other set.
    for (const Case& c : { Case { 568, tall, "bottom_iphone5" }, Case { 480, other, "bottom_iphone4" },
             Case { 667, other, "bottom_iphone4" }, Case { 568.0000001, other, "bottom_iphone4" } }) {
        auto pictures = GuideRules::picturesForScreenHeight(c.height);
        EXPECT_EQ(pictures.pages, c.pages) << c.height;
        EXPECT_EQ(pictures.background, c.background) << c.height;
    }
}

TEST(GuideRules, ThePageChangesHalfWayAndOnlyLeftwardPansThatBeginLeave)
{
    // With pages 320 wide the change comes at 160: 159 is still page 0, while 480, one and a half
    // pages, already counts as page 2.
    const std::pair<double, int> pages[] = { { 0, 0 }, { 159, 0 }, { 160, 1 }, { 480, 2 }, { 959, 3 }, { 960, 3 } };
    for (auto [offset, page] : pages)
        EXPECT_EQ(GuideRules::pageForOffset(offset, 320), page) << offset;

    using State = ui::GestureRecognizerState;
    struct Case {
        State state;
        ui::Point translation;
        ui::Point velocity;
        bool leaves;
    };
    // At Began, a leftward translation or a leftward velocity is enough: the second pan has moved
    // straight down, but its velocity of -50 makes it leave. Later states do not leave, however
    // far left the pan has gone.
    const Case pans[] = {
        { State::Began, { -10, 0 }, { 0, 0 }, true },
        { State::Began, { 0, 10 }, { -50, 300 }, true },
        { State::Began, { 10, 0 }, { 200, 0 }, false }, // dragging back to the third page
        { State::Began, { 0, 10 }, { 0, 300 }, false }, // straight down
        { State::Changed, { -40, 0 }, { -200, 0 }, false },
        { State::Ended, { -40, 0 }, { -200, 0 }, false },
    };
    for (const auto& c : pans)
        EXPECT_EQ(GuideRules::panLeaves(c.state, c.translation, c.velocity), c.leaves) << c.translation.x << " " << c.velocity.x;
}

class FirstRunGuide : public LaunchFixture {
protected:
    void SetUp() override
    {
        launch();
        guide = app->guideviewcontroller();
        ASSERT_TRUE(guide);
        ASSERT_EQ(root(), guide);
        // The window is reached through app, which is null until launch() has run.
        touches.emplace(app->window());
    }

    // One page sideways (negative: forward), settled.
    void page(double direction)
    {
        // 200 points are more than half of a 320-point page, so the scroll view settles on the
        // neighbouring page.
        touches->dragScrollView(*guide->scrollview, { direction * 200, 0 });
        advance(1.0);
    }
    int shownPage() const { return guide->pageCtrl->currentPage(); }
    // The button is null until the last page is first reached, so the pointer is tested before its
    // alpha.
    bool buttonShown() const { return guide->button && guide->button->alpha() == 1 && guide->pageCtrl->alpha() == 0; }
    // Without the first check, a missing window and a missing drawer controller would compare
    // equal as two nulls.
    bool left() const { return app->drawerController() && root() == app->drawerController(); }

    std::shared_ptr<GuideViewController> guide;
    std::optional<testsupport::TouchDriver> touches;
};

TEST_F(FirstRunGuide, ShowsFourPicturesOverTheBackgroundWithDots)
{
    ASSERT_EQ(guide->guides.size(), 4u);
    // Four pages of 320 give the width of 1280.
    EXPECT_EQ(guide->scrollview->contentSize(), (ui::Size { 1280, 568 }));
    ASSERT_EQ(guide->scrollview->subviews().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(guide->scrollview->subviews()[i]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->frame(), (ui::Rect { i * 320.0, 0, 320, 568 }));
        EXPECT_EQ(picture->image(), ui::Image::named(guide->guides[i]));
    }
    EXPECT_EQ(guide->bkImgView->image(), ui::Image::named("bottom_iphone5"));
    // The dots are centred, (320 - 80) / 2 = 120, and end 20 points above the bottom edge, 538 +
    // 10 = 548.
    EXPECT_EQ(guide->pageCtrl->frame(), (ui::Rect { 120, 538, 80, 10 }));
    EXPECT_EQ(guide->pageCtrl->numberOfPages(), 4);
    EXPECT_FALSE(guide->button);
}

TEST_F(FirstRunGuide, TheLastPageSwapsTheDotsForTheStartButtonUntilTheReaderGoesBackBeforeTheThirdPage)
{
    page(-1);
    page(-1);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_FALSE(guide->button);
    page(-1);
    EXPECT_EQ(shownPage(), 3);
    ASSERT_TRUE(buttonShown());
    // Centred as well: (320 - 171) / 2 = 74.5.
    EXPECT_EQ(guide->button->frame(), (ui::Rect { 74.5, 521, 171, 32 }));

    page(+1);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_TRUE(buttonShown()) << "the third page keeps the button";
    EXPECT_FALSE(left());
    page(+1);
    EXPECT_EQ(shownPage(), 1);
    // The button is kept and faded out, not destroyed, while the dots come back.
    EXPECT_EQ(guide->button->alpha(), 0);
    EXPECT_EQ(guide->pageCtrl->alpha(), 1);
}

TEST_F(FirstRunGuide, OnlyALeftwardPanOnTheLastPageOrTheStartButtonLeaves)
{
    // Straight down on the first page: the scroll view cannot take it, the screen's own pan can.
    touches->pan({ 160, 200 }, { 160, 400 });
    advance(1.0);
    EXPECT_FALSE(left());

    for (int i = 0; i < 3; ++i)
        page(-1);
    page(+1);
    EXPECT_FALSE(left()) << "dragging back from the last page stays in the guide";
    page(-1);
    ASSERT_EQ(shownPage(), 3);

    // No page follows the last one, so the same drag that turned pages before now leaves the
    // guide.
    touches->dragScrollView(*guide->scrollview, { -200, 0 });
    EXPECT_TRUE(left());
    EXPECT_EQ(defaults().string(AppDelegate::kUserHelpVersionKey), base::Bundle::shortVersion());
}

TEST_F(FirstRunGuide, TheStartButtonLeaves)
{
    for (int i = 0; i < 3; ++i)
        page(-1);
    // A fatal check, because the next line dereferences the button.
    ASSERT_TRUE(buttonShown());
    touches->tap(guide->button->center());
    EXPECT_TRUE(left());
}

}
