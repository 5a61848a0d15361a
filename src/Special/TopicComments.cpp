/*
 * Finds comments in a topic's blocks and follows a like from the tap to its result. A tap names a
 * comment by its place, a reply by its id, since the blocks may have changed in between. Each like
 * starts with PendingLikes::begin() and is closed with end(); a like never closed would block its
 * comment until another like replaces it. In between, readLikeReply() sorts the answer and
 * applyLike() writes it into the comment.
 */
#include "Special/TopicComments.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "News/Detail/CommentRule.h"
#include "Special/TopicLayout.h"
#include "platform/base/Json.h"

#include <algorithm>

namespace TopicComments {

std::shared_ptr<NewsCommentUnit> commentAt(const Blocks& blocks, Place place)
{
    // Section 0 is not a block, so section 1, row 0 is the first item of blocks[0]. Negative
    // values are turned away before the casts to size_t would make them huge.
    if (place.section < 1 || size_t(place.section) > blocks.size() || place.row < 0)
        return nullptr;
    const auto& block = blocks[size_t(place.section) - 1];
    // The "more" row has the index array.size() and therefore yields null.
    if (!block || block->style != TopicLayout::Comments || size_t(place.row) >= block->array.size())
        return nullptr;
    auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&block->array[size_t(place.row)]);
    return comment ? *comment : nullptr;
}

std::shared_ptr<NewsCommentUnit> commentWithId(const Blocks& blocks, const std::string& sortid)
{
    for (const auto& block : blocks) {
        if (!block || block->style != TopicLayout::Comments)
            continue;
        for (const auto& item : block->array) {
            auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&item);
            if (comment && *comment && (*comment)->sortid == sortid)
                return *comment;
        }
    }
    return nullptr;
}

LikeOutcome readLikeReply(const std::string& body)
{
    auto reply = base::Json::parseObject(body);
    // The default outcome is Unreadable with no message.
    if (!reply)
        return {};
    const std::string status = base::Json::textOr(*reply, "status");
    if (status == "success")
        return { LikeReply::Counted, {} };
    if (status == "had_remark")
        return { LikeReply::AlreadyLiked, {} };
    return { LikeReply::Refused, base::Json::textOr(*reply, "msg") };
}

// Refused and Unreadable leave the comment unchanged.
void applyLike(LikeReply reply, NewsCommentUnit& comment)
{
    if (reply == LikeReply::Counted)
        CommentRule::countLike(comment);
    else if (reply == LikeReply::AlreadyLiked)
        comment.is_support = 1;
}

bool PendingLikes::begin(const std::string& sortid)
{
    if (std::ranges::find(m_ids, sortid) != m_ids.end())
        return false;
    // The earlier like is dropped first, so the list never holds more than one id: begin("7") then
    // begin("8") leaves only "8", and a further begin("8") returns false.
    end();
    m_ids.push_back(sortid);
    m_current = sortid;
    return true;
}

// Does nothing when no like is under way, which lets begin() call it every time.
void PendingLikes::end()
{
    if (m_current)
        std::erase(m_ids, *m_current);
    m_current.reset();
}

}
