/*
 * Checks how a NewsListTable turns its public fields into sections, rows, row kinds, heights,
 * headers and tap results. Each test fills the fields and then queries positions. A plain list has
 * the head in section 0 and the items in section 1, while a timeline has a section for each day
 * and, with more pages, one for the load-more row. Heights depend on measured text, so tests pin
 * the height of their texts and write many expected values as that height plus fixed parts.
 */
#include "News/Lists/NewsListTable.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Lists/PinnedTextMeasurer.h"

#include <gtest/gtest.h>

namespace {

using Kind = NewsListTable::RowKind;

// Each call makes a separate object, so a comparison of pointers tells two items with the same
// title apart.
std::shared_ptr<NewsUnit> news(std::string title = "标题")
{
    auto item = std::make_shared<NewsUnit>();
    item->title = std::move(title);
    return item;
}

// The items carry nothing but the default title, so their rows come out as Kind::OnePicture.
NewsListTable plainList(int items, bool hasMore)
{
    NewsListTable table;
    for (int i = 0; i < items; ++i)
        table.listArray.push_back(news());
    table.hasMore = hasMore;
    return table;
}

class NewsListTableTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so pins from one test do not reach the next.
    testsupport::PinnedHeights heights;
};

TEST_F(NewsListTableTest, ChannelHeadShowsFocusAndHeadlineOnlyWithFocusItems)
{
    heights.pin("焦点", 23);
    NewsListTable table;
    // An empty table still has its head and list sections; they just have no rows.
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 0);
    EXPECT_EQ(table.numberOfRows(1), 0);

    table.rollArray = { news("焦点") };
    table.hasMore = true; // no items: no load-more row either
    // One focus item fills two rows, its picture and its headline.
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.numberOfRows(1), 0);
    EXPECT_EQ(table.kindAt(0, 0), Kind::FocusPicture);
    EXPECT_EQ(table.kindAt(0, 1), Kind::Headline);
    EXPECT_EQ(table.rowHeight(0, 0), 160);
    // The pinned title height 23 plus 13 and 30 gives 66; the item has no abstract to add to it.
    EXPECT_EQ(table.rowHeight(0, 1), 23 + 13 + 30);

    // A search in a timeline channel lists no head.
    table.style = 3;
    // rollArray still holds its item here, so the zero rows below come from the style and the
    // search flag, not from missing data.
    table.fromSearch = true;
    EXPECT_EQ(table.numberOfRows(0), 0);
}

TEST_F(NewsListTableTest, TwentyItemsWithMorePagesEndInALoadMoreRow)
{
    auto table = plainList(20, true);
    // Items take rows 0 to 19 and the load-more row is 20. The assertion ends the test early if
    // that row is missing, before the lines below ask for it.
    ASSERT_EQ(table.numberOfRows(1), 21);
    EXPECT_EQ(table.kindAt(1, 19), Kind::OnePicture);
    EXPECT_EQ(table.rowHeight(1, 19), 87);
    EXPECT_EQ(table.kindAt(1, 20), Kind::LoadMore);
    EXPECT_EQ(table.rowHeight(1, 20), 70);
    // No item stands behind the load-more row, so the lookup must give null instead of indexing
    // listArray with 20.
    EXPECT_EQ(table.newsAt(1, 20), nullptr);
    EXPECT_EQ(plainList(20, false).numberOfRows(1), 20);
}

TEST_F(NewsListTableTest, TimelineHasADaySectionEachAndALoadMoreSection)
{
    heights.pin("条目", 21);
    NewsListTable table;
    table.style = 4;
    table.hasMore = true;
    // The third day gets no entry in timeDic on purpose; the row count of section 2 below covers
    // that case.
    table.timeArray = { "2015-12-13", "2015-12-12", "2015-12-11" };
    table.timeDic["2015-12-13"] = { news("条目"), news("条目") };
    table.timeDic["2015-12-12"] = { news("条目") };
    // Three days take sections 0 to 2 and the load-more section is 3.
    ASSERT_EQ(table.numberOfSections(), 4);
    // The day row comes first, followed by the two items of that day.
    EXPECT_EQ(table.numberOfRows(0), 3);
    EXPECT_EQ(table.numberOfRows(2), 1); // a day without items keeps its day row
    EXPECT_EQ(table.kindAt(0, 0), Kind::Day);
    EXPECT_EQ(table.rowHeight(0, 0), 40);
    EXPECT_EQ(table.kindAt(0, 2), Kind::TimelineItem);
    // 21 for the title plus 1, 38 and 14 gives 74; an abstract or pictures would add to this.
    EXPECT_EQ(table.rowHeight(0, 2), 21 + 1 + 38 + 14);
    EXPECT_EQ(table.numberOfRows(3), 1);
    EXPECT_EQ(table.kindAt(3, 0), Kind::LoadMore);
    EXPECT_EQ(table.rowHeight(3, 0), 70);
    EXPECT_EQ(table.headerHeight(3), 20);
    EXPECT_EQ(table.headerHeight(0), 0);

    table.hasMore = false;
    EXPECT_EQ(table.numberOfSections(), 3);
    // A search result of the same channel is a plain list.
    table.fromSearch = true;
    EXPECT_EQ(table.numberOfSections(), 2);
}

