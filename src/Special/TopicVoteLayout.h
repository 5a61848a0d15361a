#pragma once

#include "platform/gfx/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

class VoteInfoUnit;

// The vote rows of a topic as plain values: the frames and texts of a "vote" row's option
// buttons, commit button or result rows, and a "pk" row's two bars. The cells only apply them.
namespace TopicVoteLayout {

constexpr int kOptionTagBase = 100;
// The topic's PK bars: 182 pt for a whole share, ending at x 259 on the right.
constexpr double kPkBarWidth = 182;
constexpr double kPkRightEnd = 259;

// Any non-zero "open" is open; the options show while it is open and not yet cast.
bool showsOptions(const VoteInfoUnit& vote);
bool singleChoice(const VoteInfoUnit& vote);

struct OptionButton {
    ui::Rect frame;
    std::string title; // " %d.%@": a blank, the place from 1 and the name
    int tag { 0 };
};
struct ResultRow {
    ui::Rect container; // in optionView; the rest inside the container
    ui::Rect label, track, bar, percentLabel;
    std::string text, percent;
};
struct CommonRow {
    ui::Rect title, date, optionView;
    // The title as measured: a long one cut with "…" (TextBounds).
    std::string titleText;
    std::string dateText, sumText, typeText;
    bool showsOptions { false };
    std::vector<OptionButton> options;
    bool showsCommit { false };
    ui::Rect commit;
    std::vector<ResultRow> results;
    double height { 0 }; // the row's, as the page's row heights give it
};
CommonRow commonRow(const VoteInfoUnit& vote);
// The row height alone: open and not cast h + 156 + 41(n - 1); cast or closed h + 100 + 45(n - 1);
// no options h + 100.
double commonRowHeight(const VoteInfoUnit& vote);

struct PkSide {
    double width { 0 };
    std::string percent;
};
struct PkRow {
    std::string leftName, rightName;
    PkSide left, right;
    bool buttonsEnabled { false };
    bool cast { false };
};
// Option 0 is the left (red) side, option 1 the right (blue); a missing side shows an empty name
// and 0.
PkRow pkRow(const VoteInfoUnit& vote);

}
