#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewsCommentUnit;
class SpecialType;

// The comments of a topic page as plain values: the row buttons' tags, the comment a place or an
// id names, what a like reply says, and the likes on their way.
namespace TopicComments {

// A comment row's buttons are tagged base + 1000 x section + row, so that they can be found by
// it: the like button 110000, the quoted comment's box 120000. Their actions carry the place.
constexpr int kLikeTag = 110000;
constexpr int kQuoteTag = 120000;
constexpr int tag(int base, int section, int row) { return base + 1000 * section + row; }
struct Place {
    int section { 0 };
    int row { 0 };
    bool operator==(const Place&) const = default;
};

using Blocks = std::vector<std::shared_ptr<SpecialType>>;
// The comment at a place (block section - 1, row); null when none stands there.
std::shared_ptr<NewsCommentUnit> commentAt(const Blocks& blocks, Place place);
// The comment with that id in any comments block; null when it is gone (the topic was reloaded
// without it).
std::shared_ptr<NewsCommentUnit> commentWithId(const Blocks& blocks, const std::string& sortid);

// What a like reply says.
enum class LikeReply {
    Counted, // "success": "+1" rises, the comment is liked and counts one more
    AlreadyLiked, // "had_remark": liked, the count stays
    Refused, // another status: its "msg" shows
    Unreadable, // no JSON object: nothing shows
};
struct LikeOutcome {
    LikeReply reply { LikeReply::Unreadable };
    std::string msg;
};
LikeOutcome readLikeReply(const std::string& body);
// The comment as the reply leaves it.
void applyLike(LikeReply reply, NewsCommentUnit& comment);

// The likes on their way (the page's `zanArray`). The page has one like request: a new like
// replaces it, and the replaced one's reply is never heard, so its comment is free again.
class PendingLikes {
public:
    // False when a like of that comment is on its way; otherwise it is, in place of the last.
    bool begin(const std::string& sortid);
    // The current like's reply or failure came: its comment is free again.
    void end();
    const std::vector<std::string>& ids() const { return m_ids; }
    const std::optional<std::string>& current() const { return m_current; }

private:
    std::vector<std::string> m_ids;
    std::optional<std::string> m_current;
};

}
