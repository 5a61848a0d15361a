#pragma once

#include "News/Lists/NewsListTable.h"

#include <memory>

class NewsUnit;

// What a tap on a news list's row does, by its place in the table: the one map of the three list
// layouts (timelines, question channels and the rest).
namespace NewsListTaps {

enum class Action {
    None, // day heads, ad rows, question rows, empty places
    Open, // routes `item`
    LoadMore, // appends the next page
};

struct Tap {
    Action action = Action::None;
    std::shared_ptr<NewsUnit> item;
    bool markRead = false; // the item goes into the read list first
    bool operator==(const Tap&) const = default;
};

// Timelines: the load-more section (while the footer exists), day heads inert, row r > 0 item
// r - 1 of the day, marked read. Question channels: section 0 row r opens rollArray[r] unmarked;
// in section 1 only the load-more row acts. Other lists: section 0 (focus picture and headline)
// opens rollArray[0] unmarked; section 1 row r is listArray[r], an ad row inert, any other item
// marked read; the row after the last item loads more while the footer exists.
Tap tapAt(const NewsListTable& table, int section, int row);

}
