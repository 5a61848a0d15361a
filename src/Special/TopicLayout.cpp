/*
 * Works out the frames, texts and heights of the topic page's rows from model objects and a width,
 * without touching a view. blockRowHeight() ties it together: it picks by the block's style and,
 * for grids and timelines, reads the height from the same function that places the parts. It must
 * stay in step with rowsInBlock(): a style counted as one row is measured as a whole block, and
 * the extra row of a comments block has its own height. No state is kept here between calls.
 */
#include "Special/TopicLayout.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/TextBounds.h"
#include "News/Detail/CommentRule.h"
#include "News/Lists/NavsView.h"
#include "Special/EnrollLayout.h"
#include "Special/TopicVoteLayout.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace TopicLayout {

namespace {

// An item may hold something other than a news unit, or a news unit of another class; both give
// null, so callers must test the result.
template<typename T>
std::shared_ptr<T> itemAs(const SpecialType::Item& item)
{
    auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
    return row ? std::dynamic_pointer_cast<T>(*row) : nullptr;
}

constexpr double kTypeButtonWidth = 70;
constexpr double kTypeButtonHeight = 30;
constexpr double kTileWidth = 145;
constexpr double kTileHeight = 143.75;

}

int numberOfSections(const std::string& stitle, size_t blocks)
{
    return stitle.empty() ? 0 : int(blocks) + 1;
}

int rowsInBlock(const SpecialType& block)
{
    switch (block.style) {
    case ColourTags:
    case Navigation:
    case PictureGrid:
    case VideoGrid:
    case Enrolment:
        return 1;
    case Comments:
        return int(block.array.size()) + 1;
    default:
        return int(block.array.size());
    }
}

double headerHeight(size_t blocks) { return blocks >= 2 ? 30 : 0; }

TypeBar typeBar(size_t blocks, int32_t showtype, double width)
{
    TypeBar bar;
    if (blocks <= 1 || showtype == 0)
        return bar;
    // Rounds up to full rows of four: 5 blocks give (5 + 3) / 4 = 2 rows, and a bar 2 x 30 + 3 x
    // 10 = 90 high.
    const size_t rows = (blocks + 3) / 4;
    bar.frame = { 0, 0, width, rows * kTypeButtonHeight + (rows + 1) * 10.0 };
    // The width left by four buttons is shared among five gaps. At 320 the gap is (320 - 280) / 5
    // = 8, so button 5, in column 1 of row 1, stands at x 70 + 2 x 8 = 86 and y 30 + 2 x 10 = 50.
    const double gap = (width - 4 * kTypeButtonWidth) / 5;
    for (size_t i = 0; i < blocks; ++i) {
        const double column = double(i % 4);
        const double row = double(i / 4);
        bar.buttons.push_back({ column * kTypeButtonWidth + gap * (column + 1), row * kTypeButtonHeight + (row + 1) * 10,
            kTypeButtonWidth, kTypeButtonHeight });
    }
    return bar;
}

ui::Rect typeTitleRoom(const std::string& name, ui::Size button)
{
    const ui::Rect whole { 0, 0, button.width, button.height };
    const double width = ui::TextMeasurer::roundedUp(ui::TextMeasurer::current().widthOfLine(name, ui::Font::systemFont(kTypeTitleFontSize)));
    return width <= button.width ? whole : whole.inset(kTypeTitleInset, 0);
}

BannerRow bannerRow(const std::string& abstract, std::optional<ui::Size> picture, double width)
{
    BannerRow row;
    // Scales the picture to the banner's width: 640 x 200 becomes 320 x 100. The width test avoids
    // a division by zero; without a usable size the waiting height stays.
    if (picture && picture->width > 0)
        row.pictureHeight = kBannerWidth * picture->height / picture->width;
    row.picture = { 0, 0, kBannerWidth, row.pictureHeight };
    const double a = TextBounds::heightShown(abstract, ui::Font::systemFont(13), width - 26);
    row.showsAbstract = picture.has_value();
    row.abstract = { 13, row.pictureHeight + 5, width - 26, a };
    // The abstract's height counts even while the abstract is hidden, so its room is there before
    // the picture arrives. The 15 is the 5 above it and 10 below.
    row.height = a + row.pictureHeight + 15;
    return row;
}

