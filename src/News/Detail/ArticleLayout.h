#pragma once

#include "News/Lists/NewsRowLayout.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class BlockUnit;
class NewsDetailUnit;
class NewsUnit;
class PaperContentImageEntity;

// The article screen's decisions, apart from its views: the address it asks for, the texts of its
// header, the header's layout, the sections, rows and heights of its table and what a tap on a
// row opens. NewsDetailViewController and DetailTitleView apply them.
namespace ArticleLayout {

// --- The request ---

// The article id an opener hands over: a text as it is, a number as its digits, anything else
// (a null value) as "".
std::string idText(const nlohmann::json& value);

struct AddressInputs {
    std::string server {}; // "http://host:port"
    std::string strId {};
    bool showPaper = false;
    std::string paperTime {};
    std::string paperbanci {};
    std::string collecturl {}; // a favourite's own address
    bool fromSubject = false;
    std::string subid {};
};
// A printed-paper article always asks the paper address; otherwise a non-empty favourite address
// is asked unchanged; otherwise the news address, with the special topic appended when the article
// was opened from one.
std::string articleAddress(const AddressInputs& in);

// --- The header ---

// The frames DetailTitleView::setTitle gives its texts, and the header's height.
struct HeaderFrames {
    ui::Rect leadtitle; // empty without a lead title
    ui::Rect title;
    ui::Rect subtitle; // empty without a subtitle
    double height = 0;
};
// Lays out lead title (system 15), title (bold 22, in titleX and titleWidth) and subtitle
// (system 13) on a screen `screenWidth` wide; the title is measured trimmed of white space and
// line ends. The time row and the line take the last 45 points.
HeaderFrames headerFrames(const std::string& leadtitle, const std::string& title, const std::string& subtitle,
    double screenWidth, double titleX = 16, double titleWidth = 288);
// The trimmed title the header shows and measures.
std::string headerTitle(const std::string& title);

// --- The table ---

enum class Row {
    None,
    PaperPicture, // section 1
    Abstract,
    Video,
    Body,
    VoteRow, // the rows of a vote section (their kinds are the vote's own)
    Statement,
    CommentHeader,
    Comment,
    CommentMore,
    Ad,
    RelationHeader,
    Relation,
};

// What the table reads of the screen.
struct TableInputs {
    std::shared_ptr<NewsDetailUnit> article {}; // none before the first reply: no sections
    bool showPaper = false;
    bool hasVideo = false; // videoUrl is set
    // Rows of each vote section, in order; filled by the votes.
    std::vector<int64_t> voteRows {};
};

// The sections: title, paper pictures, abstract/video/body, one per vote, statement, hot
// comments, advertisement, related news. 0 before the first reply.
int64_t numberOfSections(const TableInputs& in);
int64_t numberOfRows(const TableInputs& in, int64_t section);
Row rowKind(const TableInputs& in, int64_t section, int64_t row);

constexpr double kVideoRowHeight = 235;
constexpr double kStatementRowHeight = 80;
constexpr double kRelationHeaderHeight = 34;
constexpr double kRelationRowHeight = 87;
constexpr double kCommentHeaderHeight = 34;
constexpr double kCommentMoreHeight = 60;
constexpr double kOtherRowHeight = 80;

// The section of a kind counted from the end (statement, comments, ad, related).
int64_t statementSection(const TableInputs& in);

// A printed-paper picture shown at half its size, narrowed to the screen less 20 with its aspect
// kept: 900 x 600 -> 300 x 200 and 400 x 300 -> 200 x 150 on a 320-point screen.
ui::Size pictureSize(double width, double height, double screenWidth);

// A printed-paper picture row (PaperDetailPicTableViewCell): the picture centred 10 down, its
// intro (system 13, wrapped in the picture's width) 6 under it, and the row 10 below the picture
// or below the intro.
struct PaperPictureRow {
    std::string url;
    ui::Rect picture;
    std::string intro;
    ui::Rect introFrame; // intro height + 1 high; zero without an intro
    double height = 0;
};
PaperPictureRow paperPictureRow(const PaperContentImageEntity& image, double screenWidth);
// The row of the article's picture `index`; an empty picture where the article has an address
// instead of a record.
PaperPictureRow paperPictureRow(const NewsDetailUnit& article, int64_t index, double screenWidth);

// The advertisement row: its picture 300 wide and ratio × 300 high, 10 in; the row ratio × 300
// in whole points + 21.
struct AdRow {
    std::string url;
    ui::Rect picture;
    double height = 0;
};
AdRow adRow(const BlockUnit& ad);

// A related article: the lists' one-picture row (title cut beside a picture, tag, comment count)
// with the article's own marks: the comment mark and the date right of it, no like mark, and
// neither date nor count under a text tag. 87 high, an ad's too.
struct RelationRow {
    NewsRowLayout::OnePictureRow row;
    std::string thumb;
    std::string dateText; // the lists' date; empty under a text tag
};
RelationRow relationRow(const NewsUnit& item);

// The body row: the body block's height in whole points + 1; 0 for an empty body, with or without
// a video above it.
double bodyRowHeight(double contentHeight, bool bodyEmpty);
// Section 0's header: the title block's height in whole points, less 14 with the flying
// comments, else plus 1.
double titleHeaderHeight(double titleHeight, bool showBarr);

// --- Taps ---

enum class TapAction {
    None,
    PaperPicture, // opens the printed-paper picture in the gallery
    Vote, // the votes handle it
    HotComment, // the hot comments handle it
    Open, // routes `item` by its func
};
struct Tap {
    TapAction action = TapAction::None;
    // For Open: the item to route (the advertisement or the related article).
    std::shared_ptr<NewsUnit> item;
    // A related article other than an ad: marked read and its row reloaded before it opens.
    bool markRead = false;
};
Tap tapAt(const TableInputs& in, int64_t section, int64_t row);

}
