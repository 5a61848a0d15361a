/*
 * Drives the two vote cells as a user would: a poll is handed to a cell, its buttons receive touch
 * events, and the tests check what comes back through the vote callback and what the cell
 * displays. For the ordinary cell, show() sets the poll, its place and the callback, then lays out
 * the options; this has to come before tap() and commit(), which look up the buttons. Several
 * tests show one poll after another in the same cell, so a choice must not carry over to the next
 * poll.
 */
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The sum is always the total of nums here, so the shares and the vote count agree with the
// options.
std::shared_ptr<VoteInfoUnit> cellPoll(std::string tpl, std::string type, int32_t isOpen, bool voted, std::vector<int32_t> nums)
{
    auto made = std::make_shared<VoteInfoUnit>();
    made->voteid = "v";
    made->title = "投票";
    made->tpl = std::move(tpl);
    made->type = std::move(type);
    made->isOpen = isOpen;
    made->hasVoted = voted;
    for (size_t i = 0; i < nums.size(); ++i) {
        auto option = std::make_shared<VoteOptionUnit>();
        option->opid = "o" + std::to_string(i);
        option->name = "选项" + std::to_string(i);
        option->num = nums[i];
        made->optionItemsArray.push_back(option);
        made->sum += nums[i];
    }
    return made;
}

struct VoteCellsTest : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<VoteCommonCell> cell = std::make_shared<VoteCommonCell>();
    std::vector<std::vector<std::string>> commits;

    void show(std::shared_ptr<VoteInfoUnit> vote)
    {
        cell->voteInfo = std::move(vote);
        cell->belongSection = 2;
        cell->belongRow = 1;
        // Section and row have different values, so a callback that swapped them would fail these
        // checks.
        cell->vote = [this](const std::vector<std::string>& opids, int section, int row) {
            EXPECT_EQ(section, 2);
            EXPECT_EQ(row, 1);
            commits.push_back(opids);
        };
        cell->layoutVoteOptions();
    }
    // The button is used without a null check, and a poll shown as results has none, so call this
    // only for an open poll that is not yet cast.
    void tap(int index) { cell->optionButton(index)->sendActions(ui::ControlEvent::TouchUpInside); }
    void commit()
    {
        // A failed assertion leaves this helper but not the calling test, which goes on with
        // commits unchanged.
        ASSERT_TRUE(cell->commitButton());
        cell->commitButton()->sendActions(ui::ControlEvent::TouchUpInside);
    }
};

}

TEST_F(VoteCellsTest, ChoosesOptionsBySingleOrMultipleChoice)
{
    using Ids = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string type;
        std::vector<int> taps;
        Ids sent;
    };
    const Case cases[] = {
        { "single", "0", { 0 }, { "o0" } },
        { "single, another", "0", { 0, 2 }, { "o2" } },
        { "single, re-tap clears", "0", { 1, 1 }, {} },
        { "multiple", "1", { 2, 0 }, { "o2", "o0" } },
        { "multiple, chosen, unchosen, chosen", "1", { 1, 1, 1 }, { "o1" } },
        { "nothing chosen", "1", {}, {} },
    };
    for (const auto& c : cases) {
        commits.clear();
        show(cellPoll("vote", c.type, 1, false, { 0, 0, 0 }));
        for (int index : c.taps)
            tap(index);
        commit();
        // One press makes one callback, even when nothing is chosen: commits then holds a single
        // empty list. For multiple choice the ids keep the order of the taps, so tapping 2 and
        // then 0 sends "o2", "o0".
        EXPECT_EQ(commits, std::vector<Ids> { c.sent }) << c.name;
        for (int i = 0; i < 3; ++i) {
            const bool chosen = std::ranges::find(c.sent, "o" + std::to_string(i)) != c.sent.end();
            auto button = cell->optionButton(i);
            EXPECT_EQ(button->isSelected(), chosen) << c.name << " " << i;
            EXPECT_EQ(button->backgroundColor(), chosen ? ui::Color::fromRGB255(57, 173, 230) : ui::Color::whiteColor()) << c.name;
        }
    }
}

TEST_F(VoteCellsTest, ALayoutAgainClearsTheChoices)
{
    show(cellPoll("vote", "1", 1, false, { 0, 0 }));
    tap(0);
    tap(1);
    cell->layoutVoteOptions();
    EXPECT_FALSE(cell->optionButton(0)->isSelected());
    commit();
    // The inner braces stand for one empty list, so the commit must still arrive, with no ids in
    // it.
    EXPECT_EQ(commits, (std::vector<std::vector<std::string>> { {} }));
}

TEST_F(VoteCellsTest, ShowsButtonsOnlyWhileOpenAndNotCast)
{
    struct Case {
        int32_t isOpen;
        bool voted;
        bool buttons;
    };
    // An isOpen of 2 shows buttons just as 1 does, and a cast vote loses them even while the poll
    // is open.
    for (const auto& c : { Case { 1, false, true }, Case { 2, false, true }, Case { 1, true, false }, Case { 0, false, false } }) {
        show(cellPoll("vote", "0", c.isOpen, c.voted, { 1, 3 }));
        EXPECT_EQ(cell->optionButton(0) != nullptr, c.buttons) << c.isOpen << c.voted;
        EXPECT_EQ(cell->commitButton() != nullptr, c.buttons) << c.isOpen << c.voted;
        // Two option buttons and the commit make 3 subviews; two result rows make 2.
        EXPECT_EQ(cell->optionView->subviews().size(), c.buttons ? 3u : 2u);
    }
    // The labels belong to the last case shown, whose votes are 1 + 3.
    EXPECT_EQ(cell->voteSumLabel->text(), "4票");
    EXPECT_EQ(cell->typeLabel->text(), "单选");
}

TEST_F(VoteCellsTest, PkRowSupportsASideAndDrawsItsBars)
{
    auto pk = std::make_shared<VotePKCell>();
    std::vector<bool> supports;
    pk->vote = [&supports](bool left, int, int) { supports.push_back(left); };
    // The poll is a temporary that the test releases at the end of this statement, so the taps
    // below run without the test holding it.
    pk->show(*cellPoll("pk", "0", 1, false, { 3, 1 }));
    EXPECT_EQ(pk->leftName->text(), "选项0");
    EXPECT_DOUBLE_EQ(pk->leftProgressView->frame().width(), 136.5);
    // The right bar grows leftwards from a fixed edge at 259: with a width of 45.5 it starts at
    // 213.5.
    EXPECT_DOUBLE_EQ(pk->rightProgressView->frame().minX(), 259 - 45.5);
    EXPECT_EQ(pk->leftPercentLabel->text(), "75%");
    EXPECT_EQ(pk->rightPercentLabel->text(), "25%");
    pk->leftSupportButton->sendActions(ui::ControlEvent::TouchUpInside);
    pk->rightSupportButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(supports, (std::vector<bool> { true, false }));

    // Cast: the voted images, the buttons still working; closed: both disabled.
    pk->show(*cellPoll("pk", "0", 1, true, { 3, 1 }));
    EXPECT_TRUE(pk->leftSupportButton->isEnabled());
    EXPECT_EQ(pk->leftSupportButton->image(), ui::Image::named("vote2_leftgood"));
    pk->show(*cellPoll("pk", "0", 0, false, { 0, 0 }));
    EXPECT_FALSE(pk->rightSupportButton->isEnabled());
    // Without votes the bar keeps 1% of its full 182, so a thin strip remains.
    EXPECT_DOUBLE_EQ(pk->rightProgressView->frame().width(), 1.82);
}
