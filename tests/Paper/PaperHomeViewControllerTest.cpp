/*
 * Drives the paper's home screen through touches, wheel notches, scroll callbacks and navigation,
 * and checks the pages, labels, requests and pictures that result. A test opens the screen, which
 * sends the request for an issue, and then answers it by hand, mostly with JSON from pagedIssue;
 * the page slots asserted on exist only after that answer. Ids and dates written by pagedIssue
 * come back in the later assertions, so changing its numbering changes what the tests expect.
 * Presses, notices and the opening of an article depend on time, which the tests move with
 * process.advance.
 */
#include "Paper/PaperHomeViewController.h"

#include "Model/Entity/PaperlistEntity.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Paper/PaperItemView.h"
#include "Paper/PaperPageLayout.h"
#include "Paper/PaperScreenFixture.h"
#include "Views/ExpectionHandleView.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// An issue of `pages` editions; each holds `areas` square areas of 40 × 40 points down its left side.
// With `covers`, page NN's picture is at `covers` + "NN.png".
std::string pagedIssue(int pages, int areas, const std::string& covers = "")
{
    auto list = nlohmann::json::array();
    for (int p = 0; p < pages; ++p) {
        auto items = nlohmann::json::array();
        for (int a = 0; a < areas; ++a) {
            // Corners are in the picture's own units, two to a point: area 0 runs from 20,20 to
            // 100,100 and is 80 units wide, thus 40 points. Each further area starts 100 units
            // lower, which leaves a gap of 20.
            const int top = 20 + a * 100;
            items.push_back({ { "points", "20," + std::to_string(top) + ";100," + std::to_string(top) + ";100," + std::to_string(top + 80) + ";20,"
                                   + std::to_string(top + 80) },
                { "funcstr", std::to_string(100 * p + a) }, { "title", "文章" + std::to_string(100 * p + a) } });
        }
        // Page numbers are one-based and padded to two digits, so index 3 becomes "04". The same
        // text ends the picture's name and is what the screen shows as the page number.
        const std::string banci = base::Text::format("%02d", p + 1);
        list.push_back({ { "banci", banci }, { "bname", "版" }, { "cover", covers.empty() ? "" : covers + banci + ".png" }, { "areas", items } });
    }
    return nlohmann::json { { "Message", { { "messagestr", "success" } } },
        { "variable", { { "pdate", "2016-03-05" }, { "paper_max_date", "2016-03-05" }, { "paper_min_date", "2016-03-01" }, { "list", list } } } }
        .dump();
}

class PaperScreen : public PaperScreenFixture {
protected:
    // One flag per page of the issue, in page order: true where the slot holds a view, false where
    // the page is known but not built yet.
    static std::vector<bool> built(PaperHomeViewController& paper)
    {
        std::vector<bool> slots;
        for (const auto& page : inside(paper).scrollPages())
            slots.push_back(bool(page));
        return slots;
    }
};

}

TEST_F(PaperScreen, AnIssueBuildsItsFirstTwoPagesThenThoseAroundThePageAtRest)
{
    auto paper = open();
    EXPECT_EQ(paper->titleLabel->text(), "岱川日报");
    EXPECT_EQ(inside(paper).contentScrollView()->frame(), (ui::Rect { 0, paper->topTitleView->frame().maxY(), 320, 454 }));
    answer(pagedIssue(1, 1));
    EXPECT_EQ(built(*paper), (std::vector<bool> { true }));
    EXPECT_EQ(inside(paper).periodLabel()->text(), "2016-03-05");

    // A second request on the same screen: the five slots of the new issue have to replace the
    // single one of the first.
    paper->loader()->getData();
    answer(pagedIssue(5, 1));
    EXPECT_EQ(built(*paper), (std::vector<bool> { true, true, false, false, false }));
    EXPECT_EQ(inside(paper).contentScrollView()->contentSize(), (ui::Size { 320, 454 * 5 }));

    // 1362 is 3 × 454, the top of the fourth page. The offset is set by hand, so the delegate
    // calls that follow have to be made by hand as well.
    inside(paper).contentScrollView()->setContentOffset({ 0, 1362 });
    // The end of the drag is enough to fill slots 2, 3 and 4, the page and its two neighbours,
    // even though the view is still to decelerate.
    paper->scrollViewDidEndDragging_willDecelerate(*inside(paper).contentScrollView(), true);
    EXPECT_EQ(built(*paper), (std::vector<bool> { true, true, true, true, true }));
    paper->scrollViewDidEndDecelerating(*inside(paper).contentScrollView());
    EXPECT_EQ(inside(paper).showRow(), 3);
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "04");
}

