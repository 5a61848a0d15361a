#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewsCommentUnit;
class NewsUnit;
class SpecialType;

// What a row tap on the topic page does, and which row the counts an article reports back
// change, as plain values.
namespace TopicOpening {

using Blocks = std::vector<std::shared_ptr<SpecialType>>;

struct Tap {
    enum class Action {
        Ignore, // the banner, the type bar, a row with controls of its own, an "ad"
        OpenWhole, // a long comment shown folded opens whole
        Reply, // a comment: the panel replies to it
        Open, // the item opens (and is marked read first when it names an article)
    };
    Action action { Action::Ignore };
    std::shared_ptr<NewsUnit> item; // what Open opens
    std::shared_ptr<NewsCommentUnit> comment; // what OpenWhole opens, what Reply answers
    std::optional<int32_t> readId; // what Open marks read
};
// A vote or PK vote of a vote block, drawn with its own buttons; another item there is a news row.
bool isVoteRow(const NewsUnit& item);

// Section s shows block s - 1. Rows of tiles (coloured tags, navigation pictures, picture and
// video grids), the rich text, the enrolment form and the votes have their own controls; a news
// row in a vote block opens.
Tap tap(const Blocks& blocks, int section, int row);

// The item whose counts an article reported back, when they differ from what it shows: the
// first item of the block at `selectSection` whose funcstr is the id, and only when the id is
// that of the item opened last. Null: nothing changes.
std::shared_ptr<NewsUnit> changedByCounts(const Blocks& blocks, int selectSection, const std::string& selectNewsId,
    const std::string& id, const std::string& goodNum, const std::string& cmtNum);

}
