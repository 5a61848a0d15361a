/*
 * Checks the numbers TopicLayout returns for a topic page: section and row counts, row heights,
 * frames, tags and the texts chosen for a row. Each test builds its entities in memory, calls the
 * static functions and compares exact values, so no view is drawn. Text heights that enter a sum
 * are pinned first, which lets the expected sums be written out by hand. The row width is 320
 * wherever one is passed.
 */
#include "Special/TopicLayout.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "News/Detail/CommentRule.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Text.h"
#include "platform/gfx/TextMeasurer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// Fills the block with NewsUnit items whatever the style, which is enough where only the style and
// the item count decide the result. Tests whose rows depend on another entity type fill the array
// themselves.
std::shared_ptr<SpecialType> topicBlock(int32_t style, size_t items)
{
    auto block = std::make_shared<SpecialType>();
    block->style = style;
    for (size_t i = 0; i < items; ++i) {
        auto item = std::make_shared<NewsUnit>();
        item->title = "条目" + std::to_string(i);
        block->array.emplace_back(item);
    }
    return block;
}

// An empty thumb or abstract stands for an item without one; the timeline cases rely on that to
// switch the picture and the description off.
std::shared_ptr<NewsUnit> timelineItem(const std::string& title, const std::string& thumb, const std::string& abstract)
{
    auto item = std::make_shared<NewsUnit>();
    item->title = title;
    item->thumbImgaeUrl = thumb;
    item->abstract = abstract;
    return item;
}

// Members are built in this order and destroyed in reverse, so the process support exists for the
// whole life of the pinned heights. A test must pin a text before it asks for a layout that
// measures it.
struct TopicLayoutTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::PinnedHeights pinned;
};

}

TEST_F(TopicLayoutTest, ShowsNoSectionsWithoutATitleAndHeadsBlocksOnlyWhenThereAreTwo)
{
    // An empty title hides the page even when three blocks are there. With a title there is one
    // section ahead of the blocks, so 0 blocks give 1 section and 3 blocks give 1 + 3 = 4.
    EXPECT_EQ(TopicLayout::numberOfSections("", 3), 0);
    EXPECT_EQ(TopicLayout::numberOfSections("专题", 0), 1);
    EXPECT_EQ(TopicLayout::numberOfSections("专题", 3), 4);
    EXPECT_EQ(TopicLayout::headerHeight(1), 0);
    EXPECT_EQ(TopicLayout::headerHeight(2), 30);
    EXPECT_EQ(TopicLayout::headerHeight(10), 30);
}