TEST_F(PaperScreen, TwoWheelNotchesOverThePageViewTurnToTheThirdPageWhichIsDrawnAndNamed)
{
    auto paper = open();
    answer(pagedIssue(5, 1));
    ASSERT_EQ(built(*paper), (std::vector<bool> { true, true, false, false, false }));
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "01");

    EXPECT_TRUE(inside(paper).contentScrollView()->scrollWheel({ 0, ui::View::wheelNotch }));
    process.advance(0.1);
    // The second notch comes 0.1 s after the first and must count as a page of its own: both
    // together end at 908, which is 2 × 454.
    EXPECT_TRUE(inside(paper).contentScrollView()->scrollWheel({ 0, ui::View::wheelNotch }));
    process.advance(1);
    EXPECT_EQ(inside(paper).contentScrollView()->contentOffset(), (ui::Point { 0, 2 * 454 }));
    // Only slot 2 has been added. The page after it is still unbuilt here, unlike after the drag
    // in the test above, where both neighbours were filled.
    EXPECT_EQ(built(*paper), (std::vector<bool> { true, true, true, false, false }));
    // The row counts from zero while the label shows the issue's own number, hence row 2 and "03".
    EXPECT_EQ(inside(paper).showRow(), 2);
    EXPECT_EQ(inside(paper).bottomBar().caption->text(), "版面");
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "03") << "版面 03 版";
}

TEST_F(PaperScreen, ATapOpensTheAreasArticleOnceAndALongPressHighlightsWhileHeld)
{
    auto paper = open();
    answer(pagedIssue(4, 6));
    paper->reSetBannerRowAction(3);
    EXPECT_EQ(inside(paper).contentScrollView()->contentOffset().y, 454 * 3);
    // The article id expected below, 305, is 100 × 3 + 5, so this tag must find the sixth area of
    // the fourth page and not the sixth area of another one.
    auto area = std::dynamic_pointer_cast<PaperItemView>(inside(paper).contentScrollView()->viewWithTag(6005));
    ASSERT_TRUE(area);

    testsupport::TouchDriver touch(window);
    touch.panBegin(middle(*area));
    // 0.6 s without movement is long enough to count as a long press. Letting go afterwards clears
    // the colour and must not open the article.
    process.advance(0.6);
    EXPECT_EQ(area->areaColor(), ui::Color::blackColor().withAlpha(0.4)) << "held";
    touch.panEnd();
    EXPECT_TRUE(area->areaColor().isClear()) << "let go";
    EXPECT_EQ(navigation->topViewController(), paper);

    touch.tap(middle(*area));
    process.advance(0.1);
    // The second tap lands while the first is still waiting to open its article, with the area
    // highlighted. It must not start another push.
    touch.tap(middle(*area));
    EXPECT_EQ(area->areaColor(), ui::Color::blackColor().withAlpha(0.4));
    process.advance(0.1);
    process.runUntilIdle();
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    // The stack holds the paper, one controller below it and one article; a second push would make
    // four.
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one article for two taps";
    EXPECT_EQ(article->inputs.strId, "305");
    EXPECT_EQ(article->inputs.funcString, "paper");
    EXPECT_EQ(article->inputs.paperTime, "2016-03-05");
    EXPECT_EQ(article->inputs.paperbanci, "04");
    EXPECT_TRUE(article->inputs.showPaper);
    EXPECT_TRUE(area->areaColor().isClear());
    // The flag that holds back further taps is down again once the article is open, so the areas
    // answer when the reader returns.
    EXPECT_FALSE(inside(paper).paperClicked());
}

