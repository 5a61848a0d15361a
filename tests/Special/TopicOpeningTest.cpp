/*
 * Covers both ends of opening a row. tap() decides from the blocks, a section and a row what a
 * touch does, and changedByCounts() finds the row to refresh when an opened item reports its
 * counts. Both number sections from 1 for the first block, because section 0 stands ahead of the
 * blocks.
 */
#include "Special/TopicOpening.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"

#include "Special/TopicBlocks.h"

#include <gtest/gtest.h>

namespace {

// The counts are the same for each item, 1 and 2, and the second test measures "unchanged" against
// them.
std::shared_ptr<NewsUnit> item(const std::string& func, const std::string& funcstr)
{
    auto made = std::make_shared<NewsUnit>();
    made->func = func;
    made->funcstr = funcstr;
    made->good = "1";
    made->cmtnum = "2";
    return made;
}

}

TEST(TopicOpening, ARowTapOpensMarksRepliesOrIsIgnoredByItsBlock)
{
    using A = TopicOpening::Tap::Action;
    auto vote = std::make_shared<VoteInfoUnit>();
    vote->tpl = "pk";
    auto shortComment = std::make_shared<NewsCommentUnit>();
    shortComment->content = "短评";
    auto longComment = std::make_shared<NewsCommentUnit>();
    // 51 characters: longer than a row shows unfolded.
    for (int i = 0; i < 51; ++i)
        longComment->content += "字";
    // A copy with the same 51 characters, so that isOpen is the only difference and must alone
    // turn OpenWhole into Reply.
    auto openedComment = std::make_shared<NewsCommentUnit>(*longComment);
    openedComment->isOpen = true;
    // The position decides the section, not the style: the comments of style 10 are in section 7
    // and the style 7 block is in section 8. Section 9 lies past the end.
    const TopicOpening::Blocks blocks {
        topictest::block(1, { item("news", "1003"), item("web", "http://x/a.html"), item("ad", "77"), item("notice", "1011") }),
        topictest::block(2, { item("news", "1") }),
        topictest::block(4, { item("news", "1") }),
        topictest::block(5, { item("news", "1") }),
        topictest::block(6, { item("news", "1") }),
        topictest::block(8, { vote, item("news", "9") }),
        topictest::block(10, { shortComment, longComment, openedComment }),
        topictest::block(7, { item("news", "12") }),
    };
    // An empty readId means that there is no article to mark as read, which can also be so for a
    // row that opens.
    struct Case {
        int section, row;
        A action;
        std::optional<int32_t> readId;
    };
    // Inside one block the item decides: the "ad" row is ignored between rows that open, and in
    // section 6 the vote is ignored while the news item below it opens. A row past the items is
    // ignored too.
    const Case cases[] = {
        { 0, 0, A::Ignore, {} },
        { 1, 0, A::Open, 1003 },
        // A web address names no article: it opens unmarked.
        { 1, 1, A::Open, {} },
        { 1, 2, A::Ignore, {} },
        { 1, 3, A::Open, 1011 },
        { 1, 4, A::Ignore, {} },
        // Rows of tiles: only the tiles open.
        { 2, 0, A::Ignore, {} },
        { 3, 0, A::Ignore, {} },
        { 4, 0, A::Ignore, {} },
        { 5, 0, A::Ignore, {} },
        { 6, 0, A::Ignore, {} },
        { 6, 1, A::Open, 9 },
        { 7, 0, A::Reply, {} },
        { 7, 1, A::OpenWhole, {} },
        { 7, 2, A::Reply, {} },
        // The "more" row under the comments has its own button.
        { 7, 3, A::Ignore, {} },
        { 8, 0, A::Open, 12 },
        { 9, 0, A::Ignore, {} },
    };
    for (const auto& c : cases) {
        const auto tap = TopicOpening::tap(blocks, c.section, c.row);
        EXPECT_EQ(tap.action, c.action) << c.section << "/" << c.row;
        EXPECT_EQ(tap.readId, c.readId) << c.section << "/" << c.row;
        // The item comes with Open only and the comment with the two comment actions only, so a
        // caller has to look at the action before using either.
        EXPECT_EQ(bool(tap.item), c.action == A::Open) << c.section << "/" << c.row;
        EXPECT_EQ(bool(tap.comment), c.action == A::Reply || c.action == A::OpenWhole) << c.section << "/" << c.row;
    }
}

TEST(TopicOpening, CountsReportedBackChangeOnlyTheRowOpenedLastWhenTheyDiffer)
{
    // Id 6 stands in both blocks on purpose: the row in the selected section has to be found, not
    // its double in the other block.
    const TopicOpening::Blocks blocks { topictest::block(1, { item("news", "5"), item("news", "6") }), topictest::block(1, { item("news", "6") }) };
    auto second = std::get<std::shared_ptr<NewsUnit>>(blocks[0]->array[1]);
    struct Case {
        int selectSection;
        const char *selectNewsId, *id, *good, *cmt;
        bool changes;
    };
    // The cases share the same blocks. The third still finds 1 and 2 after the second reported 4
    // and 2, so the function returns the row without writing the new counts into it.
    const Case cases[] = {
        { 1, "6", "6", "1", "3", true },
        { 1, "6", "6", "4", "2", true },
        // Unchanged counts: no reload.
        { 1, "6", "6", "1", "2", false },
        // Another id than the item opened last.
        { 1, "6", "5", "9", "9", false },
        // No row opened, or a section past the blocks.
        { -1, "6", "6", "9", "9", false },
        { 3, "6", "6", "9", "9", false },
    };
    for (const auto& c : cases) {
        auto changed = TopicOpening::changedByCounts(blocks, c.selectSection, c.selectNewsId, c.id, c.good, c.cmt);
        // Compares pointers, so an equal item elsewhere would not pass. The next line adds that an
        // unchanged result is null and not some other row.
        EXPECT_EQ(changed == second, c.changes) << c.selectSection << " " << c.id << " " << c.good << " " << c.cmt;
        EXPECT_EQ(changed != nullptr, c.changes);
    }
}
