/*
 * Checks the rows and section heads that the news list's table source builds, in two ways. Where
 * only a cell's content matters, the source is asked directly; where row heights or cell reuse
 * matter, it is attached to a real table view that is laid out and scrolled. The tests fill the
 * source's list, style, search state and callbacks before asking for a cell, because cells are
 * built from what it holds at that moment. The list's rows are in section 1.
 */
#include "News/Lists/NewsListTableSource.h"

#include "Community/AskAnswerTableViewCell.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/MutilPicTableViewCell.h"
#include "News/Lists/NavsView.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "Views/ColorLabel.h"
#include "Views/HorizonLine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// An item with only these fields becomes a one-picture row; tests add pics, iconStr or intFunc to
// get the other forms.
std::shared_ptr<NewsUnit> sourceItem(std::string title, std::string funcstr = "0")
{
    auto item = std::make_shared<NewsUnit>();
    item->title = std::move(title);
    item->funcstr = std::move(funcstr);
    return item;
}

class NewsListTableSourceTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
    testsupport::PinnedHeights heights;
    std::shared_ptr<NewsListTableSource> source { std::make_shared<NewsListTableSource>() };
    std::shared_ptr<ui::TableView> tableView { std::make_shared<ui::TableView>(ui::Rect { 0, 0, 320, 548 }) };

    // Goes straight to the source, so the table needs no data source and no layout. The cell comes
    // back as the source filled it, not sized by the table.
    std::shared_ptr<ui::TableViewCell> cell(int section, int row)
    {
        return source->tableView_cellForRowAtIndexPath(*tableView, { section, row });
    }
};

TEST_F(NewsListTableSourceTest, AreaHeadNamesTheArea)
{
    source->table.typeName = "本地";
    source->table.listArray = { sourceItem("a") };
    // The head is asked for anew after each change, which shows that the area is read when the
    // head is built.
    for (auto [area, shown] : { std::pair { "历下区", "历下区" }, std::pair { "济南", "济南" } }) {
        source->area = area;
        auto head = source->tableView_viewForHeaderInSection(*tableView, 1);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->frame(), ui::Rect(0, 0, 320, 56));
        auto choose = std::dynamic_pointer_cast<ui::Button>(head->subviews().front());
        ASSERT_TRUE(choose);
        EXPECT_EQ(choose->titleLabel()->text(), shown);
    }
    int chosen = 0;
    source->areaChooseAction = [&] { ++chosen; };
    auto head = source->tableView_viewForHeaderInSection(*tableView, 1);
    // The first and the last subview of the head both run the same action, hence a count of 2.
    std::static_pointer_cast<ui::Button>(head->subviews().front())->sendActions(ui::ControlEvent::TouchUpInside);
    std::static_pointer_cast<ui::Button>(head->subviews().back())->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(chosen, 2);

    // The type name and the area are still set, so the search flag alone is what removes the head.
    source->table.fromSearch = true;
    EXPECT_EQ(source->tableView_viewForHeaderInSection(*tableView, 1), nullptr);
}

TEST_F(NewsListTableSourceTest, AReusedOnePictureRowDropsTheVideoTag)
{
    auto video = sourceItem("视频");
    video->iconStr = "video";
    source->table.listArray = { video, sourceItem("文字") };
    // A table one row high: scrolling to the second row hands the first row's cell to it.
    tableView->setFrame({ 0, 0, 320, 80 });
    tableView->setDataSource(source);
    tableView->setDelegate(source);
    tableView->reloadData();
    tableView->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<HomeCell>(tableView->cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->tagImgView->isHidden());
    // One row is 87 pt high, so this offset moves the first row just out of the 80 pt table and
    // its cell becomes free for the second.
    tableView->setContentOffset({ 0, 87 });
    tableView->layoutIfNeeded();
    auto second = std::dynamic_pointer_cast<HomeCell>(tableView->cellForRowAtIndexPath({ 1, 1 }));
    // Without this the checks below would prove little: a fresh cell might hide its tag anyway,
    // while this one showed it a moment ago.
    ASSERT_EQ(second, first);
    EXPECT_TRUE(second->tagImgView->isHidden());
    EXPECT_TRUE(second->tagLabel->isHidden());
    EXPECT_EQ(second->titleView->text(), "文字");
}

