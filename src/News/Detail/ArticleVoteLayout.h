#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class VoteInfoUnit;
class VoteOptionUnit;

// The rows of an article's poll, apart from their views: which rows a poll shows by its template
// and state, their heights, the texts and the two-sided bars, and the tags of the poll buttons.
// NewsDetailViewController applies them with the vote cells.
namespace ArticleVoteLayout {

enum class Row {
    None,
    Header, // the "投票" badge above the first poll; empty above the others
    Title,
    Option, // a choice of an open poll not voted yet
    Result, // a choice with its share, once voted or closed
    Commit, // "提交"
    PK, // the two sides of a "pk" poll
};

// A "vote" poll shows its choices while it is open and the reader has not voted.
bool showsChoices(const VoteInfoUnit& poll);
// "vote": header, title, one row per option, and the commit row while choices are shown;
// "pk": header, title and the two sides; any other template: nothing.
int64_t rowCount(const VoteInfoUnit& poll);
Row rowKind(const VoteInfoUnit& poll, int64_t row);
// `first`: the article's first poll, whose header carries the badge. The height of rowValue.
double rowHeight(const VoteInfoUnit& poll, int64_t row, bool first);
// Type 0 is single choice, any other value several.
bool singleChoice(const VoteInfoUnit& poll);

// "%d.%@": the option's place from 1 and its name.
std::string optionText(int64_t index, const std::string& name);
// The date and "投票进行中" or "投票已结束".
std::string stateText(const VoteInfoUnit& poll);
// "单选", "多选" or "PK".
std::string kindText(const VoteInfoUnit& poll);
// An option's share of the votes cast, 0 before any vote.
float resultRatio(int32_t num, int32_t sum);
// The colour of result row `index`: ten, in turn.
ui::Color resultColour(int64_t index);

// One side of a two-sided poll: its bar (5 high, at most `barWidth` wide; a hundredth of it when
// the side or the sum is 0) and the label under it. The topic's rows use the same rule at 182.
struct PkSide {
    ui::Rect bar;
    ui::Rect label;
    std::string text;
};
struct PkBars {
    PkSide left; // grows right from x 65
    PkSide right; // ends at x 255
};
PkBars pkBars(int32_t leftNum, int32_t rightNum, int32_t sum, double barWidth = 180);

// --- The rows as values: what each row's cell shows and how high it is ---

// Above every poll: the first poll's carries the "投票" badge; the others take no room.
struct HeaderRow {
    bool badge = false;
    double height = 0;
};
// The title, the date and state, and the kind tag; a "vote" poll adds its total ("<n>人"), a
// two-sided poll the banners of its sides under the title.
struct TitleRow {
    std::string title, state, kind, total;
    bool sides = false;
    double height = 0;
};
// A choice of an open poll, grey while the reader has chosen it.
struct OptionRow {
    std::string text;
    bool chosen = false;
    double height = 0;
};
// A choice with its share of the votes and its colour.
struct ResultRow {
    std::string text;
    ui::Color colour;
    float ratio = 0;
    double height = 0;
};
// "提交", its button tagged with the poll's section; it sends poll `poll`.
struct CommitRow {
    int tag = 0;
    int64_t poll = 0;
    double height = 0;
};
// The two sides: names, buttons (sending poll `poll` only while open and not voted; their
// pictures say which), the bars and shares.
struct PkRow {
    std::string leftName, rightName;
    int leftTag = 0, rightTag = 0;
    int64_t poll = 0;
    bool sends = false;
    std::string leftImage, rightImage;
    PkBars bars;
    double height = 0;
};
using RowValue = std::variant<std::monostate, HeaderRow, TitleRow, OptionRow, ResultRow, CommitRow, PkRow>;

// Row `row` of `poll`, shown in table section `section` (its buttons' tags name it); `first` for
// the article's first poll; `chosen` the reader's choices so far. Nothing past its rows.
RowValue rowValue(const VoteInfoUnit& poll, int64_t section, int64_t row, bool first,
    const std::vector<std::shared_ptr<VoteOptionUnit>>& chosen);
double height(const RowValue& value);

// The "opid" field: the ids of the chosen options, in choice order, joined by ",".
std::string opidText(const std::vector<std::shared_ptr<VoteOptionUnit>>& chosen);

// Buttons are tagged with their section, so that they can be found by it: "提交" section +
// 210000, the two sides section × 2 + 220000 (+ 1 on the right). A poll is its index in the
// article's polls, sections starting at 3.
constexpr int kCommitTagBase = 210000;
constexpr int kPkTagBase = 220000;
constexpr int kFirstVoteSection = 3;
int commitTag(int64_t section);
int pkTag(int64_t section, bool right);
int64_t pollOfSection(int64_t section);

}
