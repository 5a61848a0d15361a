/*
 * Answers a table's questions about sections, rows, cell kinds, heights and taps from the list's
 * fields, without touching a view. The methods hang together by position: numberOfSections and
 * numberOfRows define which positions exist, isLoadMore, newsAt and questionAt resolve them, and
 * kindAt, rowHeight and tapAt build on those. Nothing is cached, so a change to the fields shows
 * in the next answer, and the table has to be reloaded to match. A new row kind needs a matching
 * change in kindAt, rowHeight and reuseIdentifier.
 */
#include "News/Lists/NewsListTable.h"

#include "Community/QuestionRowLayout.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NavsView.h"
#include "News/Lists/NewsRowLayout.h"

namespace {

// Lives as long as the program, so dayItems can return a reference even when there is no such day.
const std::vector<std::shared_ptr<NewsUnit>> noItems;

bool hasPicsList(const NewsUnit& item)
{
    return item.hasPics || !item.pics.empty();
}

}

const char* NewsListTable::reuseIdentifier(RowKind kind)
{
    switch (kind) {
    case RowKind::FocusPicture: return "CellAddsPic";
    case RowKind::Headline: return "CellAbstract";
    case RowKind::BigPicture: return "CellWindow";
    case RowKind::OnePicture: return "CellOne";
    case RowKind::MultiPicture: return "CellMP";
    case RowKind::CommentStyle: return "CellMINI";
    case RowKind::PictureStyle: return "CellJOKE";
    case RowKind::PeriodStyle: return "CellREAL";
    case RowKind::Navigation: return "CellIdNaviview";
    case RowKind::Question: return "CellAskAnswer";
    case RowKind::TimelineItem: return "CellMessage";
    case RowKind::Day: return "CellHead";
    case RowKind::LoadMore: return "CellFresh";
    case RowKind::None: break;
    }
    return "";
}

int NewsListTable::numberOfSections() const
{
    if (isTimeline())
        return static_cast<int>(timeArray.size()) + (hasMore ? 1 : 0);
    return 2;
}

int NewsListTable::numberOfRows(int section) const
{
    if (isTimeline()) {
        if (section == static_cast<int>(timeArray.size()))
            return 1;
        // The extra row is the day's own heading at row 0, so a day with three items has rows 0 to
        // 3.
        return static_cast<int>(dayItems(section).size()) + 1;
    }
    if (section == 0) {
        if (style == 2)
            return static_cast<int>(rollArray.size());
        // A search result of a timeline channel lists no head.
        if (fromSearch && (style == 3 || style == 4))
            return 0;
        // The two head rows, picture and headline, both show the first roll item; without one the
        // section is empty.
        return rollArray.empty() ? 0 : 2;
    }
    // An empty list shows no load-more row either, even if hasMore is set.
    if (listArray.empty())
        return 0;
    // With 20 items and hasMore set there are 21 rows, and row 20 is the load-more row.
    return static_cast<int>(listArray.size()) + (hasMore ? 1 : 0);
}

const std::vector<std::shared_ptr<NewsUnit>>& NewsListTable::dayItems(int section) const
{
    if (section < 0 || section >= static_cast<int>(timeArray.size()))
        return noItems;
    auto found = timeDic.find(timeArray[static_cast<size_t>(section)]);
    return found == timeDic.end() ? noItems : found->second;
}

bool NewsListTable::isLoadMore(int section, int row) const
{
    // Needs no check of hasMore, because numberOfSections counts the section after the last day
    // only when hasMore is set.
    if (isTimeline())
        return section == static_cast<int>(timeArray.size());
    return section == 1 && hasMore && row == static_cast<int>(listArray.size());
}

std::shared_ptr<NewsUnit> NewsListTable::newsAt(int section, int row) const
{
    if (isLoadMore(section, row))
        return nullptr;
    if (isTimeline()) {
        const auto& items = dayItems(section);
        // Row 0 is the day heading, so item rows count from 1 and row 1 is items[0].
        if (row < 1 || row > static_cast<int>(items.size()))
            return nullptr;
        return items[static_cast<size_t>(row - 1)];
    }
    // Only a question channel has items of its own in section 0; the head rows of other channels
    // give null here.
    if (section == 0)
        return style == 2 && row >= 0 && row < static_cast<int>(rollArray.size()) ? rollArray[static_cast<size_t>(row)] : nullptr;
    if (row < 0 || row >= static_cast<int>(listArray.size()))
        return nullptr;
    // A list row holds one of several types; get_if gives null when this one is not a news item,
    // so no exception is thrown.
    auto* news = std::get_if<std::shared_ptr<NewsUnit>>(&listArray[static_cast<size_t>(row)]);
    return news ? *news : nullptr;
}

std::shared_ptr<AskInfoDetailEntity> NewsListTable::questionAt(int section, int row) const
{
    if (isTimeline() || section != 1 || style != 2 || row < 0 || row >= static_cast<int>(listArray.size()))
        return nullptr;
    auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&listArray[static_cast<size_t>(row)]);
    return question ? *question : nullptr;
}

