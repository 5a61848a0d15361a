/*
 * Turns a table position into a tap's result by reading the table alone; nothing is opened, marked
 * or loaded here. The layout decides which branch reads the position.
 */
#include "News/Lists/NewsListTaps.h"

#include "Model/Entity/NewsUnit.h"

namespace NewsListTaps {

namespace {

Tap loadMore() { return { Action::LoadMore, nullptr, false }; }

Tap open(std::shared_ptr<NewsUnit> item, bool markRead)
{
    if (!item)
        return {};
    return { Action::Open, std::move(item), markRead };
}

}

Tap tapAt(const NewsListTable& table, int section, int row)
{
    if (table.isTimeline()) {
        if (section == static_cast<int>(table.timeArray.size()))
            return table.hasMore ? loadMore() : Tap {};
        const auto& items = table.dayItems(section);
        // Row 0 is the day head, so with three items row 3 opens items[2] and row 4 does nothing.
        if (row < 1 || row > static_cast<int>(items.size()))
            return {};
        return open(items[static_cast<size_t>(row - 1)], true);
    }
    if (section == 0) {
        const int index = table.style == 2 ? row : 0;
        if (row < 0 || index >= static_cast<int>(table.rollArray.size()))
            return {};
        return open(table.rollArray[static_cast<size_t>(index)], false);
    }
    if (section != 1 || row < 0)
        return {};
    // Tested before the style check, so question channels can load more too; with 20 items, row 20
    // is this row.
    if (row == static_cast<int>(table.listArray.size()))
        return table.hasMore ? loadMore() : Tap {};
    if (table.style == 2)
        return {};
    auto item = table.newsAt(section, row);
    if (!item || item->intFunc == 18)
        return {};
    return open(std::move(item), true);
}

}