NewsRow newsRow(const NewsUnit& item)
{
    NewsRow news;
    // Starts from the list's row and then changes what the topic shows differently, so a change to
    // the list's frames shows here too.
    news.row = NewsRowLayout::onePictureRow(item);
    news.showsDateMarks = !news.row.tagMode;
    if (news.showsDateMarks)
        news.dateText = DataTime::getPostBarTimeAction(item.ntime);
    else
        news.row.cmtText.clear();
    news.row.goodText.clear();
    // Replaces the list's own height and must equal the default in blockRowHeight(), which returns
    // 87 without calling this function.
    news.row.height = 87;
    return news;
}

double colourBlockHeight(size_t items)
{
    static constexpr double heights[] = { 79, 95, 175, 167, 245 };
    // The test comes before the index: with no items, items - 1 would wrap round to a huge number.
    // Three items read heights[2], 175.
    return hasColourBlockLayout(items) ? heights[items - 1] : 87;
}

bool hasColourBlockLayout(size_t items) { return items >= 1 && items <= 5; }

ui::Rect colourBlockTitleFrame(bool abstractShown)
{
    return abstractShown ? ui::Rect { 10, 14, 294, 26 } : ui::Rect { 10, 10, 294, 59 };
}

Grid grid(size_t items, double width)
{
    Grid grid;
    // An odd last tile still takes a full row: 5 items make 3 rows, 3 x 143.75 + 4 x 10 = 471.25
    // high. An empty grid is still 10 high.
    const double rows = double((items + 1) / 2);
    grid.height = rows * kTileHeight + (rows + 1) * 10;
    // Three equal gaps surround two tiles: at 320 each is (320 - 290) / 3 = 10, which puts the
    // second column at 145 + 20 = 165.
    const double gap = (width - 2 * kTileWidth) / 3;
    for (size_t i = 0; i < items; ++i) {
        const double column = double(i % 2);
        const double row = double(i / 2);
        grid.tiles.push_back({ column * kTileWidth + gap * (column + 1), row * kTileHeight + (row + 1) * 10, kTileWidth, kTileHeight });
    }
    return grid;
}

int gridTag(int32_t style, int section, int index)
{
    // Tile 3 of section 2 is 1003 for pictures and 1203 for videos. Within a style tags stay
    // distinct only while a block has no more tiles than its factor.
    return index + section * (style == VideoGrid ? 600 : 500);
}

std::string timestrStyle7(std::optional<base::Date> date)
{
    if (!date)
        return {};
    const std::string day = base::DateFormat::format(*date, "MM-dd");
    const std::string time = base::DateFormat::format(*date, "HH:mm");
    // Midnight is taken to mean that only the day is known, so an item set for exactly 00:00 shows
    // no time either.
    return time == "00:00" ? day : day + "\n" + time;
}

