/*
 * Drives the favourites screen inside a window with simulated touches and checks row swiping,
 * deletion, the empty placeholder, clearing, and which screen a favourite leads to. The fixture
 * puts a navigation controller in the window, and open() stores a list before it pushes the
 * screen, because the screen fills itself from the store when it appears. Gestures are aimed by
 * row geometry, and the test clock is then advanced so that the row has settled before its
 * position is read. The routing test at the end asks ItemRouting directly and pushes nothing.
 */
#include "Account/CollectViewController.h"

#include "Model/Entity/MyCollectUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/App/ItemRouting.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/ExpectionHandleView.h"
#include "Views/SwipeDeleteController.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MyCollectUnit> favourite(const std::string& title, const std::string& type = "NEWS")
{
    auto kept = std::make_shared<MyCollectUnit>();
    kept->title = title;
    kept->type = type;
    // The page's id is its address; other ids come from the title's length in bytes, so "一" (3
    // bytes) gives "103" and "二二" gives "106". Titles of equal length would share an id, which is
    // why the lists below use titles of different lengths.
    kept->strId = title == "网页" ? "http://127.0.0.1:8080/web/a.html" : "10" + std::to_string(title.size());
    kept->collectUrl = "http://127.0.0.1:8080/kavu/news.php?m=detail&id=" + kept->strId;
    kept->func = "web";
    kept->paperDate = "2015-12-13";
    kept->paperBanci = "A01";
    return kept;
}

struct FavouritesTest : ::testing::Test {
    // Declared first, so it is constructed before the window and screens and destroyed after them.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<CollectViewController> screen = std::make_shared<CollectViewController>();
    testsupport::TouchDriver touches { window };

    FavouritesTest()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void open(const std::vector<std::shared_ptr<MyCollectUnit>>& kept)
    {
        // An empty list may make the store report false, so the result counts only when there was
        // something to keep.
        EXPECT_TRUE(MyCollectUnit::reSetCollectArray(kept) || kept.empty());
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
    }
    // A leftward drag across row `row`, as a finger does it.
    void swipeLeft(int row)
    {
        // The middle of the row: 64 points of bar, then rows of 58. Row 2 gives 64 + 116 + 29 =
        // 209.
        const double y = 64 + 58 * row + 29;
        touches.pan({ 250, y }, { 150, y });
        process.advance(0.3);
    }
    // 0 for a closed row and -65 for an open one, shifted left by the width of the delete button.
    double cellX(int row) { return screen->contentTableView->cellForRowAtIndexPath({ 0, row })->frame().minX(); }
    bool placeholderShown() const { return !screen->exview->isHidden(); }
};

}

TEST_F(FavouritesTest, SwipesOpenOneRowAtATime)
{
    using Swipe = SwipeDeleteController::Swipe;
    const ui::IndexPath row0 { 0, 0 }, row2 { 0, 2 };
    // The first argument is the row that is open now, the second the row under the swipe. An open
    // row has to close before another can open, so row 0 open and row 2 swiped yields a close and
    // not an open.
    EXPECT_EQ(SwipeDeleteController::decide(std::nullopt, row2), Swipe::Open);
    EXPECT_EQ(SwipeDeleteController::decide(row0, row2), Swipe::CloseOpenRow);
    EXPECT_EQ(SwipeDeleteController::decide(row2, row2), Swipe::Nothing);
    EXPECT_EQ(SwipeDeleteController::decide(std::nullopt, std::nullopt), Swipe::Nothing);

    open({ favourite("一"), favourite("二二"), favourite("三三三") });
    EXPECT_TRUE(navigation->navigationInEdite);
    swipeLeft(0);
    ASSERT_EQ(screen->swipe->editingIndexPath(), row0);
    EXPECT_EQ(cellX(0), -65);
    // 255 + 65 = 320, so the button ends flush with the window's right edge.
    EXPECT_EQ(screen->swipe->deleteButton()->frame(), (ui::Rect { 255, 0, 65, 58 }));
    EXPECT_EQ(screen->swipe->deleteButton()->indexPath, row0);

    swipeLeft(2);
    EXPECT_FALSE(screen->swipe->editingIndexPath()) << "a swipe on another row only closes the open one";
    EXPECT_EQ(cellX(0), 0);
    // At x = 320 the button is parked just outside the window.
    EXPECT_EQ(screen->swipe->deleteButton()->frame().minX(), 320);
    swipeLeft(2);
    EXPECT_EQ(screen->swipe->editingIndexPath(), row2);

    // A tap on the table closes it, and so does a rightward drag.
    touches.tap({ 100, 64 + 29 });
    process.advance(0.3);
    EXPECT_FALSE(screen->swipe->editingIndexPath());
    EXPECT_EQ(navigation->topViewController(), screen) << "the tap only closed the row";
    // The drag below runs at y = 200, which is row 2 (180 to 238), while row 1 is the open one: a
    // rightward drag need not start on the open row to close it.
    swipeLeft(1);
    ASSERT_TRUE(screen->swipe->editingIndexPath());
    touches.pan({ 100, 200 }, { 200, 200 });
    process.advance(0.5);
    EXPECT_FALSE(screen->swipe->editingIndexPath());
}

