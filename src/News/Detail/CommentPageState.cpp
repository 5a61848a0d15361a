/*
 * Maps two comment lists, hot and latest, onto table sections, one section per comment, with a
 * title section before each list that isn't empty. kindOf holds the mapping, and commentAt and
 * rowsIn go through it. numberOfSections has to count in step with it. Replies and failures change
 * the lists and the page number, so section numbers found earlier may then be out of date.
 */
#include "News/Detail/CommentPageState.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "News/Detail/CommentRule.h"

size_t CommentPageState::numberOfSections() const
{
    size_t sections = 1;
    if (!hot.empty())
        sections += 1 + hot.size();
    if (!latest.empty())
        sections += 1 + latest.size();
    if (hasMore())
        sections += 1;
    return sections;
}

CommentPageState::Section CommentPageState::kindOf(int section) const
{
    // Makes the final return sound: a section left over at the end can only be the one counted for
    // hasMore().
    if (section < 0 || static_cast<size_t>(section) >= numberOfSections())
        return Section::None;
    if (section == 0)
        return Section::Header;
    const int h = static_cast<int>(hot.size());
    const int n = static_cast<int>(latest.size());
    int next = 1;
    if (h > 0) {
        if (section == 1)
            return Section::HotTitle;
        if (section <= h + 1)
            return Section::Hot;
        // With 2 hot and 3 latest comments, the hot ones are sections 2 and 3, `next` is 4 for the
        // latest title, the latest are 5 to 7, and load-more is 8.
        next = h + 2;
    }
    if (n > 0) {
        if (section == next)
            return Section::LatestTitle;
        if (section <= next + n)
            return Section::Latest;
    }
    return Section::LoadMore;
}

std::shared_ptr<NewsCommentUnit> CommentPageState::commentAt(int section) const
{
    switch (kindOf(section)) {
    case Section::Hot:
        return hot[static_cast<size_t>(section - 2)];
    case Section::Latest:
        return latest[static_cast<size_t>(section - firstLatestSection())];
    default:
        return nullptr;
    }
}

size_t CommentPageState::rowsIn(int section) const
{
    if (auto comment = commentAt(section))
        return CommentRule::rowsInSection(*comment);
    return kindOf(section) == Section::None ? 0 : 1;
}

void CommentPageState::applyReply(std::vector<std::shared_ptr<NewsCommentUnit>> hotPage,
    std::vector<std::shared_ptr<NewsCommentUnit>> latestPage, int64_t count)
{
    total = count;
    // A freshPos of 1 appends the page to both lists; any other value replaces them. cmtnum is
    // updated only on replacement, total both times.
    if (freshPos == 1) {
        latest.insert(latest.end(), latestPage.begin(), latestPage.end());
        hot.insert(hot.end(), hotPage.begin(), hotPage.end());
        return;
    }
    hot = std::move(hotPage);
    latest = std::move(latestPage);
    cmtnum = count;
}

bool CommentPageState::failed()
{
    // Read before the step back: a failure on page 2 lowers page to 1 but must not count as a
    // first-page failure.
    const bool firstPage = page == 1;
    if (freshPos == 1 && page > 1)
        --page;
    return firstPage && isEmpty();
}

std::optional<int> CommentPageState::sectionOfPosted(const std::string& sortid) const
{
    std::optional<int> found;
    for (size_t i = 0; i < latest.size(); ++i) {
        // The loop runs on after a match, so the last of several equal ids wins.
        if (latest[i]->sortid == sortid)
            found = firstLatestSection() + static_cast<int>(i);
    }
    return found;
}

CommentPageState::Store CommentPageState::storeFor(bool embedded, const std::string& localCommentJson)
{
    if (embedded)
        return Store::HandToArticle;
    return localCommentJson.empty() ? Store::AddRow : Store::UpdateRow;
}
