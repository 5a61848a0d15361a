#pragma once

#include "Model/Request/HttpBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NewsCommentUnit;

// One page of comments ("news.php?m=comment&newsid=...&page=...") into the hot comments and the
// others, with the total count. The comment page reuses the object for every page and replays
// its stored first page through readLocalComments.
//
// A body that is not a JSON object fails with "数据请求失败" and keeps the previous page. A reply
// without comment data (no "variable" object holding a "data" array: a gate, a server message,
// "{}") is an empty page with code 0, but it is no page text to be stored: json keeps the text of
// the last page that had data. An empty "data" array is a page and replaces it.
class HttpNewsComment : public HttpBase {
public:
    // Total number of comments ("cmtnum").
    int32_t cmtnum = 0;
    // Comments of this page with status 2.
    std::vector<std::shared_ptr<NewsCommentUnit>> goodListArray;
    // The other comments of this page, in reply order.
    std::vector<std::shared_ptr<NewsCommentUnit>> commentListArray;
    // The body of the last reply that held comment data, for the screens to store as the offline copy.
    std::string json;

    void handleResult(const std::string& body) override;
    void handleReply(const std::string& body, std::optional<nlohmann::json> reply) override;
    bool readsReplyAside() const override { return true; }
    size_t replyLimit() const override;
    // Parses a stored page as if the server had sent it, so the delegate hears before this
    // returns. False, with no delegate call, for the empty text.
    bool readLocalComments(const std::string& text);
};