TEST_F(FavouritesTest, TheDeleteButtonRemovesItsRowAndAnotherRowOpensAtOnce)
{
    // With row 1 open, its button spans x 255 to 320 and y 122 to 180, so the tap at (287, 151)
    // lands in its middle.
    open({ favourite("一"), favourite("二二"), favourite("网页", "WEBPAGE") });
    swipeLeft(1);
    // The finger on the button deletes; the tap that closes an open row leaves the button alone.
    touches.tap({ 287, 64 + 58 + 29 });
    process.advance(0.3);
    ASSERT_EQ(screen->collectArray.size(), 2u);
    EXPECT_EQ(MyCollectUnit::getAllCollect().size(), 2u) << "the deletion is stored";
    EXPECT_EQ(screen->contentTableView->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(screen->swipe->editingIndexPath());
    // Off screen again, but still at y = 58, the height of the row it last served.
    EXPECT_EQ(screen->swipe->deleteButton()->frame(), (ui::Rect { 320, 58, 65, 58 }));

    // The page was row 2 and moved up to row 1 with the deletion, so this also shows that the row
    // numbers follow the shortened list.
    screen->tableView_didSelectRowAtIndexPath(*screen->contentTableView, { 0, 1 });
    process.advance(1);
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showUrl, "http://127.0.0.1:8080/web/a.html");
}

TEST_F(FavouritesTest, EmptyListShowsThePlaceholderAndClearingAllEmptiesTheStore)
{
    open({});
    EXPECT_TRUE(placeholderShown());
    EXPECT_EQ(screen->exview->errLabel()->text(), "暂无收藏内容");
    screen->rightbuttonClicked();
    EXPECT_TRUE(ui::Application::shared().visibleAlerts().empty()) << "nothing to clear";

    // The same screen object is popped and pushed again, so the new favourite can show up only if
    // the list is read anew on each appearance.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(MyCollectUnit::reSetCollectArray({ favourite("一") }));
    navigation->pushViewController(screen, false);
    process.runUntilIdle();
    EXPECT_FALSE(placeholderShown()) << "refilled on appearance";
    screen->rightbuttonClicked();
    ASSERT_EQ(ui::Application::shared().visibleAlerts().size(), 1u);
    auto alert = ui::Application::shared().visibleAlerts().front();
    // Index 0 cancels and leaves the list alone; index 1, used below, confirms.
    alert->clickButtonAtIndex(0);
    EXPECT_EQ(screen->collectArray.size(), 1u) << "cancelled";
    screen->rightbuttonClicked();
    ui::Application::shared().visibleAlerts().front()->clickButtonAtIndex(1);
    EXPECT_TRUE(screen->collectArray.empty());
    EXPECT_TRUE(placeholderShown());
    // Clearing leaves no value under the key, not even an empty list.
    EXPECT_TRUE(base::UserDefaults::standard().object(MyCollectUnit::kStoreKey).isNull());
}

TEST_F(FavouritesTest, AFavouriteOpensByItsKind)
{
    auto paper = ItemRouting::forFavourite(favourite("报纸", "PAPER"));
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(paper.screen);
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->inputs.showPaper);
    EXPECT_EQ(article->inputs.paperTime, "2015-12-13");
    EXPECT_EQ(article->inputs.paperbanci, "A01");
    // The favourite itself says "web" here, so the paper's value does not come from its func.
    EXPECT_EQ(article->inputs.funcString, "news");
    EXPECT_FALSE(article->inputs.collecturl.empty());
    EXPECT_TRUE(article->inputs.collectUnit);
    for (const char* type : { "NEWS", "NEWSMINI" }) {
        auto target = ItemRouting::forFavourite(favourite("文章", type));
        auto plain = std::dynamic_pointer_cast<NewsDetailViewController>(target.screen);
        ASSERT_TRUE(plain) << type;
        EXPECT_FALSE(plain->inputs.showPaper) << type;
    }
    auto web = ItemRouting::forFavourite(favourite("网页", "WEBPAGE"));
    ASSERT_TRUE(std::dynamic_pointer_cast<CustomWebViewController>(web.screen));
    EXPECT_EQ(web.clickLog, (ItemRouting::ClickLog { "网页", "web", "http://127.0.0.1:8080/web/a.html" }));
    // A kind without a screen yields a null screen, which callers have to check before pushing.
    EXPECT_FALSE(ItemRouting::forFavourite(favourite("视频", "VIDEO")).screen);
}
