/*
 * Works out what an article screen asks for, lays out and opens, as functions that keep no state
 * between calls. The table functions build on one another: numberOfSections limits numberOfRows,
 * numberOfRows limits rowKind, and rowKind picks the branch in tapAt, so an index out of range
 * ends as no rows, Row::None or TapAction::None. Vote sections sit in the middle of the table and
 * shift those behind them, so the section numbers used by these functions and statementSection
 * have to change together.
 */
#include "News/Detail/ArticleLayout.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/net/UrlQuery.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace ArticleLayout {

std::string idText(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return {};
}

std::string articleAddress(const AddressInputs& in)
{
    if (in.showPaper) {
        return net::UrlQuery(in.server + "/kavu/paper.php")
            .add("m", "detail")
            .add("date", in.paperTime)
            .add("id", in.strId)
            .add("banci", in.paperbanci)
            .str();
    }
    if (!in.collecturl.empty())
        return in.collecturl;
    net::UrlQuery address(in.server + "/kavu/news.php");
    address.add("m", "detail").add("id", in.strId);
    if (in.fromSubject)
        address.add("src", "zt").add("srcid", in.subid);
    return address.str();
}

std::string headerTitle(const std::string& title)
{
    return base::Text::trim(title);
}

HeaderFrames headerFrames(const std::string& leadtitle, const std::string& title, const std::string& subtitle,
    double screenWidth, double titleX, double titleWidth)
{
    HeaderFrames frames;
    const double sideWidth = screenWidth - 64;
    // y is the top of the next text. A lead title measured 18 high puts the title at 18 + 14 = 32;
    // a title measured 27 high then moves y to 72, a subtitle of 16 moves it to 92, and the header
    // is 137 high.
    double y = 10;
    if (!leadtitle.empty()) {
        double t = SystemUtils::heightForString_withFont_withWidth(leadtitle, ui::Font::systemFont(15), sideWidth);
        frames.leadtitle = { 32, 10, sideWidth, t + 1 };
        y = t + 4 + 10;
    }
    double T = SystemUtils::heightForString_withFont_withWidth(headerTitle(title), ui::Font::boldSystemFont(22), titleWidth);
    frames.title = { titleX, y, titleWidth, T + 10 };
    y += T + 10 + 3;
    if (!subtitle.empty()) {
        double u = SystemUtils::heightForString_withFont_withWidth(subtitle, ui::Font::systemFont(13), sideWidth);
        frames.subtitle = { 32, y, sideWidth, u + 1 };
        y += u + 4;
    }
    frames.height = y + 45;
    return frames;
}

namespace {

int64_t voteCount(const TableInputs& in) { return static_cast<int64_t>(in.voteRows.size()); }

bool showsHotComments(const NewsDetailUnit& article)
{
    // Only an odd positive cmtstyle shows the section: 1 and 3 do, 0 and 2 do not.
    return article.cmtstyle > 0 && article.cmtstyle % 2 == 1 && !article.cmts.empty();
}

bool showsPaperPictures(const TableInputs& in) { return in.showPaper && !in.article->imgs.empty(); }

}

int64_t numberOfSections(const TableInputs& in)
{
    // With two votes there are 9 sections: 0 to 2 are fixed, 3 and 4 are the votes, 5 is the
    // statement, 6 the comments, 7 the advertisement and 8 the related news.
    return in.article ? 7 + voteCount(in) : 0;
}

int64_t statementSection(const TableInputs& in) { return 3 + voteCount(in); }

int64_t numberOfRows(const TableInputs& in, int64_t section)
{
    // Past this check the article exists and the section is in range, which the index into
    // voteRows and the final return for related news rely on.
    if (!in.article || section < 0 || section >= numberOfSections(in))
        return 0;
    const NewsDetailUnit& article = *in.article;
    const int64_t n = voteCount(in);
    if (section == 0)
        return 0;
    if (section == 1)
        return showsPaperPictures(in) ? static_cast<int64_t>(article.imgs.size()) : 0;
    if (section == 2)
        return in.hasVideo ? 3 : 2;
    if (section < 3 + n)
        return in.voteRows[static_cast<size_t>(section - 3)];
    if (section == 3 + n)
        return 1;
    // Three comments give five rows: the header at 0, the comments at 1 to 3 and the closing row
    // at 4.
    if (section == 4 + n)
        return showsHotComments(article) ? static_cast<int64_t>(article.cmts.size()) + 2 : 0;
    if (section == 5 + n)
        return article.adBlockUnit ? 1 : 0;
    return article.relation.empty() ? 0 : static_cast<int64_t>(article.relation.size()) + 1;
}

