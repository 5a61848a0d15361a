/*
 * Turns a poll into the rows of a table section. rowKind decides what a row is from the poll's
 * template, open state and voted state, rowValue builds that row's content, and height reads the
 * height back from the same value. Rows 0 and 1 are the header and the title, so an option's index
 * is its row minus 2. Nothing is stored between calls: once a poll's state changes, the same row
 * number can mean something else, and counts and rows taken earlier no longer fit.
 */
#include "News/Detail/ArticleVoteLayout.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Special/VoteResultTableViewCell.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <array>

namespace ArticleVoteLayout {

namespace {

bool isVote(const VoteInfoUnit& poll) { return poll.tpl == "vote"; }
bool isPk(const VoteInfoUnit& poll) { return poll.tpl == "pk"; }
int64_t optionCount(const VoteInfoUnit& poll) { return static_cast<int64_t>(poll.optionItemsArray.size()); }

constexpr double kBadgeHeaderHeight = 45;
constexpr double kTitleHeight = 55;
constexpr double kPkTitleHeight = 90;
constexpr double kPkRowHeight = 85;
constexpr double kOptionRowHeight = 60;


}

bool showsChoices(const VoteInfoUnit& poll)
{
    // Decides both whether options appear as choices or results and whether the commit row exists,
    // so the two change together.
    return isVote(poll) && poll.isOpen == 1 && !poll.hasVoted;
}

int64_t rowCount(const VoteInfoUnit& poll)
{
    if (isPk(poll))
        return 3;
    if (!isVote(poll))
        return 0;
    // An open poll with 4 options has 2 + 4 + 1 = 7 rows before the vote and 6 after it.
    return 2 + optionCount(poll) + (showsChoices(poll) ? 1 : 0);
}

Row rowKind(const VoteInfoUnit& poll, int64_t row)
{
    // This check comes first because the rest relies on it: rowValue indexes the options without a
    // check of its own, and a template with no rows ends here.
    if (row < 0 || row >= rowCount(poll))
        return Row::None;
    if (row == 0)
        return Row::Header;
    if (row == 1)
        return Row::Title;
    if (isPk(poll))
        return Row::PK;
    // With 4 options, rows 2 to 5 are options. Row 6 falls through to Commit, and rowCount lets it
    // get this far only while choices are shown.
    if (row - 2 < optionCount(poll))
        return showsChoices(poll) ? Row::Option : Row::Result;
    return Row::Commit;
}

double rowHeight(const VoteInfoUnit& poll, int64_t row, bool first)
{
    // The section affects only tags and the poll index, and the chosen list only the picked flag,
    // so a fixed section and an empty list give the right height.
    return height(rowValue(poll, kFirstVoteSection, row, first, {}));
}

bool singleChoice(const VoteInfoUnit& poll)
{
    return base::Text::intValue(poll.type) == 0;
}

std::string optionText(int64_t index, const std::string& name)
{
    return base::Text::format("%lld.%s", static_cast<long long>(index + 1), name.c_str());
}

std::string stateText(const VoteInfoUnit& poll)
{
    return poll.ntime + " " + (poll.isOpen == 1 ? "投票进行中" : "投票已结束");
}

std::string kindText(const VoteInfoUnit& poll)
{
    if (isPk(poll))
        return "PK";
    return singleChoice(poll) ? "单选" : "多选";
}

float resultRatio(int32_t num, int32_t sum)
{
    // The casts come before the division because whole numbers would drop the fraction: 3 of 12
    // gives 0.25, not 0. The test also keeps a zero sum from being divided by.
    return sum < 1 ? 0.0F : static_cast<float>(num) / static_cast<float>(sum);
}

ui::Color resultColour(int64_t index)
{
    static constexpr std::array<std::array<int, 3>, 10> colours { {
        { 38, 141, 223 },
        { 223, 100, 42 },
        { 40, 168, 60 },
        { 41, 168, 140 },
        { 237, 165, 54 },
        { 43, 109, 235 },
        { 238, 83, 75 },
        { 238, 67, 134 },
        { 110, 71, 236 },
        { 196, 70, 237 },
    } };
    // The remainder of a negative number is negative in C++, so 10 is added and the remainder
    // taken again: -1 becomes 9, and 12 becomes 2.
    const auto& rgb = colours[static_cast<size_t>(((index % 10) + 10) % 10)];
    return ui::Color::fromRGB255(rgb[0], rgb[1], rgb[2]);
}

PkBars pkBars(int32_t leftNum, int32_t rightNum, int32_t sum, double barWidth)
{
    // A side without votes keeps a sliver: 1% of the whole bar.
    auto side = [sum, barWidth](int32_t num) {
        // With 45 of 60 votes the share is 0.75 and the bar 135 wide at the default 180. A side
        // with no votes gets 1.8 and the fixed text "1%".
        const bool counted = num != 0 && sum != 0;
        const double share = counted ? static_cast<double>(num) / sum : 0;
        return std::pair { counted ? share * barWidth : barWidth / 100, counted ? VoteResultTableViewCell::percentText(share) : std::string("1%") };
    };
    auto [leftWidth, leftText] = side(leftNum);
    auto [rightWidth, rightText] = side(rightNum);
    // The right bar's x is worked back from its fixed end. Widths of 135 and 45 cover 65 to 200
    // and 210 to 255, leaving a gap of 10 between the bars.
    return {
        .left = { .bar = { 65, 50, leftWidth, 5 }, .label = { 65, 60, 100, 15 }, .text = leftText },
        .right = { .bar = { 255 - rightWidth, 50, rightWidth, 5 }, .label = { 165, 60, 100, 15 }, .text = rightText },
    };
}

std::string opidText(const std::vector<std::shared_ptr<VoteOptionUnit>>& chosen)
{
    std::string text;
    for (const auto& option : chosen)
        text += "," + option->opid;
    // Built as ",a,b" and then the leading comma dropped; a lone "," (one empty id) stays.
    return text.size() > 1 ? text.substr(1) : text;
}

namespace {

TitleRow titleRow(const VoteInfoUnit& poll)
{
    return { .title = poll.title, .state = stateText(poll), .kind = kindText(poll),
        .total = isPk(poll) ? std::string() : poll.total + "人", .sides = isPk(poll),
        .height = isPk(poll) ? kPkTitleHeight : kTitleHeight };
}

PkRow pkRow(const VoteInfoUnit& poll, int64_t section)
{
    const auto& options = poll.optionItemsArray;
    // Stands in for a side the poll lacks. `left` and `right` may refer to it, so it has to live
    // as long as they do.
    const VoteOptionUnit none;
    const VoteOptionUnit& left = options.size() > 0 ? *options[0] : none;
    const VoteOptionUnit& right = options.size() > 1 ? *options[1] : none;
    PkRow row { .leftName = left.name, .rightName = right.name, .leftTag = pkTag(section, false),
        .rightTag = pkTag(section, true), .poll = pollOfSection(section), .sends = !poll.hasVoted && poll.isOpen == 1,
        .bars = pkBars(left.num, right.num, poll.sum), .height = kPkRowHeight };
    // A vote already cast outranks the open state: it selects the fixed picture pair through the
    // null pointer. Otherwise "normal" goes with exactly the case in which `sends` is true.
    const char* state = poll.hasVoted ? nullptr : poll.isOpen == 1 ? "normal" : "unable";
    row.leftImage = state ? std::string("biz_news_special_pk_button_img_") + state + "_left" : "vote2_leftgood";
    row.rightImage = state ? std::string("biz_news_special_pk_button_img_") + state + "_right" : "vote2_rightbad";
    return row;
}

}

RowValue rowValue(const VoteInfoUnit& poll, int64_t section, int64_t row, bool first,
    const std::vector<std::shared_ptr<VoteOptionUnit>>& chosen)
{
    const Row kind = rowKind(poll, row);
    // Clamped so that rows 0 and 1 don't wrap round to a huge unsigned index. Only the Option and
    // Result cases use it.
    const size_t index = static_cast<size_t>(std::max<int64_t>(row - 2, 0));
    switch (kind) {
    case Row::Header:
        return HeaderRow { .badge = first, .height = first ? kBadgeHeaderHeight : 0 };
    case Row::Title:
        return titleRow(poll);
    case Row::Option: {
        const auto& option = *poll.optionItemsArray[index];
        // Compared by id, not by pointer, so a separate object with the same opid also counts as
        // chosen.
        const bool picked = std::ranges::any_of(chosen, [&](const auto& c) { return c->opid == option.opid; });
        return OptionRow { .text = optionText(row - 2, option.name), .chosen = picked, .height = kOptionRowHeight };
    }
    case Row::Result: {
        const auto& option = *poll.optionItemsArray[index];
        return ResultRow { .text = optionText(row - 2, option.name), .colour = resultColour(row - 2),
            .ratio = resultRatio(option.num, poll.sum), .height = kOptionRowHeight };
    }
    case Row::Commit:
        return CommitRow { .tag = commitTag(section), .poll = pollOfSection(section), .height = kOptionRowHeight };
    case Row::PK:
        return pkRow(poll, section);
    case Row::None:
        break;
    }
    return std::monostate {};
}

double height(const RowValue& value)
{
    return std::visit([](const auto& row) {
        // std::monostate has no height member, so the branch must be chosen at compile time for
        // the visitor to compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(row)>, std::monostate>)
            return 0.0;
        else
            return row.height;
    }, value);
}

int commitTag(int64_t section) { return static_cast<int>(section) + kCommitTagBase; }
// Doubling the section leaves the odd number for the right side: section 3 gives 220006 and
// 220007, section 4 starts at 220008.
int pkTag(int64_t section, bool right) { return static_cast<int>(section) * 2 + kPkTagBase + (right ? 1 : 0); }
int64_t pollOfSection(int64_t section) { return section - kFirstVoteSection; }

}
