/*
 * Works out the frames, texts and height of each row kind from the item, without touching a view.
 * Apart from the one-picture row, whose frames are fixed, the functions measure their text first,
 * place the parts below it and derive the height from the same measurement. An offset changed in
 * one place therefore has to be carried through to the frames below it and to the height.
 */
#include "News/Lists/NewsRowLayout.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/SystemUtils.h"
#include "Model/Util/TextBounds.h"
#include "platform/base/Text.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>

namespace NewsRowLayout {

bool emptyAdRow(const NewsUnit& item)
{
    return item.intFunc == 18 && item.title.empty() && item.thumbImgaeUrl.empty() && item.iconStr.empty();
}

std::string countText(std::string_view count)
{
    // "9999" stays as it is and "10000" becomes "9999+"; the text itself is returned below the
    // limit, not the parsed number.
    return base::Text::intValue(count) > 9999 ? std::string("9999+") : std::string(count);
}

OnePictureRow onePictureRow(const NewsUnit& item)
{
    OnePictureRow row;
    row.title = item.title;
    row.hasPicture = !item.thumbImgaeUrl.empty();
    if (row.hasPicture) {
        int cut = SystemUtils::getStringlimitIndex_string(22, row.title);
        // -1 means the title needs no cut. It must be caught before the cast, which would turn it
        // into a huge length.
        if (cut != -1)
            row.title = base::Text::substringTo(row.title, static_cast<size_t>(cut));
        row.cmtIcon = { 105, 62, 10, 10 };
        row.cmtLabel = { 118, 57, 40, 20 };
        row.goodIcon = { 173, 62, 10, 10 };
        row.goodLabel = { 186, 57, 40, 20 };
    } else {
        row.cmtIcon = { 10, 62, 10, 10 };
        row.cmtLabel = { 23, 57, 40, 20 };
        row.goodIcon = { 110, 62, 10, 10 };
        row.goodLabel = { 123, 57, 40, 20 };
    }
    row.videoTag = item.iconStr == "video";
    // A "video" item is kept out of tag mode, so it still shows its counts and has its date at the
    // right.
    row.tagMode = !item.iconStr.empty() && !row.videoTag;
    if (row.tagMode) {
        row.tagText = item.iconStr;
        // With a picture, these are the same places as the comment icon's and label's left edge,
        // so the date can only stand here because tag mode leaves the count texts empty.
        row.dateIcon = { 105, 62, 10, 10 };
        row.dateLabel = { 118, 57, 90, 20 };
    } else {
        row.dateIcon = { 237, 62, 10, 10 };
        row.dateLabel = { 250, 57, 90, 20 };
        row.cmtText = countText(item.cmtnum);
        row.goodText = countText(item.good);
    }
    row.marks = !emptyAdRow(item);
    row.height = row.marks ? 87 : 70;
    return row;
}

BigPictureRow bigPictureRow(const NewsUnit& item, bool tagMode, double width)
{
    BigPictureRow row;
    double h = TextBounds::heightShown(item.title, ui::Font::boldSystemFont(17), width - 40);
    row.titleHeight = h;
    row.title = { 10, 160, width - 40, h + 1 };
    // m is the top of the labels and k that of the icons, 2 points lower. For a title 40 high, m
    // is 210 and k is 212, the card runs from 15 to 250, the line lies at 249.5 and the row is 250
    // high.
    double m = h + 170;
    double k = h + 172;
    row.tagMode = tagMode;
    if (tagMode) {
        row.tag = { 270, m, 30, 16 };
        row.timeIcon = { 10, k, 10, 10 };
        row.timeLabel = { 23, m, 100, 14 };
    } else {
        row.cmtText = item.cmtnum;
        row.goodText = item.good;
        row.cmtIcon = { 10, k, 10, 10 };
        row.cmtLabel = { 23, m, 60, 14 };
        row.goodIcon = { 110, k, 10, 10 };
        row.goodLabel = { 123, m, 60, 14 };
        row.timeIcon = { 210, k, 10, 10 };
        row.timeLabel = { 223, m, 80, 14 };
    }
    row.card = { 10, 15, width - 20, h + 195 };
    row.line = { 10, h + 209.5, width - 20, 0.5 };
    row.height = h + 210;
    return row;
}

MultiPictureRow multiPictureRow(const NewsUnit& item, double width)
{
    MultiPictureRow row;
    double h = TextBounds::heightShown(item.title, ui::Font::boldSystemFont(17), width - 20);
    row.title = { 10, 10, width - 20, h + 1 };
    // Top of the pictures. A title 20 high gives y = 41, pictures down to 113, labels at 126, the
    // line at 149.5 and a height of 150. The picture space is kept even when the item has no
    // pictures.
    double y = h + 21;
    const double xs[] = { 10, 112, 214 };
    for (size_t i = 0; i < item.pics.size() && i < 3; ++i)
        row.pictures.push_back({ xs[i], y, 96, 72 });
    row.cmtText = countText(item.cmtnum);
    row.goodText = countText(item.good);
    row.cmtIcon = { 10, y + 87, 10, 10 };
    row.cmtLabel = { 23, y + 85, 60, 14 };
    row.goodIcon = { 110, y + 87, 10, 10 };
    row.goodLabel = { 123, y + 85, 60, 14 };
    row.timeIcon = { 210, y + 87, 10, 10 };
    row.timeLabel = { 223, y + 85, 90, 14 };
    row.line = { 10, y + 108.5, width - 20, 0.5 };
    row.height = h + 130;
    return row;
}

TimelineRow timelineRow(const NewsUnit& item, double width)
{
    TimelineRow row;
    row.time = DataTime::get12TimeAction(item.ntime);
    auto timeFont = ui::Font::boldSystemFont(16);
    // The cap keeps a long time text inside the row: at width 320 it is at most 270, so timeView
    // ends at 15 + 288 = 303.
    double tw = std::min(ui::TextMeasurer::current().widthOfLine(row.time, timeFont), width - 50);
    row.timeView = { 15, 12, tw + 18, 20 };
    row.timeLabel = { 10, 0, tw + 5, 20 };
    double h = TextBounds::heightShown(item.title, ui::Font::boldSystemFont(17), width - 50);
    row.title = { 30, 38, width - 50, h + 1 };
    // From here y is the bottom of what has been placed so far, starting with the title's.
    double y = h + 1 + 38;
    // A single picture counts as none here: the row then shows the abstract, if there is one, and
    // gets no picture frame.
    if (item.pics.size() < 2) {
        if (!item.abstract.empty()) {
            double a = TextBounds::heightShown(item.abstract, ui::Font::systemFont(13), width - 50);
            row.showsAbstract = true;
            // The abstract is held to 32 points. Measured at 20 it gets 21 and y grows by 26;
            // measured at 40 it gets 32 and y grows by 37, in both cases the 5 point gap plus the
            // frame's height.
            row.abstract = { 30, y + 5, width - 50, a > 32 ? 32 : a + 1 };
            y += a > 32 ? 37 : a + 6;
        }
    } else {
        const double xs[] = { 30, 122, 214 };
        for (size_t i = 0; i < item.pics.size() && i < 3; ++i)
            row.pictures.push_back({ xs[i], y + 10, 85, 65 });
        // 10 above the pictures, 65 for them and 5 below.
        y += 80;
    }
    y += 14;
    // Needs the final y, since the left strip and its line span the whole row. With a title 20
    // high and nothing under it, y is 73 and the card is 47 high.
    row.leftView = { 0, 0, 20.75, y };
    row.leftLine = { 19.25, 0, 1.5, y };
    row.card = { 10, 26, width - 20, y - 26 };
    row.height = y;
    return row;
}

MiniCommentRow miniCommentRow(std::string_view abstract)
{
    MiniCommentRow row;
    double m = TextBounds::heightShown(abstract, ui::Font::systemFont(17), 270);
    row.textHeight = m;
    // For a text 40 high the content is 40 + 10 + 7.5 = 57.5 and the row 40 + 6 + 52 = 98.
    row.contentHeight = m + 10 + m * 3 / 16;
    row.height = m + (m / 20) * 3 + 52;
    return row;
}

HeadlineRow headlineRow(const NewsUnit& item, double width)
{
    HeadlineRow row;
    double h = TextBounds::heightShown(item.title, ui::Font::boldSystemFont(19), width - 40);
    row.tag = { 0, 12, 11, 25 };
    row.title = { 22, 12, width - 40, h + 1 };
    double u = h + 1 + 12;
    if (!item.abstract.empty()) {
        // The text is shortened first and then measured with the drawing attributes, whose line
        // spacing adds to the height. The width of 260 must match the abstract frame's below.
        double a = SystemUtils::heightForAttributedString_withWidth(headlineAbstract(TextBounds::shown(item.abstract, TextBounds::kRowTextCharacters)), 260);
        row.hasAbstract = true;
        row.quote = { 22, u + 8, 14, 12 };
        row.abstract = { 42, u + 8, 260, a + 1 };
        // Moves the marks below the abstract. With a title 23 high, u is 36 and the row 66; an
        // abstract 30 high makes them 76 and 106.
        u += a + 10;
    }
    row.cmtIcon = { 42, u + 8, 10, 10 };
    row.cmtLabel = { 55, u + 6, 60, 14 };
    row.goodIcon = { 130, u + 8, 10, 10 };
    row.goodLabel = { 143, u + 6, 60, 14 };
    row.timeIcon = { 218, u + 8, 10, 10 };
    row.timeLabel = { 231, u + 6, 80, 13 };
    row.cmtText = countText(item.cmtnum);
    row.goodText = countText(item.good);
    row.line = { 0, u + 29.5, width, 0.5 };
    row.height = u + 30;
    return row;
}

ui::AttributedString headlineAbstract(const std::string& text)
{
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(13);
    attributes.foregroundColor = ui::Color::fromRGB255(122, 122, 122);
    ui::ParagraphStyle style;
    style.lineSpacing = 3;
    attributes.paragraphStyle = style;
    return ui::AttributedString(text, attributes);
}


}