TEST_F(PaperScreen, AnEmptyIssueShowsItsFailureTextOrElseTheNoContentView)
{
    auto paper = open();
    answer(R"({"Message":{"messagestr":"fail","messageval":"这一天没有出版的报纸"}})");
    auto notice = ui::Notice::noticeOn(*window);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "这一天没有出版的报纸");
    EXPECT_FALSE(inside(paper).noContentView() && inside(paper).noContentView()->superview());

    // The failure notice needs time to go away, since the last check of this test expects none on
    // the window.
    process.advance(2.5);
    paper->loader()->getData();
    answer(R"({"Message":{"messagestr":"success"},"variable":{"list":[]}})");
    ASSERT_TRUE(inside(paper).noContentView());
    EXPECT_TRUE(inside(paper).noContentView()->superview());
    EXPECT_EQ(inside(paper).noContentView()->errLabel()->text(), "暂无内容");
    EXPECT_FALSE(ui::Notice::noticeOn(*window));
}

TEST_F(PaperScreen, APullWhileTheIssueLoadsIsIgnored)
{
    auto paper = open();
    ASSERT_EQ(paperRequests(), 1u);
    testsupport::TouchDriver touch(window);
    // The first request is still unanswered, so the count must stay at one after this pull.
    touch.dragScrollView(*inside(paper).contentScrollView(), { 0, 150 });
    process.advance(1);
    EXPECT_EQ(paperRequests(), 1u);
    answer(pagedIssue(2, 1));
    process.advance(1);
    touch.dragScrollView(*inside(paper).contentScrollView(), { 0, 150 });
    process.advance(1);
    EXPECT_EQ(paperRequests(), 2u) << "a pull at rest asks again";
    // The second request names the day on screen, without dashes, and not the empty date that
    // stands for the latest issue.
    EXPECT_EQ(process.transport().last().field("date"), "20160305");
}

// A latest issue that comes as junk draws the latest stored day with its date, not the
// no-content view with an empty date.
TEST_F(PaperScreen, AJunkLatestIssueDrawsTheLatestStoredDayWithItsDate)
{
    auto first = open();
    // This opening is there to store the three pages which the second one falls back on.
    answer(pagedIssue(3, 1));
    navigation->popViewControllerAnimated(false);
    process.advance(2.5);

    auto paper = open();
    // None of the three entries makes a page: an object as page number, a bare number and an empty
    // array. The reply's dates are dropped with it, so the label shows the stored 5 March and not
    // the 6th.
    answer(R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":"2016-03-06","pdate":"20160306","list":[{"banci":{}},7,[]]}})");
    EXPECT_EQ(paper->paperArray().size(), 3u);
    EXPECT_EQ(inside(paper).scrollPages().size(), 3u);
    EXPECT_FALSE(inside(paper).noContentView() && inside(paper).noContentView()->superview());
    EXPECT_EQ(inside(paper).periodLabel()->text(), "2016-03-05");
    auto notice = ui::Notice::noticeOn(*window);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), PaperIssueLoader::kUnreadable);
}

TEST_F(PaperScreen, ItsPagePicturesLeaveTheImageCachesMemoryWhenItLeavesTheStackAndStayWhileAScreenIsOverIt)
{
    // The pages' pictures are on disk, as an earlier reading left them.
    auto& cache = ui::ImageCache::shared();
    const std::string covers = "http://127.0.0.1:1/paper/page";
    for (const char* page : { "01", "02" })
        ASSERT_TRUE(cache.store(covers + page + ".png", std::make_shared<ui::Image>(ui::Size { 64, 64 })));
    // Starting from empty memory makes the cost measured below that of the paper's pictures alone,
    // and lets the last check ask for exactly zero.
    cache.clearMemory();

    auto paper = open();
    answer(pagedIssue(2, 1, covers));
    ASSERT_EQ(built(*paper), (std::vector<bool> { true, true }));
    // Kept as the figure to compare with: a screen pushed over the paper must leave it unchanged.
    const uint64_t shown = cache.memoryCost();
    EXPECT_GT(shown, 0u);

    // An article over the paper: the paper comes back to its pages.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    EXPECT_EQ(cache.memoryCost(), shown);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();

    // The paper closed: its pictures go from memory, their files stay.
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    EXPECT_EQ(cache.memoryCost(), 0u);
    for (const char* page : { "01", "02" })
        EXPECT_TRUE(cache.diskImageExists(covers + page + ".png")) << page;
}