TEST_F(NewsListTableTest, RowKindAndHeightFollowTheirOwnOrders)
{
    heights.pin("标题", 21);
    heights.pin("摘要", 40);
    // A BlockUnit goes into the same list as the news items, and isNav makes its row a navigation
    // row whatever the newsstyle of the list.
    auto block = std::make_shared<BlockUnit>();
    block->isNav = true;
    block->ratio = 0.25f;
    auto withPictures = news();
    withPictures->pics = { "http://p/1.jpg", "http://p/2.jpg" };
    withPictures->hasPics = true;
    auto emptyPictures = news();
    // hasPics is set while pics stays empty. The kind follows the flag, but the height stays at
    // the 87 of a one-picture row, so kind and height must not be derived from each other.
    emptyPictures->hasPics = true;
    auto card = news();
    card->show_type = 2;
    auto typeOne = news();
    typeOne->show_type = 1;
    // This ad has no title, picture or tag and gets the short height 70. sentAd below has all
    // three and gets the usual 87.
    auto ad = std::make_shared<NewsUnit>();
    ad->intFunc = 18;
    auto sentAd = news();
    sentAd->intFunc = 18;
    sentAd->thumbImgaeUrl = "http://p/ad.jpg";
    sentAd->iconStr = "推广";
    auto remark = news();
    remark->abstract = "摘要";

    // With newsstyle 0 the item decides the kind. Styles 1, 2 and 3 override it: the card with
    // show_type 2 is a BigPicture of 21 + 210 = 231 in style 0 but a PeriodStyle row of 87 in
    // style 3.
    struct Case {
        const char* name;
        std::shared_ptr<NewsUnit> item;
        int newsstyle;
        Kind kind;
        double height;
    } cases[] = {
        { "navigation", block, 0, Kind::Navigation, 96.25 },
        { "navigation in a styled list", block, 2, Kind::Navigation, 96.25 },
        { "pictures", withPictures, 0, Kind::MultiPicture, 21 + 130 },
        { "empty pics list", emptyPictures, 0, Kind::MultiPicture, 87 },
        { "card", card, 0, Kind::BigPicture, 21 + 210 },
        { "show_type 1", typeOne, 0, Kind::OnePicture, 87 },
        { "ad", ad, 0, Kind::OnePicture, 70 },
        { "ad from the server", sentAd, 0, Kind::OnePicture, 87 },
        { "plain", news(), 0, Kind::OnePicture, 87 },
        { "comment style", remark, 2, Kind::CommentStyle, 98 },
        { "ad in comment style", ad, 2, Kind::CommentStyle, 52 },
        { "picture style", withPictures, 1, Kind::PictureStyle, 220 },
        { "period style", card, 3, Kind::PeriodStyle, 87 },
    };
    for (const auto& c : cases) {
        // A new table for each case keeps the style and the item of one case out of the next.
        NewsListTable table;
        table.newsstyle = c.newsstyle;
        table.listArray = { c.item };
        EXPECT_EQ(table.kindAt(1, 0), c.kind) << c.name;
        EXPECT_DOUBLE_EQ(table.rowHeight(1, 0), c.height) << c.name;
    }
}