// The order of the tests decides: a navigation item keeps its kind under any list style, and the
// list style outranks the item's own pictures and show_type. An item with pictures and show_type 2
// is therefore a multi-picture row.
NewsListTable::RowKind NewsListTable::itemKind(const NewsUnit& item) const
{
    if (item.isNav)
        return RowKind::Navigation;
    switch (newsstyle) {
    case 2: return RowKind::CommentStyle;
    case 1: return RowKind::PictureStyle;
    case 3: return RowKind::PeriodStyle;
    default: break;
    }
    if (hasPicsList(item))
        return RowKind::MultiPicture;
    if (item.show_type == 2)
        return RowKind::BigPicture;
    return RowKind::OnePicture;
}

NewsListTable::RowKind NewsListTable::kindAt(int section, int row) const
{
    // Load-more is ruled out first, since its position lies past the items and would otherwise be
    // taken for a day heading or a question.
    if (isLoadMore(section, row))
        return RowKind::LoadMore;
    if (isTimeline())
        return row == 0 ? RowKind::Day : RowKind::TimelineItem;
    if (section == 0) {
        if (style == 2)
            return RowKind::BigPicture;
        return row == 0 ? RowKind::FocusPicture : RowKind::Headline;
    }
    if (style == 2)
        return RowKind::Question;
    auto item = newsAt(section, row);
    return item ? itemKind(*item) : RowKind::None;
}

double NewsListTable::rowHeight(int section, int row) const
{
    if (isTimeline()) {
        if (section == static_cast<int>(timeArray.size()))
            return 70;
        if (row == 0)
            return 40;
        auto item = newsAt(section, row);
        // Measured with the same layout code family that fills the cells; an item that is not
        // found gives a row of height 0.
        return item ? NewsRowLayout::timelineRow(*item, width).height : 0;
    }
    if (section == 0) {
        if (rollArray.empty())
            return 0;
        if (style == 2) {
            auto item = newsAt(section, row);
            // The top items of a question channel are measured without the tag, as the cell source
            // also draws them.
            return item ? NewsRowLayout::bigPictureRow(*item, false, width).height : 0;
        }
        if (row == 0)
            return 160;
        if (row == 1)
            return NewsRowLayout::headlineRow(*rollArray.front(), width).height;
        return 0;
    }
    if (isLoadMore(section, row))
        return 70;
    if (style == 2) {
        auto question = questionAt(section, row);
        // The last question is measured differently only when no load-more row follows it.
        bool last = row == static_cast<int>(listArray.size()) - 1;
        return question ? QuestionRowLayout::questionRow(*question, width).height(!hasMore && last) : 0;
    }
    auto item = newsAt(section, row);
    if (!item)
        return 0;
    // The heights are tested in their own order, which is not the order of the row kinds: a
    // `pics` list without an address takes the multi-picture cell and the height of a plain row.
    if (item->isNav) {
        // An item marked as navigation that is not a BlockUnit is measured with a default block's
        // ratio, matching the block the cell source makes for it.
        auto block = std::dynamic_pointer_cast<BlockUnit>(item);
        return NavsView::navsheight({ block ? block : std::make_shared<BlockUnit>() }, width);
    }
    if (newsstyle == 2)
        return NewsRowLayout::miniCommentRow(item->abstract).height;
    if (newsstyle == 1)
        return 220;
    // Covers the period style, 3, and any other style not handled above, so the rest of the method
    // sees only newsstyle 0.
    if (newsstyle != 0)
        return 87;
    if (!item->pics.empty())
        return NewsRowLayout::multiPictureRow(*item, width).height;
    // The flag asks for the tagged layout when func is "zt", the same test the cell source uses to
    // show the tag.
    if (item->show_type == 2)
        return NewsRowLayout::bigPictureRow(*item, item->func == "zt", width).height;
    // Every other item, the ad row too, is a one-picture row as high as its content.
    return NewsRowLayout::onePictureRow(*item).height;
}

bool NewsListTable::showsAreaHead(int section) const
{
    return section == 1 && !fromSearch && typeName == "本地";
}

double NewsListTable::headerHeight(int section) const
{
    // The load-more section of a timeline gets a 20 pt gap above it; this comes before the area
    // head test.
    if (isTimeline() && section == static_cast<int>(timeArray.size()))
        return 20;
    return showsAreaHead(section) ? 56 : 0;
}

NewsListTable::Tap NewsListTable::tapAt(int section, int row) const
{
    if (isLoadMore(section, row))
        return { TapAction::LoadMore, nullptr };
    if (!isTimeline() && section == 0) {
        // Both head rows show the first focus item; a question channel lists its top items.
        size_t index = style == 2 ? static_cast<size_t>(row) : 0;
        // The row is checked for being negative before the index is used, since a negative row
        // cast to size_t would be a huge number.
        if (row < 0 || index >= rollArray.size())
            return {};
        return { TapAction::Open, rollArray[index] };
    }
    if (!isTimeline() && style == 2)
        return {};
    auto item = newsAt(section, row);
    // Day headings arrive here as null, and items whose intFunc is 18 are left without an action.
    if (!item || item->intFunc == 18)
        return {};
    return { TapAction::MarkReadAndOpen, item };
}
