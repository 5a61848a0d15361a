/*
 * Computes the frames, texts and heights of a topic's vote rows from the vote's state. An ordinary
 * vote shows either option buttons with a commit button or result bars, and showsOptions makes
 * that choice for both the height and the frames, so the two must change together. A PK vote takes
 * its bar widths and percent texts from ArticleVoteLayout.
 */
#include "Special/TopicVoteLayout.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/TextBounds.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "Special/VoteResultTableViewCell.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"

#include <algorithm>
#include <cstdlib>

namespace TopicVoteLayout {

bool showsOptions(const VoteInfoUnit& vote)
{
    return vote.isOpen != 0 && !vote.hasVoted;
}

bool singleChoice(const VoteInfoUnit& vote)
{
    // atoi gives 0 for an empty or non-numeric type, so such a vote counts as single choice.
    return std::atoi(vote.type.c_str()) == 0;
}

namespace {

double titleHeight(const VoteInfoUnit& vote)
{
    // 213 is also the width of the title frame in commonRow; measuring with another width would
    // give a height that doesn't fit the drawn text.
    return TextBounds::heightShown(vote.title, ui::Font::systemFont(17), 213);
}

std::string dateText(const VoteInfoUnit& vote)
{
    return vote.ndate ? DataTime::getStringFromDate(*vote.ndate) : std::string();
}

}

double commonRowHeight(const VoteInfoUnit& vote)
{
    const double h = titleHeight(vote);
    const size_t n = vote.optionItemsArray.size();
    // Returns before n - 1 is used: n is unsigned, so 0 - 1 would wrap to a huge count.
    if (n == 0)
        return h + 100;
    if (showsOptions(vote))
        return h + 156 + 41 * double(n - 1);
    return h + 100 + 45 * double(n - 1);
}

CommonRow commonRow(const VoteInfoUnit& vote)
{
    CommonRow row;
    const double h = titleHeight(vote);
    row.title = { 13, 13, 213, h + 1 };
    row.titleText = TextBounds::shown(vote.title, TextBounds::kRowTextCharacters);
    row.date = { 13, h + 16, 144, 21 };
    row.dateText = dateText(vote);
    row.sumText = base::Text::format("%d票", vote.sum);
    row.typeText = singleChoice(vote) ? "单选" : "多选";
    row.height = commonRowHeight(vote);
    const size_t n = vote.optionItemsArray.size();
    double optionHeight = 0;
    if (n > 0 && showsOptions(vote)) {
        row.showsOptions = true;
        for (size_t i = 0; i < n; ++i) {
            const double y = 41 * double(i);
            row.options.push_back({ .frame = { 0, y + 6, 294, 35 },
                .title = base::Text::format(" %d.%s", int(i + 1), vote.optionItemsArray[i]->name.c_str()),
                .tag = kOptionTagBase + int(i) });
        }
        row.showsCommit = true;
        // The commit button starts 15 below the last option. With three options that one ends at
        // 123, commit spans 138 to 182 and the option view is 197 high; from y = h + 40 it ends at
        // h + 237, one point inside the row's h + 238.
        row.commit = { 0, 41 * double(n - 1) + 56, 294, 44 };
        optionHeight = 41 * double(n - 1) + 115;
    } else if (n > 0) {
        // A sum of 0 counts as 1: every bar empty and 0%.
        const double sum = vote.sum > 0 ? vote.sum : 1;
        for (size_t i = 0; i < n; ++i) {
            const auto& option = *vote.optionItemsArray[i];
            // sum is a double, so the division keeps its fraction: 3 of 4 votes give 0.75 and a
            // bar 150 wide on the 200 track.
            const double share = option.num / sum;
            row.results.push_back({ .container = { 0, 45 * double(i) + 5, 294, 40 },
                .label = { 6, 0, 294, 18 },
                .track = { 10, 30, 200, 6 },
                .bar = { 10, 30, 200 * share, 6 },
                .percentLabel = { 220, 28, 40, 10 },
                .text = base::Text::format("%d.%s", int(i + 1), option.name.c_str()),
                .percent = VoteResultTableViewCell::percentText(share) });
        }
        optionHeight = 45 * double(n - 1) + 75;
    }
    row.optionView = { 13, h + 40, 294, optionHeight };
    return row;
}

PkRow pkRow(const VoteInfoUnit& vote)
{
    PkRow row;
    // Writes the name through the reference and returns the count; a missing option leaves the
    // name empty. The cast to int matches the other return, as a lambda's deduced return type
    // requires.
    auto side = [&vote](size_t index, std::string& name) {
        if (index >= vote.optionItemsArray.size() || !vote.optionItemsArray[index])
            return 0;
        name = vote.optionItemsArray[index]->name;
        return int(vote.optionItemsArray[index]->num);
    };
    const int left = side(0, row.leftName);
    const int right = side(1, row.rightName);
    const auto bars = ArticleVoteLayout::pkBars(left, right, vote.sum, kPkBarWidth);
    row.left = { bars.left.bar.width(), bars.left.text };
    row.right = { bars.right.bar.width(), bars.right.text };
    // Depends on the vote being open alone: an open vote already cast has both buttonsEnabled and
    // cast set, so a reader of the row must look at both.
    row.buttonsEnabled = vote.isOpen != 0;
    row.cast = vote.hasVoted;
    return row;
}

}