Row rowKind(const TableInputs& in, int64_t section, int64_t row)
{
    // A row that passes exists, so the branches below need no checks for empty content, and tapAt
    // can dereference the article for any kind but None.
    if (row < 0 || row >= numberOfRows(in, section))
        return Row::None;
    const int64_t n = voteCount(in);
    if (section == 1)
        return Row::PaperPicture;
    if (section == 2) {
        if (row == 0)
            return Row::Abstract;
        return in.hasVideo && row == 1 ? Row::Video : Row::Body;
    }
    if (section < 3 + n)
        return Row::VoteRow;
    if (section == 3 + n)
        return Row::Statement;
    if (section == 4 + n) {
        if (row == 0)
            return Row::CommentHeader;
        return row == numberOfRows(in, section) - 1 ? Row::CommentMore : Row::Comment;
    }
    if (section == 5 + n)
        return Row::Ad;
    return row == 0 ? Row::RelationHeader : Row::Relation;
}

ui::Size pictureSize(double width, double height, double screenWidth)
{
    double w = width / 2;
    double h = height / 2;
    // Only the width is limited, so a tall picture keeps its full halved height. The width test
    // before dividing matters where the screen is narrower than 20 points and the picture has no
    // width.
    if (w > screenWidth - 20) {
        w = screenWidth - 20;
        h = width > 0 ? w / width * height : 0;
    }
    return { w, h };
}

namespace {

double introHeight(const std::string& intro, double width)
{
    return SystemUtils::heightForString_withFont_withWidth(intro, ui::Font::systemFont(13), width);
}

}

PaperPictureRow paperPictureRow(const PaperContentImageEntity& image, double screenWidth)
{
    const ui::Size shown = pictureSize(image.width, image.height, screenWidth);
    const double x = (screenWidth - shown.width) / 2;
    PaperPictureRow row { .url = image.urlString, .picture = { x, 10, shown.width, shown.height }, .intro = image.intro };
    // For a picture shown 200 high, the row starts at 220; an intro measured 16 high stands at 216
    // and brings the row to 242, which leaves 10 below the measured text.
    row.height = shown.height + 20;
    if (!image.intro.empty()) {
        const double intro = introHeight(image.intro, shown.width);
        row.introFrame = { x, shown.height + 16, shown.width, intro + 1 };
        row.height += intro + 6;
    }
    return row;
}

PaperPictureRow paperPictureRow(const NewsDetailUnit& article, int64_t index, double screenWidth)
{
    // imgs holds variants: get_if gives null when the entry is not a record, and a null record
    // pointer is caught below. Either case, like an index out of range, yields a row built from a
    // default image.
    const auto* record = index >= 0 && static_cast<size_t>(index) < article.imgs.size()
        ? std::get_if<std::shared_ptr<PaperContentImageEntity>>(&article.imgs[static_cast<size_t>(index)])
        : nullptr;
    return paperPictureRow(record && *record ? **record : PaperContentImageEntity(), screenWidth);
}

AdRow adRow(const BlockUnit& ad)
{
    // Only the row is rounded: a ratio of 0.333 gives a picture 99.9 high in a row of 99 + 21 =
    // 120.
    return { .url = ad.thumbImgaeUrl, .picture = { 10, 10, 300, ad.ratio * 300 }, .height = std::floor(ad.ratio * 300) + 21 };
}

RelationRow relationRow(const NewsUnit& item)
{
    RelationRow related { .row = NewsRowLayout::onePictureRow(item), .thumb = item.thumbImgaeUrl };
    auto& row = related.row;
    // The comment mark where the lists put it; the date where the lists put the like mark.
    const double commentX = row.hasPicture ? 105 : 10;
    const double dateX = row.hasPicture ? 190 : 95;
    row.cmtIcon = { commentX, 62, 10, 10 };
    row.cmtLabel = { commentX + 13, 57, 60, 20 };
    row.dateIcon = { dateX, 62, 10, 10 };
    row.dateLabel = { dateX + 13, 57, 90, 20 };
    row.goodIcon = row.goodLabel = {};
    row.goodText.clear();
    row.height = kRelationRowHeight;
    if (!row.tagMode)
        related.dateText = DataTime::getPostBarTimeAction(item.ntime);
    return related;
}

double bodyRowHeight(double contentHeight, bool bodyEmpty)
{
    if (bodyEmpty)
        return 0;
    return std::floor(contentHeight) + 1;
}

double titleHeaderHeight(double titleHeight, bool showBarr)
{
    double whole = std::floor(titleHeight);
    return showBarr ? whole - 14 : whole + 1;
}

Tap tapAt(const TableInputs& in, int64_t section, int64_t row)
{
    Tap tap;
    switch (rowKind(in, section, row)) {
    case Row::PaperPicture:
        tap.action = TapAction::PaperPicture;
        break;
    case Row::VoteRow:
        tap.action = TapAction::Vote;
        break;
    case Row::CommentHeader:
    case Row::Comment:
    case Row::CommentMore:
        tap.action = TapAction::HotComment;
        break;
    case Row::Ad:
        tap.action = TapAction::Open;
        tap.item = in.article->adBlockUnit;
        break;
    case Row::Relation: {
        // Row 0 is the heading, so row 1 opens relation[0]. intFunc has to be read before item is
        // moved into the tap.
        auto item = in.article->relation[static_cast<size_t>(row - 1)];
        tap.action = TapAction::Open;
        tap.markRead = item->intFunc != 18;
        tap.item = std::move(item);
        break;
    }
    default:
        break;
    }
    return tap;
}

}