TimelineRow timelineRow(const NewsUnit& item, bool first, bool last, double width)
{
    TimelineRow row;
    row.time = timestrStyle7(item.ndate);
    // The 68 is the title's left edge at 56 plus 12 kept free on the right.
    const double t = TextBounds::heightShown(item.title, ui::Font::boldSystemFont(16), width - 68);
    row.title = { 56, 12, width - 68, t + 1 };
    row.titleText = TextBounds::shown(item.title, TextBounds::kRowTextCharacters);
    // From here d is the lower edge of the content so far: the title starts at 12 and is t + 1
    // high. The picture or abstract starts 5 below it.
    double d = t + 13;
    const double y = d + 5;
    if (!item.thumbImgaeUrl.empty()) {
        row.showsThumb = true;
        row.thumb = { 56, y, 60, 45 };
        if (!item.abstract.empty()) {
            row.showsDesc = true;
            // Beside the picture, 120 is 56 + 60 and a gap of 4; the width leaves the same 12 free
            // on the right.
            row.desc = { 120, y, width - 132, 45 };
        }
        // The 5 above the picture and its height of 45. The abstract beside it is just as high and
        // adds nothing.
        d += 50;
    } else if (!item.abstract.empty()) {
        const double b = TextBounds::heightShown(item.abstract, ui::Font::systemFont(12), width - 68);
        // An abstract alone is at most 30 high; a lower one gets 1 pt to spare, so 15 becomes 16.
        const double shown = b > 30 ? 30 : b + 1;
        row.showsDesc = true;
        row.desc = { 56, y, width - 68, shown };
        d += shown + 3;
    }
    d += 10;
    // The first row's line starts at 22, behind the dot that covers 20 to 26, so none shows above
    // it. Other rows start at 0 to join the line of the row before.
    row.leftLine = first ? ui::Rect { 50, 22, 1, d - 22 } : ui::Rect { 50, 0, 1, d };
    row.bottomLine = { 51, d - 0.5, width - 61, 0.5 };
    // The last row's extra 15 lies below both lines. With a title 20 high and a picture, d is 33 +
    // 50 + 10 = 93, and the last row is 108 high.
    row.height = d + (last ? 15 : 0);
    return row;
}

double voteRowHeight(const NewsUnit& item)
{
    auto* vote = dynamic_cast<const VoteInfoUnit*>(&item);
    // An item that is no VoteInfoUnit gets the height of a news row.
    if (!vote)
        return 87;
    if (vote->tpl == "pk")
        return 160;
    if (vote->tpl != "vote")
        return 87;
    return TopicVoteLayout::commonRowHeight(*vote);
}

double enrolmentRowHeight(const SpecialType& block, bool hasSign)
{
    // The height does not depend on the screen's width.
    return EnrollLayout::form(block, hasSign, 320).height;
}

double commentMoreRowHeight(bool lastBlock) { return lastBlock ? 60 : 44; }

// The row must not be negative: only the upper end is checked. A row beyond the items, or an item
// of the wrong type, is 0 high in the styles that look at single items, apart from the "more" row
// of the comments.
double blockRowHeight(const SpecialType& block, int row, bool lastBlock, bool isLogin, double width)
{
    const size_t items = block.array.size();
    switch (block.style) {
    case ColourTags:
        return colourBlockHeight(items);
    case RichText: {
        auto text = row < int(items) ? itemAs<Subject_textEntity>(block.array[size_t(row)]) : nullptr;
        // The height is a text stored with the entity, not measured here.
        return text ? base::Text::doubleValue(text->height) : 0;
    }
    case Navigation: {
        // Items that are not blocks are left out before measuring, and with none left the row
        // closes to 0.
        std::vector<std::shared_ptr<BlockUnit>> navs;
        for (const auto& item : block.array) {
            if (auto nav = itemAs<BlockUnit>(item))
                navs.push_back(nav);
        }
        return navs.empty() ? 0 : NavsView::navsheight(navs, width);
    }
    case PictureGrid:
    case VideoGrid:
        return grid(items, width).height;
    case Timeline: {
        auto item = row < int(items) ? itemAs<NewsUnit>(block.array[size_t(row)]) : nullptr;
        return item ? timelineRow(*item, row == 0, row == int(items) - 1, width).height : 0;
    }
    case Votes: {
        auto item = row < int(items) ? itemAs<NewsUnit>(block.array[size_t(row)]) : nullptr;
        return item ? voteRowHeight(*item) : 0;
    }
    case Enrolment:
        // A block does not tell whether the form was sent, so this is the height before a
        // submission; the page's enrollRowHeight() takes the form's state into account.
        return enrolmentRowHeight(block, false);
    case Comments: {
        // This must come before the array is read: the "more" row's index is one past the last
        // comment.
        if (row >= int(items))
            return commentMoreRowHeight(lastBlock);
        auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&block.array[size_t(row)]);
        return comment && *comment ? CommentRule::commentRow(**comment, isLogin, width).height : 0;
    }
    default:
        return 87;
    }
}

}
