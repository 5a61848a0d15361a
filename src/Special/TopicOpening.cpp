/*
 * Decides what a tapped row does and which item a reported count concerns, without changing
 * either. Both entry points take the section as the table counts it, one above the block's index,
 * and check it before reading the block. Both then read news rows through itemAt, so a row out of
 * range or of another item type comes back as null and leads to no action.
 */
#include "Special/TopicOpening.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "News/Detail/CommentRule.h"
#include "News/Lists/ItemTarget.h"
#include "Special/TopicComments.h"
#include "Special/TopicLayout.h"

namespace TopicOpening {

namespace {

std::shared_ptr<NewsUnit> itemAt(const SpecialType& block, int row)
{
    // The sign is tested first because a negative row cast to size_t would become a huge index.
    if (row < 0 || size_t(row) >= block.array.size())
        return nullptr;
    auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&block.array[size_t(row)]);
    return item ? *item : nullptr;
}

}

bool isVoteRow(const NewsUnit& item)
{
    auto* vote = dynamic_cast<const VoteInfoUnit*>(&item);
    return vote && (vote->tpl == "vote" || vote->tpl == "pk");
}

Tap tap(const Blocks& blocks, int section, int row)
{
    if (section < 1 || size_t(section) > blocks.size() || !blocks[size_t(section) - 1])
        return {};
    const SpecialType& block = *blocks[size_t(section) - 1];
    switch (block.style) {
    case TopicLayout::ColourTags:
    case TopicLayout::RichText:
    case TopicLayout::Navigation:
    case TopicLayout::PictureGrid:
    case TopicLayout::VideoGrid:
    case TopicLayout::Enrolment:
        return {};
    case TopicLayout::Comments: {
        // commentAt gets the table's section unchanged, not the block index used above.
        auto comment = TopicComments::commentAt(blocks, { section, row });
        if (!comment)
            return {};
        const auto action = CommentRule::isFolded(comment->content, comment->isOpen) ? Tap::Action::OpenWhole : Tap::Action::Reply;
        return { action, nullptr, comment, std::nullopt };
    }
    default:
        break;
    }
    auto item = itemAt(block, row);
    // The vote test applies to vote blocks only: a vote item listed in a block of another style
    // that reaches this point opens like any news item.
    if (!item || item->func == "ad" || (block.style == TopicLayout::Votes && isVoteRow(*item)))
        return {};
    return { Tap::Action::Open, item, nullptr, ItemRouting::readId(item->funcstr) };
}

std::shared_ptr<NewsUnit> changedByCounts(const Blocks& blocks, int selectSection, const std::string& selectNewsId,
    const std::string& id, const std::string& goodNum, const std::string& cmtNum)
{
    if (selectSection < 1 || size_t(selectSection) > blocks.size() || id != selectNewsId || !blocks[size_t(selectSection) - 1])
        return nullptr;
    const SpecialType& block = *blocks[size_t(selectSection) - 1];
    for (int row = 0; size_t(row) < block.array.size(); ++row) {
        auto item = itemAt(block, row);
        if (!item || item->funcstr != id)
            continue;
        // The first match settles the answer, so a later row with the same funcstr is not looked
        // at. Counts compare as texts: a row showing good "5" is returned for a reported "6", and
        // null comes back when both counts are equal.
        return item->cmtnum == cmtNum && item->good == goodNum ? nullptr : item;
    }
    return nullptr;
}

}
