#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewsCommentUnit;

// The comment page's lists and paging, apart from its views: which section shows what, which
// comment a section holds, what a reply or a failure of the list request does, and where the
// first page is stored. NewsCommentViewController owns one and applies what it answers.
//
// Sections, with H hot and N latest comments and T the count of the last reply: 0 the header;
// 1 "精彩评论" when H > 0; the hot comments; "最新评论" when N > 0; the latest comments; the
// load-more row while H + N < T.
class CommentPageState {
public:
    enum class Section { Header, HotTitle, Hot, LatestTitle, Latest, LoadMore, None };

    std::vector<std::shared_ptr<NewsCommentUnit>> hot; // goodCommentArray
    std::vector<std::shared_ptr<NewsCommentUnit>> latest; // newsCommentArray
    int64_t total = 0; // T: the count of the last reply, first or later page
    int64_t cmtnum = 0; // the count of the last first-page reply
    int page = 1;
    int freshPos = 0; // 0 the first page (replaces), 1 a later page (appends)

    size_t numberOfSections() const;
    Section kindOf(int section) const;
    // The comment a hot or latest section holds; null for any other section.
    std::shared_ptr<NewsCommentUnit> commentAt(int section) const;
    // The comment row and its floors, or 1 for the header, a title and the load-more row.
    size_t rowsIn(int section) const;
    int firstLatestSection() const { return hot.empty() ? 2 : static_cast<int>(hot.size()) + 3; }
    bool hasMore() const { return static_cast<int64_t>(hot.size() + latest.size()) < total; }
    bool isEmpty() const { return hot.empty() && latest.empty(); }

    void beginFirstPage() { page = 1; freshPos = 0; }
    void beginNextPage() { ++page; freshPos = 1; }

    // A list reply: the first page replaces both lists and sets cmtnum, a later one appends.
    void applyReply(std::vector<std::shared_ptr<NewsCommentUnit>> hotPage,
        std::vector<std::shared_ptr<NewsCommentUnit>> latestPage, int64_t count);
    // The list request failed: a later page steps `page` back so that page is asked again. True
    // when the failure view should show (page 1 with nothing shown); otherwise a notice.
    bool failed();
    // A later page with no comment and no count is no page: the reply held no comment data (a
    // gate, a server message, "{}"). It is handled as a failed page, so the comments shown, the
    // footer and the load-more row stay and the page is asked again.
    bool isNoPage(size_t comments, int64_t count) const { return freshPos == 1 && comments == 0 && count <= 0; }

    // The section to scroll to for a posted comment: the last latest comment with that id.
    std::optional<int> sectionOfPosted(const std::string& sortid) const;

    // Where a first-page reply is kept: the embedding article stores it; a standalone page
    // updates the row it read its cached copy from, or adds one.
    enum class Store { HandToArticle, UpdateRow, AddRow };
    static Store storeFor(bool embedded, const std::string& localCommentJson);
};
