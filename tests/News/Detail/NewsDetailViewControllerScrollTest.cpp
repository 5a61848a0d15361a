/*
 * Checks how an article screen answers vertical drags with its previous and next panels, how its
 * pages share sideways drags with a seek bar, and when reading on hides its bar. The fixture
 * pushes a screen for article 7 into a real window. A test then feeds it a reply through answer(),
 * moves a finger with drag() and reads the panel flags, labels and navigation stack. Time is
 * simulated, so an animation's result can be read only after the process clock has been advanced.
 * The last two tests build their own window, because they need other sizes or views.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/PanTitleView.h"
#include "News/Detail/ToolBar.h"
#include "News/Detail/TwoContentScrollView.h"
#include "Views/PlayerSlider.h"
#include "Shell/Base/MLNavigationController.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Seconds that drag() lets pass, plus a hundredth, so that a panel's movement is over before a
// test looks at it.
constexpr double kPanelDuration = 0.5;

// Members are built in the order they are declared: the process must exist before the window asks
// for the screen's bounds, and the window before the touch driver that takes it.
struct NewsDetailScrollTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();
    testsupport::TouchDriver touches { window };

    NewsDetailScrollTest()
    {
        // The reader has seen the pinch guide, which would otherwise cover the window.
        base::UserDefaults::standard().set(ArticleFont::kGuideShownKey, "1");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->inputs.strId = "7";
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }

    // Replies to the newest request. The fixed fields overwrite those of the same name in the
    // argument, so the text is empty whatever a test passes, which keeps the article short.
    void answer(nlohmann::json variable)
    {
        variable.update({ { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "src", "晚报" }, { "text", "" } });
        process.runUntilIdle(); // a load under way asks the server once its stored copy is read
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    // Counts the pan recognisers attached to the screen's own view; those of its subviews, such as
    // the table's, are not included.
    size_t pans() const
    {
        size_t count = 0;
        for (const auto& recognizer : screen->view()->gestureRecognizers())
            count += std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer) != nullptr;
        return count;
    }

    // Drags from the middle of the window; a negative dy moves the finger up, so drag(-60) ends at
    // y 180.
    void drag(double dy)
    {
        touches.pan({ 160, 240 }, { 160, 240 + dy });
        process.advance(kPanelDuration + 0.01);
    }
};

}

TEST_F(NewsDetailScrollTest, AShortArticleGetsOneDragRecogniserHoweverOftenItIsShown)
{
    answer({ { "unid", 0 }, { "dnid", 9 }, { "dntitle", "下一篇的标题" } });
    // Guards the premise: the content fits into the table, so the table itself has nothing to
    // scroll.
    ASSERT_TRUE(screen->tableview->contentSize().height <= screen->tableview->frame().height());
    EXPECT_EQ(pans(), 1u);
    // Loads the article again on the same screen, so the reply is laid out a second time and could
    // add a second recogniser.
    screen->getdata();
    answer({ { "unid", 0 }, { "dnid", 9 }, { "dntitle", "下一篇的标题" } });
    EXPECT_EQ(pans(), 1u) << "a second recogniser would turn one drag into two panel changes";

    // One upward drag brings the next panel, and only it.
    drag(-60);
    EXPECT_TRUE(screen->nextPanelShown());
    EXPECT_FALSE(screen->previousPanelShown());
    EXPECT_EQ(screen->nextDetailTextView->topBigTitleLabel->text(), "下一篇的标题");
    // A downward drag then takes it away again, leaving the previous panel where it was.
    drag(60);
    EXPECT_FALSE(screen->nextPanelShown());
    EXPECT_FALSE(screen->previousPanelShown());
    // Drags of 20 pt or less do nothing.
    drag(20);
    EXPECT_FALSE(screen->previousPanelShown());
}

TEST_F(NewsDetailScrollTest, TheFirstArticlesPanelSaysSoAndTappingItOnlyHidesIt)
{
    // An id of 0 stands for no neighbour, so both panels show their end-of-list texts instead of a
    // title.
    answer({ { "unid", 0 }, { "dnid", 0 } });
    EXPECT_EQ(screen->lastDetailTextView->topBigTitleLabel->text(), "到达最前沿了");
    EXPECT_TRUE(screen->lastDetailTextView->tagLabel->isHidden());
    EXPECT_EQ(screen->nextDetailTextView->topBigTitleLabel->text(), "到达末尾了");
    // At rest the previous panel lies exactly its own height above the top edge, out of sight.
    EXPECT_EQ(screen->lastDetailTextView->frame().origin.y, -PanTitleView::kHeight);

    drag(60);
    ASSERT_TRUE(screen->previousPanelShown());
    ASSERT_TRUE(screen->gaussianBlurPannedView);
    EXPECT_DOUBLE_EQ(screen->gaussianBlurPannedView->alpha(), 0.3);
    EXPECT_FALSE(navigation->recognizer) << "no drag-back while a panel shows";

    // With no previous article the call only puts the panel and the blur away; the stack still
    // holds the root and this screen.
    screen->seeLastDetail();
    process.advance(kPanelDuration + 0.01);
    EXPECT_FALSE(screen->previousPanelShown());
    EXPECT_FALSE(screen->gaussianBlurPannedView);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(NewsDetailScrollTest, SwipingUpOnTheNextPanelReplacesTheArticleWithTheNextOne)
{
    // The next panel's data comes with the current article: dnid 9 becomes the new screen's strId
    // "9", and dnthumb its unit's picture address.
    answer({ { "unid", 5 }, { "dnid", 9 }, { "dntitle", "下一篇" }, { "dnthumb", "http://pic/9.jpg" } });
    drag(-60);
    ASSERT_TRUE(screen->nextPanelShown());
    screen->swipeup();
    // The replacement is read only after this wait, once the new screen has taken the old one's
    // place on the stack.
    process.advance(1.1);
    auto next = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(next);
    EXPECT_NE(next, screen);
    EXPECT_EQ(next->inputs.strId, "9");
    EXPECT_EQ(next->inputs.newsunit->thumbImgaeUrl, "http://pic/9.jpg");
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the current article left the stack";
}

TEST(TwoContentScrollView, DraggingTheSeekBarNeverTurnsThePage)
{
    testsupport::TestProcess process;
    auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 480 });
    window->makeKeyAndVisible();
    // Two pages of 320 points make up the 640 point content, so a full turn ends at offset 320.
    auto pages = TwoContentScrollView::make({ 0, 0, 320, 480 });
    pages->setContentSize({ 640, 480 });
    pages->setPagingEnabled(true);
    auto slider = std::make_shared<PlayerSlider>(ui::Rect { 20, 400, 280, 30 });
    pages->addSubview(slider);
    window->addSubview(pages);
    testsupport::TouchDriver touches { window };

    // Starts inside the slider, which covers x 20 to 300 and y 400 to 430, and moves 140 points
    // left, a drag that could otherwise move the pages.
    touches.pan({ 160, 415 }, { 20, 415 });
    process.advance(1);
    EXPECT_EQ(pages->contentOffset().x, 0);

    // Starts at y 200, well above the slider, and ends with a leftward speed, so paging settles on
    // the second page.
    touches.pan({ 300, 200 }, { 60, 200 }, { -800, 0 });
    process.advance(1);
    EXPECT_EQ(pages->contentOffset().x, 320) << "a drag elsewhere turns it";
}

TEST(NewsDetailBar, OnlyAShortScreenHidesTheBarWhileReadingOnAndBringsItBackReadingBackwards)
{
    struct Case {
        double screenHeight;
        int stateReadingOn;
        double pageReadingOn; // the two pages' height
    };
    // Both page heights are the screen's less 20 points: 480 gives 460 and 568 gives 548. Only the
    // shorter screen changes the bar's state to 0; the taller one stays at 1.
    const Case cases[] = { { 480, 0, 460 }, { 568, 1, 548 } };
    for (const Case& c : cases) {
        // The screen size is fixed when the process is made, so each case needs a new process, and
        // its window must come after it.
        testsupport::TestProcess process({ .screenSize = std::pair(320.0, c.screenHeight) });
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        auto navigation = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto screen = std::make_shared<NewsDetailViewController>();
        screen->inputs.strId = "7";
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        ASSERT_TRUE(screen->qoToolbar);

        screen->scrollDirectionIsDown();
        process.advance(0.5);
        EXPECT_EQ(screen->qoToolbar->state, c.stateReadingOn) << c.screenHeight;
        EXPECT_EQ(screen->scrlView->frame().height(), c.pageReadingOn) << c.screenHeight;

        screen->scrollDirectionIsUp();
        process.advance(0.5);
        EXPECT_EQ(screen->qoToolbar->state, 1) << c.screenHeight;
        // Only the short screen's pages are measured again here, since its bar had gone and now
        // takes its height back from the 460 points.
        if (c.screenHeight == 480) {
            EXPECT_EQ(screen->scrlView->frame().height(), 460 - screen->qoToolbar->frame().height()) << "the page makes room for the bar";
        }
    }
}