// Whatever a one-picture row shows stays within the row's height, and its bottom line stands at
// that height: the ad row the server sends (title, picture, tag) is as high as any news row; only
// the list's own, empty, ad row is shorter.
TEST_F(NewsListTableSourceTest, AOnePictureRowsContentAndLineStayWithinItsHeight)
{
    auto sentAd = sourceItem("岱川日报读者节 报名有礼");
    // Both ads carry intFunc 18, so the height can't follow from that value alone. The one with
    // content gets 87 pt, the empty one 70.
    sentAd->intFunc = 18;
    sentAd->thumbImgaeUrl = "http://p/ad.jpg";
    sentAd->iconStr = "推广";
    auto ownAd = std::make_shared<NewsUnit>();
    ownAd->intFunc = 18;
    source->table.listArray = { sourceItem("新闻"), sentAd, ownAd, sourceItem("下一条") };
    tableView->setDataSource(source);
    tableView->setDelegate(source);
    tableView->reloadData();
    tableView->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
        auto shown = std::dynamic_pointer_cast<HomeCell>(tableView->cellForRowAtIndexPath({ 1, row }));
        ASSERT_TRUE(shown) << row;
        const double height = tableView->rectForRowAtIndexPath({ 1, row }).height();
        EXPECT_EQ(shown->frame().height(), height) << row;
        // The line starts half a point above the row's lower edge: at 86.5 in an 87 pt row and at
        // 69.5 in the 70 pt ad row.
        EXPECT_EQ(shown->line->frame().minY(), height - 0.5) << row;
        for (const auto& view : shown->contentView()->subviews()) {
            // The cast is null for views that aren't labels, and those are checked whenever they
            // are visible. An empty label draws nothing, so its frame may reach past the row.
            auto label = std::dynamic_pointer_cast<ui::Label>(view);
            if (view->isHidden() || (label && label->text().empty()))
                continue;
            EXPECT_LE(view->frame().maxY(), height) << "row " << row << " spills at " << view->frame().minY();
        }
    }
    EXPECT_EQ(tableView->rectForRowAtIndexPath({ 1, 1 }).height(), 87);
    EXPECT_EQ(tableView->rectForRowAtIndexPath({ 1, 2 }).height(), 70);
}

TEST_F(NewsListTableSourceTest, SearchResultsHighlightTheQueryAndKeepTheReadColour)
{
    // The id is taken from the leading digits, so "42abc" counts as 42 and this row is read as
    // well.
    auto pictures = sourceItem("城市公交", "42abc");
    // Two entries are enough to choose the row with several pictures, even though both are empty
    // strings.
    pictures->pics = { "", "" };
    source->table.listArray = { sourceItem("城市新闻", "42"), pictures };
    source->table.fromSearch = true;
    source->query = "城市";
    source->hasRead = [](int id) { return id == 42; };
    auto one = std::dynamic_pointer_cast<HomeCell>(cell(1, 0));
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->titleView->isHidden());
    EXPECT_FALSE(one->colorTitleLabel->isHidden());
    EXPECT_EQ(one->colorTitleLabel->keyWord(), "城市");
    // The highlighting label takes the place of the hidden title, so the title's frame has to be
    // laid out even when it isn't shown.
    EXPECT_EQ(one->colorTitleLabel->frame(), one->titleView->frame());
    EXPECT_EQ(one->colorTitleLabel->textColor().alpha, 0.65);
    auto multi = std::dynamic_pointer_cast<MutilPicTableViewCell>(cell(1, 1));
    ASSERT_TRUE(multi);
    EXPECT_TRUE(multi->titleLabel->isHidden());
    EXPECT_EQ(multi->colorLabel->keyWord(), "城市");
    // The read colour is set on the plain title too, although the search hides it.
    EXPECT_EQ(multi->titleLabel->textColor().alpha, 0.65);
}