TEST_F(TopicLayoutTest, CountsTheRowsOfEachBlockStyle)
{
    // Styles 1, 3, 7 and 8, and the unknown 42, give one row per item. Styles 2, 4, 5, 6 and 9 put
    // everything in a single row, which stays even with no items, as style 6 shows. Style 10 adds
    // one row under its items, so 4 become 5 and 0 become 1.
    const struct {
        int32_t style;
        size_t items;
        int rows;
    } cases[] = {
        { 1, 4, 4 }, { 2, 5, 1 }, { 3, 2, 2 }, { 4, 3, 1 }, { 5, 7, 1 }, { 6, 0, 1 }, { 7, 3, 3 }, { 8, 2, 2 }, { 9, 6, 1 },
        { 10, 4, 5 }, { 10, 0, 1 }, { 42, 2, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopicLayout::rowsInBlock(*topicBlock(c.style, c.items)), c.rows) << "style " << c.style;
}

TEST_F(TopicLayoutTest, LaysTheTypeBarOutFourButtonsToARow)
{
    // No bar for one block, or when showtype is 0.
    EXPECT_TRUE(TopicLayout::typeBar(1, 1, 320).buttons.empty());
    EXPECT_EQ(TopicLayout::typeBar(1, 1, 320).frame.height(), 0);
    EXPECT_TRUE(TopicLayout::typeBar(4, 0, 320).buttons.empty());
    EXPECT_EQ(TopicLayout::typeBar(4, 0, 320).frame.height(), 0);

    // Buttons are 70 wide with 8 between them, so each starts 78 after the one before: 8, 86, 164,
    // 242. The last ends at 312 and leaves 8 at the right edge. The height is 10 + 30 + 10 = 50.
    auto four = TopicLayout::typeBar(4, 1, 320);
    ASSERT_EQ(four.buttons.size(), 4u);
    EXPECT_EQ(four.frame.height(), 50);
    const double xs[] = { 8, 86, 164, 242 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(four.buttons[i], (ui::Rect { xs[i], 10, 70, 30 })) << i;

    // The fifth button wraps to x 8 and one line down, at 10 + 40 = 50. Each further line adds 40
    // to the bar, hence 90.
    auto five = TopicLayout::typeBar(5, 1, 320);
    EXPECT_EQ(five.frame, (ui::Rect { 0, 0, 320, 90 }));
    EXPECT_EQ(five.buttons[4], (ui::Rect { 8, 50, 70, 30 }));

    // Button i jumps to block i, in section i + 1.
    EXPECT_EQ(TopicLayout::sectionForType(0), 1);
    EXPECT_EQ(TopicLayout::sectionForType(4), 5);
}

// A name that fits its 70-point button shows whole in it; one cut with "…" keeps 5 pt clear of the
// border on either side. Measured in 13 pt: a Chinese character is 13 points wide.
TEST_F(TopicLayoutTest, ATypeBarNameTakesItsWholeButtonWhenItFits)
{
    // Five Chinese characters take 5 * 13 = 65 points and fit in 70. Six take 78, so the name is
    // cut and its room shrinks by 5 on both sides to 60.
    const struct {
        const char* name;
        ui::Rect room;
    } cases[] = {
        { "时间线", { 0, 0, 70, 30 } },
        { "改造时间线", { 0, 0, 70, 30 } }, // 65 points
        { "ABCDEFGHIJ", { 0, 0, 70, 30 } }, // 10 narrow letters, 65 points
        { "改造时间线路", { 5, 0, 60, 30 } }, // 78 points
        { "报名：城市观察员", { 5, 0, 60, 30 } },
    };
    for (const auto& c : cases) {
        const ui::Rect room = TopicLayout::typeTitleRoom(c.name, { 70, 30 });
        EXPECT_EQ(room, c.room) << c.name;
        // The title's room holds its measured width exactly when the whole button was given.
        const double width = ui::TextMeasurer::current().widthOfLine(c.name, ui::Font::systemFont(13));
        // Compares two yes-or-no answers: 65 points in a room of 70 is true on both sides, 78
        // points in a room of 60 is false on both.
        EXPECT_EQ(width <= room.width(), room.width() == 70) << c.name << " " << width;
    }
}

TEST_F(TopicLayoutTest, SizesTheBannerByItsAbstractAndPicture)
{
    pinned.pin("摘要", 40);
    // Before its picture the banner counts 80 pt of picture and shows no abstract.
    auto waiting = TopicLayout::bannerRow("摘要", std::nullopt, 320);
    // The abstract's 40 pt are already counted although it is not shown yet, so only the picture's
    // share changes when the picture arrives: 135 becomes 175 here.
    EXPECT_EQ(waiting.height, 40 + 80 + 15);
    EXPECT_FALSE(waiting.showsAbstract);
    // A 640 x 240 picture stands 120 pt high in the 320 pt row; the abstract goes under it.
    auto shown = TopicLayout::bannerRow("摘要", ui::Size { 640, 240 }, 320);
    // The picture is scaled to the row's width and keeps its proportions: 320 * 240 / 640 = 120.
    EXPECT_EQ(shown.pictureHeight, 120);
    EXPECT_EQ(shown.picture, (ui::Rect { 0, 0, 320, 120 }));
    EXPECT_TRUE(shown.showsAbstract);
    // The abstract starts 5 pt under the picture, at 125, and keeps 13 pt on both sides: 320 - 26
    // = 294. It ends at 165, and the 10 pt below it complete the 15 in the row's height.
    EXPECT_EQ(shown.abstract, (ui::Rect { 13, 125, 294, 40 }));
    EXPECT_EQ(shown.height, 40 + 120 + 15);
}

TEST_F(TopicLayoutTest, GivesColourBlocksTheirHeightsByCount)
{
    // The index is the number of items. Counts 1 to 5 have a layout of their own; 0, 6 and 7 have
    // none and fall back to 87.
    const double heights[] = { 87, 79, 95, 175, 167, 245, 87, 87 };
    for (size_t n = 0; n < std::size(heights); ++n) {
        EXPECT_EQ(TopicLayout::colourBlockHeight(n), heights[n]) << n;
        // The same height must come out through the general row function for style 2, since the
        // colour block's row is the only row of its block.
        EXPECT_EQ(TopicLayout::blockRowHeight(*topicBlock(2, n), 0, false, false, 320), heights[n]) << n;
        EXPECT_EQ(TopicLayout::hasColourBlockLayout(n), n >= 1 && n <= 5) << n;
    }
    EXPECT_EQ(TopicLayout::colourBlockTitleFrame(true), (ui::Rect { 10, 14, 294, 26 }));
    EXPECT_EQ(TopicLayout::colourBlockTitleFrame(false), (ui::Rect { 10, 10, 294, 59 }));
}

TEST_F(TopicLayoutTest, LaysPictureGridsOutTwoTilesToARow)
{
    // Two tiles share what three gaps of 10 leave: (320 - 30) / 2 = 145. The third tile starts at
    // 10 + 143.75 + 10 = 163.75, and a last gap gives 163.75 + 143.75 + 10 = 317.5. Without tiles
    // just one gap of 10 remains.
    auto three = TopicLayout::grid(3, 320);
    EXPECT_EQ(three.height, 317.5);
    ASSERT_EQ(three.tiles.size(), 3u);
    EXPECT_EQ(three.tiles[0], (ui::Rect { 10, 10, 145, 143.75 }));
    EXPECT_EQ(three.tiles[1], (ui::Rect { 165, 10, 145, 143.75 }));
    EXPECT_EQ(three.tiles[2], (ui::Rect { 10, 163.75, 145, 143.75 }));
    EXPECT_EQ(TopicLayout::grid(0, 320).height, 10);
    EXPECT_EQ(TopicLayout::blockRowHeight(*topicBlock(6, 3), 0, false, false, 320), 317.5);

    // Tags carry section and index, 500 apart for pictures and 600 for videos.
    EXPECT_EQ(TopicLayout::gridTag(5, 3, 2), 1502);
    EXPECT_EQ(TopicLayout::gridTag(6, 3, 2), 1802);
}

TEST_F(TopicLayoutTest, MeasuresTimelineRowsByPictureAndAbstract)
{
    // The two abstracts lie on either side of the 30 pt limit: 14 + 1 = 15 stays as it is, 50 is
    // cut down to 30.
    pinned.pin("标题", 40);
    pinned.pin("短摘要", 14);
    pinned.pin("长摘要", 50);
    // With the title's 40 as t, a bare row is 40 + 23 = 63 and the last one 78. A picture makes it
    // 63 + 50 = 113. An abstract alone makes it 63 + 15 + 3 = 81, or 63 + 30 + 3 = 96 at the
    // limit.
    const struct {
        const char* what;
        const char* thumb;
        const char* abstract;
        bool last;
        double height;
        // Left empty where the item has no abstract, so those cases also check that no frame is
        // handed out for it.
        ui::Rect desc;
    } cases[] = {
        // t + 23, and 15 more in the block's last row.
        { "bare", "", "", false, 63, {} },
        { "bare, last", "", "", true, 78, {} },
        // A picture takes 50 pt whether an abstract sits beside it or not.
        { "picture", "pic", "", false, 113, {} },
        { "picture and abstract", "pic", "短摘要", false, 113, { 120, 58, 188, 45 } },
        // An abstract alone takes its height + 1 and 3 pt, at most 30 pt + 3.
        { "short abstract", "", "短摘要", false, 81, { 56, 58, 252, 15 } },
        { "long abstract", "", "长摘要", false, 96, { 56, 58, 252, 30 } },
    };
    for (const auto& c : cases) {
        auto row = TopicLayout::timelineRow(*timelineItem("标题", c.thumb, c.abstract), false, c.last, 320);
        EXPECT_EQ(row.height, c.height) << c.what;
        // The title's frame is 1 pt taller than its measured 40, whatever else the row shows.
        EXPECT_EQ(row.title, (ui::Rect { 56, 12, 252, 41 })) << c.what;
        EXPECT_EQ(row.desc, c.desc) << c.what;
        EXPECT_EQ(row.showsThumb, *c.thumb != 0) << c.what;
        // The lines stop short of the last row's 15 pt.
        const double d = c.last ? c.height - 15 : c.height;
        // For the bare last row d is 78 - 15 = 63, so the bottom line lies at 62.5 and the left
        // line ends at 63.
        EXPECT_EQ(row.bottomLine, (ui::Rect { 51, d - 0.5, 259, 0.5 })) << c.what;
        EXPECT_EQ(row.leftLine, (ui::Rect { 50, 0, 1, d })) << c.what;
    }
    // In the block's first row the left line starts at 22 instead of 0 and still ends at the row's
    // foot: 22 + 41 = 63.
    auto first = TopicLayout::timelineRow(*timelineItem("标题", "", ""), true, false, 320);
    EXPECT_EQ(first.leftLine, (ui::Rect { 50, 22, 1, 41 }));
}

TEST_F(TopicLayoutTest, WritesTheTimelineTimeWithoutAMidnightTime)
{
    auto at = [](int hour, int minute) { return base::DateFormat::fromComponents(2016, 3, 5, hour, minute); };
    // 00:00 counts as having no time of day, so an item dated exactly at midnight shows its date
    // alone. A missing date gives an empty text.
    EXPECT_EQ(TopicLayout::timestrStyle7(at(0, 0)), "03-05");
    EXPECT_EQ(TopicLayout::timestrStyle7(at(9, 30)), "03-05\n09:30");
    EXPECT_EQ(TopicLayout::timestrStyle7(std::nullopt), "");
}

TEST_F(TopicLayoutTest, CutsAPicturedTitleAndCapsCountsInNewsRows)
{
    const std::string title = "老旧小区加装电梯进度表公布，第二批十八个小区年内全部完工投用";
    // The length counts characters, not bytes. The title has to be longer than 22 for the cut
    // below to show, so the test stops here if it is not.
    ASSERT_EQ(base::Text::length(title), 30u);
    NewsUnit item;
    item.title = title;
    item.thumbImgaeUrl = "pic";
    item.cmtnum = "12345";
    item.ntime = "2015-12-13 08:00:00";
    auto pictured = TopicLayout::newsRow(item);
    EXPECT_EQ(pictured.row.title, base::Text::substringTo(title, 22));
    EXPECT_EQ(pictured.row.cmtText, "9999+");
    EXPECT_TRUE(pictured.showsDateMarks);
    EXPECT_FALSE(pictured.dateText.empty());
    EXPECT_EQ(pictured.row.goodText, "");
    EXPECT_EQ(pictured.row.height, 87);

    // The same 30-character title comes back whole once the picture is gone, so the cut depends on
    // the picture and not on the length alone.
    item.thumbImgaeUrl.clear();
    EXPECT_EQ(TopicLayout::newsRow(item).row.title, title);

    // A text tag takes the place of the date and the count.
    item.iconStr = "独家";
    auto tagged = TopicLayout::newsRow(item);
    EXPECT_FALSE(tagged.showsDateMarks);
    EXPECT_EQ(tagged.dateText, "");
    EXPECT_EQ(tagged.row.cmtText, "");
}

TEST_F(TopicLayoutTest, SizesVoteRowsByTemplateAndState)
{
    pinned.pin("投票", 20);
    auto vote = [](const std::string& tpl, int32_t isOpen, bool voted, size_t options) {
        auto item = std::make_shared<VoteInfoUnit>();
        item->title = "投票";
        item->tpl = tpl;
        item->isOpen = isOpen;
        item->hasVoted = voted;
        for (size_t i = 0; i < options; ++i)
            item->optionItemsArray.push_back(std::make_shared<VoteOptionUnit>());
        return item;
    };
    // The height follows from the template first. For "vote", the options then decide, and after
    // them whether the vote is open and not yet cast.
    struct Case {
        std::string tpl;
        int32_t isOpen;
        bool voted;
        size_t options;
        double height;
    };
    // Each option after the first adds 41 in the open form and 45 in the results: three options
    // give 20 + 156 + 82 = 258 or 20 + 100 + 90 = 210. Without options the state no longer
    // matters. "pk" stays at 160 and an unknown template at 87 in the cases here.
    const Case cases[] = {
        { "vote", 1, false, 3, 20 + 156 + 2 * 41 }, // open, not cast: the options and commit
        { "vote", 1, false, 1, 20 + 156 },
        { "vote", 2, false, 3, 20 + 156 + 2 * 41 }, // any non-zero "open" is open
        { "vote", 1, true, 3, 20 + 100 + 2 * 45 }, // cast: the results
        { "vote", 0, false, 3, 20 + 100 + 2 * 45 }, // closed: the results
        { "vote", 1, false, 0, 120 }, // no options: title, date and count only
        { "vote", 0, false, 0, 120 },
        { "pk", 1, false, 2, 160 },
        { "pk", 0, true, 2, 160 },
        { "other", 1, false, 2, 87 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopicLayout::voteRowHeight(*vote(c.tpl, c.isOpen, c.voted, c.options)), c.height)
            << c.tpl << " open " << c.isOpen << " voted " << c.voted << " options " << c.options;
}

TEST_F(TopicLayoutTest, AddsEachEnrolmentFieldToTheFormsHeight)
{
    pinned.pin("简介", 40);
    SpecialType form;
    form.style = 9;
    form.intro = "简介";
    // For "radio" and "checkbox" the value lists the options, split at "/". They stand two to a
    // line, so four options take 2 * 48 + 12 = 108 and two take 48 + 12 = 60.
    const std::pair<const char*, const char*> fields[] = {
        { "text", "" }, { "textarea", "200" }, { "radio", "甲/乙/丙/丁" }, { "checkbox", "甲/乙" }, { "pic", "3" }, { "video", "" }, { "other", "" },
    };
    for (const auto& [type, value] : fields) {
        auto field = std::make_shared<EnrollEntity>();
        field->type = type;
        field->value = value;
        form.array.emplace_back(field);
    }
    EXPECT_EQ(TopicLayout::enrolmentRowHeight(form, false), 70 + 76 + 50 + 144 + (2 * 48 + 12) + (48 + 12) + 112 + 112);
    // With true the same form measures 140: its seven fields add nothing.
    EXPECT_EQ(TopicLayout::enrolmentRowHeight(form, true), 70 + 70);
}

TEST_F(TopicLayoutTest, TakesCommentRowsFromTheCommentCellsRuleAndSizesTheMoreRow)
{
    auto block = std::make_shared<SpecialType>();
    block->style = 10;
    auto comment = std::make_shared<NewsCommentUnit>();
    comment->content = std::string(60, 'a');
    block->array.emplace_back(comment);
    // The expected height is taken from CommentRule instead of a number, so this keeps holding
    // when that rule changes and fails only if the two disagree.
    EXPECT_EQ(TopicLayout::blockRowHeight(*block, 0, false, false, 320), CommentRule::commentRow(*comment, false, 320).height);
    // Row 1 lies past the single comment and is therefore the "more" row. The third argument alone
    // moves it between 60 and 44.
    EXPECT_EQ(TopicLayout::blockRowHeight(*block, 1, true, false, 320), 60);
    EXPECT_EQ(TopicLayout::blockRowHeight(*block, 1, false, false, 320), 44);
}

TEST_F(TopicLayoutTest, TakesRichTextRowsAtTheirSentHeightAndNewsRowsAt87)
{
    // The height arrives as text and must come out as the number 110, with nothing added.
    auto text = std::make_shared<Subject_textEntity>();
    text->height = "110";
    SpecialType rich;
    rich.style = 3;
    rich.array.emplace_back(text);
    EXPECT_EQ(TopicLayout::blockRowHeight(rich, 0, false, false, 320), 110);
    EXPECT_EQ(TopicLayout::blockRowHeight(*topicBlock(1, 2), 1, false, false, 320), 87);
}