TEST_F(NewsListTableTest, QuestionChannelListsCardsOverQuestions)
{
    heights.pin("置顶", 21);
    heights.pin("问题", 21);
    NewsListTable table;
    table.style = 2;
    // In this channel each top item has its own card row, so three items give three rows, not the
    // picture and headline pair of a plain list.
    table.rollArray = { news("置顶"), news("置顶"), news("置顶") };
    auto question = std::make_shared<AskInfoDetailEntity>();
    question->question = "问题";
    // listArray holds questions here instead of news, and questionAt reads them back.
    table.listArray = { question, question };
    EXPECT_EQ(table.numberOfRows(0), 3);
    EXPECT_EQ(table.kindAt(0, 2), Kind::BigPicture);
    EXPECT_EQ(table.rowHeight(0, 2), 21 + 210);
    EXPECT_EQ(table.kindAt(1, 0), Kind::Question);
    EXPECT_EQ(table.questionAt(1, 1), question);
    // The question text of 21 plus the fixed parts comes to 103.
    const double row = 21 + 10 + 45 + 15 + 12;
    EXPECT_EQ(table.rowHeight(1, 0), row);
    EXPECT_EQ(table.rowHeight(1, 1), row + 10); // the last row of a list without more pages
    // With more pages a load-more row follows, so the last question loses its extra 10 and goes
    // from 113 back to 103.
    table.hasMore = true;
    EXPECT_EQ(table.rowHeight(1, 1), row);
}

TEST_F(NewsListTableTest, OnlyTheLocalChannelOutsideSearchHasTheAreaHead)
{
    // Both conditions count: the local channel loses its header of 56 in a search, and another
    // channel has none even outside a search.
    struct Case {
        const char* typeName;
        bool fromSearch;
        double header;
    } cases[] = { { "本地", false, 56 }, { "本地", true, 0 }, { "要闻", false, 0 } };
    for (auto c : cases) {
        auto table = plainList(3, false);
        table.typeName = c.typeName;
        table.fromSearch = c.fromSearch;
        EXPECT_EQ(table.headerHeight(1), c.header) << c.typeName << c.fromSearch;
        EXPECT_EQ(table.headerHeight(0), 0);
    }
}

}

TEST_F(NewsListTableTest, ATapOpensTheRowsItemMarksNewsReadAndLoadsMoreOnTheLastRow)
{
    using Action = NewsListTable::TapAction;
    auto focus = news("焦点");
    auto item = news("条目");
    auto ad = news("");
    // An ad sits in listArray like news and takes a row, but a tap on it must give no action and
    // no item.
    ad->intFunc = 18;
    auto question = std::make_shared<AskInfoDetailEntity>();

    NewsListTable plain;
    plain.rollArray = { focus };
    plain.listArray = { item, ad };
    plain.hasMore = true;

    // The copy is taken after plain is filled, so it keeps the focus item and hasMore; just the
    // style and the list are replaced.
    NewsListTable asking = plain;
    asking.style = 2;
    asking.listArray = { question };

    NewsListTable timeline;
    timeline.style = 3;
    timeline.timeArray = { "2015-12-13" };
    timeline.timeDic["2015-12-13"] = { item };
    timeline.hasMore = true;

    NewsListTable withoutFocus = plainList(1, false);

    const struct {
        const char* name;
        // The cases refer to the tables instead of copying them, so the tables must be declared
        // before this array and outlive it.
        const NewsListTable& table;
        int section;
        int row;
        Action action;
        std::shared_ptr<NewsUnit> item;
    } cases[] = {
        { "focus picture", plain, 0, 0, Action::Open, focus },
        { "headline", plain, 0, 1, Action::Open, focus },
        { "news row", plain, 1, 0, Action::MarkReadAndOpen, item },
        { "ad row", plain, 1, 1, Action::None, nullptr },
        { "load-more row", plain, 1, 2, Action::LoadMore, nullptr },
        { "head of a list without focus items", withoutFocus, 0, 0, Action::None, nullptr },
        { "question channel card", asking, 0, 0, Action::Open, focus },
        { "question row", asking, 1, 0, Action::None, nullptr },
        { "question load-more row", asking, 1, 1, Action::LoadMore, nullptr },
        { "day row", timeline, 0, 0, Action::None, nullptr },
        { "timeline item", timeline, 0, 1, Action::MarkReadAndOpen, item },
        { "timeline load-more section", timeline, 1, 0, Action::LoadMore, nullptr },
    };
    for (const auto& c : cases) {
        auto tap = c.table.tapAt(c.section, c.row);
        EXPECT_EQ(tap.action, c.action) << c.name;
        // This compares pointers, so the tap must hand back the very object stored in the table,
        // or null where nothing opens.
        EXPECT_EQ(tap.item, c.item) << c.name;
    }
}