// The strip is 292 * 0.25 + 20 = 93 pt high, while NavsView::navsheight gives 96.25 for the same
// block. The 1 pt line stands at the bottom of that larger height, at 95.25, and is inset by 9 pt
// on each side: 320 - 18 = 302.
TEST_F(NewsListTableSourceTest, NavigationRowHoldsOneBlockAndALineAtItsBottom)
{
    auto block = std::make_shared<BlockUnit>();
    block->isNav = true;
    block->ratio = 0.25f;
    source->table.listArray = { block };
    auto row = cell(1, 0);
    const auto& content = row->contentView()->subviews();
    ASSERT_EQ(content.size(), 2u);
    auto navs = std::dynamic_pointer_cast<NavsView>(content[0]);
    ASSERT_TRUE(navs);
    EXPECT_EQ(navs->frame(), ui::Rect(0, 0, 320, 93));
    auto line = std::dynamic_pointer_cast<HorizonLine>(content[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frame(), ui::Rect(9, 95.25, 302, 1));
    // The flexible top margin keeps the line at the bottom edge when the cell is resized.
    EXPECT_TRUE(line->autoresizingMask() & ui::FlexibleTopMargin);
}

// The answer's 150 characters exceed the 100 that a row shows, so the text is cut and the button
// for the rest appears. The time has seconds, which the row leaves out.
std::shared_ptr<AskInfoDetailEntity> longAnswer()
{
    auto question = std::make_shared<AskInfoDetailEntity>();
    question->question = "问题";
    question->ask_time = "2015-12-13 08:30:00";
    question->answer = std::string(150, 'a');
    return question;
}

// Style 2 selects question rows. Each button's tag is a base plus the row: 200000 + 2 for the
// answer and 190000 + 2 for the content. Pictures take three tags per row, so the third picture of
// row 2 has 180000 + 2 * 3 + 2 = 180008.
TEST_F(NewsListTableSourceTest, QuestionRowCarriesItsRowInTheButtonTags)
{
    source->table.style = 2;
    source->table.listArray = { longAnswer(), longAnswer(), longAnswer() };
    std::vector<std::string> taps;
    source->contentMoreButtonClicked = [&](int row) { taps.push_back("content " + std::to_string(row)); };
    source->picButtonClicked = [&](int row, int picture) { taps.push_back("picture " + std::to_string(row) + " " + std::to_string(picture)); };
    auto row = std::dynamic_pointer_cast<AskAnswerTableViewCell>(cell(1, 2));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->askTimeLabel->text(), "2015-12-13 08:30");
    EXPECT_EQ(row->answerContentLabel->text(), std::string(100, 'a') + "...");
    EXPECT_FALSE(row->answerMoreButton->isHidden());
    EXPECT_EQ(row->answerMoreButton->tag(), 200002);
    EXPECT_EQ(row->contentMoreButton->tag(), 190002);
    EXPECT_EQ(row->pic3Button->tag(), 180008);
    row->contentMoreButton->sendActions(ui::ControlEvent::TouchUpInside);
    row->pic3Button->sendActions(ui::ControlEvent::TouchUpInside);
    // The picture's callback gets the row and the picture apart, both counted from 0, so the third
    // picture of the third row gives "2 2".
    EXPECT_EQ(taps, (std::vector<std::string> { "content 2", "picture 2 2" }));
}

// A question row's cell handed to another row reports that row only, once per tap.
TEST_F(NewsListTableSourceTest, AReusedQuestionRowReportsTheRowItShowsNow)
{
    source->table.style = 2;
    source->table.listArray = { longAnswer(), longAnswer(), longAnswer() };
    std::vector<std::string> taps;
    source->answerMoreButtonClicked = [&](int row) { taps.push_back("answer " + std::to_string(row)); };
    source->picButtonClicked = [&](int row, int picture) { taps.push_back("picture " + std::to_string(row) + " " + std::to_string(picture)); };
    // A table too low for two rows: showing the last row hands it the first row's cell.
    tableView->setFrame({ 0, 0, 320, 20 });
    tableView->setDataSource(source);
    tableView->setDelegate(source);
    tableView->reloadData();
    tableView->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<AskAnswerTableViewCell>(tableView->cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(first);
    // Tapped while the cell still shows row 0, which proves that its actions are connected before
    // it is handed on.
    first->answerMoreButton->sendActions(ui::ControlEvent::TouchUpInside);
    // Jumps without animation, so the next layout already shows row 2.
    tableView->scrollToRowAtIndexPath({ 1, 2 }, ui::TableViewScrollPosition::Top, false);
    tableView->layoutIfNeeded();
    auto last = std::dynamic_pointer_cast<AskAnswerTableViewCell>(tableView->cellForRowAtIndexPath({ 1, 2 }));
    ASSERT_EQ(last, first);
    EXPECT_EQ(last->answerMoreButton->tag(), 200002);
    // The first picture of row 2 has 180000 + 2 * 3 + 0.
    EXPECT_EQ(last->pic1Button->tag(), 180006);
    last->answerMoreButton->sendActions(ui::ControlEvent::TouchUpInside);
    last->pic1Button->sendActions(ui::ControlEvent::TouchUpInside);
    // Actions left over from the first use would show here as a second "answer 0", and actions
    // connected twice as a repeated "answer 2".
    EXPECT_EQ(taps, (std::vector<std::string> { "answer 0", "answer 2", "picture 2 0" }));
}

}
