#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp> // holds JSON values as sent

class BlockUnit;
class NewsCommentUnit;
class PaperContentImageEntity;
class Relation;
class VoteInfoUnit;

// One article as the article reply's "variable" carries it. A plain record: the article screen
// changes some fields itself (it adds 1 to the reaction the reader gives).
class NewsDetailUnit {
public:
    // A body picture: its address, or for a printed-paper article its record.
    using Image = std::variant<std::string, std::shared_ptr<PaperContentImageEntity>>;

    int32_t aid { 0 };
    std::string title;
    // The lines above and below the headline.
    std::string leadtitle;
    std::string subtitle;
    // Publication time as sent ("ntime").
    std::string time;
    std::string src;
    std::string author;
    // Summary used when sharing ("description"); empty when the reply has none.
    std::string abstract;
    // Body with the article markup; pairs of ideographic spaces removed.
    std::string text;
    std::string thumbUrl;
    // The article's web page, for sharing and copying the link.
    std::string url;
    std::vector<Image> imgs;
    // A picture-group article: the objects of "picsgroup" as sent, each with "url" and "alt".
    std::vector<nlohmann::json> picsgroup;
    // "video" as sent; the parser copies its parts into its own fields.
    nlohmann::json video;
    std::string utime;
    std::string endtime;
    int64_t join { 0 };
    // 1: sharing is enabled.
    int64_t share { 0 };
    // 1: the comment entry is shown.
    int64_t comment { 0 };
    // Non-zero: a login is asked for before the comment input opens.
    int64_t cmtlogin { 0 };
    int64_t cmtnum { 0 };
    // An odd value shows the hot comments under the article.
    int64_t cmtstyle { 0 };
    // Hot comments.
    std::vector<std::shared_ptr<NewsCommentUnit>> cmts;
    std::string method;
    std::string price;
    std::string mprice;
    std::string address;
    std::string sourceurl;
    // The next article (a swipe up opens it) and the previous one (a swipe down).
    int32_t dnid { 0 };
    std::string dntitle;
    std::string dnthumb;
    int32_t unid { 0 };
    std::string untitle;
    std::string unthumb;
    // Carried but never filled.
    std::string dnsale_type;
    std::string dnFunc;
    std::string dnlogid;
    std::string unsale_type;
    std::string unFunc;
    std::string unlogid;
    std::vector<std::shared_ptr<Relation>> relation;
    // The advertisement under the article; none when "footad" is not an object.
    std::shared_ptr<BlockUnit> adBlockUnit;
    // Reaction counts, and the reaction the reader already gave.
    int32_t remark_good { 0 };
    int32_t remark_speechless { 0 };
    int32_t remark_bad { 0 };
    int32_t remark_sympathy { 0 };
    std::string remark;
    std::vector<std::shared_ptr<VoteInfoUnit>> voteArray;

    // Every field from an article object, each on its own. With `paperPictures` the pictures of
    // "img" become PaperContentImageEntity records (only when it is a non-empty array);
    // otherwise they are the addresses it holds. Whether the article is usable at all (its
    // "title") is the parser's question.
    static std::shared_ptr<NewsDetailUnit> fromJson(const nlohmann::json& article, bool paperPictures);

    // The body of "text", or of "content" when that comes out empty, with every pair of
    // ideographic spaces (U+3000 U+3000) removed wherever it stands.
    static std::string bodyText(const nlohmann::json& article);

    // Field by field; records held by pointer compare by identity.
    bool operator==(const NewsDetailUnit&) const = default;
};
