#pragma once

#include "Model/Request/HttpBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SpecialType;

// A special topic ("news.php?m=zview&cid=...&page=...") into its head fields and its blocks,
// each block holding items of the kind its style names: 10 comments (NewsCommentUnit), 8 votes
// (VoteInfoUnit), 9 enrolment fields (EnrollEntity), 3 texts (Subject_textEntity), 4 image
// blocks (BlockUnit), any other style news rows (NewsUnit).
//
// Every reply starts afresh: hasEnroll and errorLevel are cleared first, so a gate answers only
// the reply that carried it. A gate ends with code 0 and errorLevel set, leaving the topic as it
// was. A body that is not a JSON object, or has no "variable" object, fails with "数据请求失败".
class HttpSpecialTopic : public HttpBase {
public:
    std::string title;
    std::string abstract;
    // The head picture and the small picture.
    std::string banner;
    std::string thumb;
    // Time of the last update in seconds since 1970, as text.
    std::string update;
    // Non-zero: the page shows a row of block-name buttons when there is more than one block.
    int32_t showtype = 0;
    // The blocks of the last good reply, in reply order; a new list each time.
    std::vector<std::shared_ptr<SpecialType>> specialtypeArray;
    // The last reply holds an enrolment form: a block of style 9 with at least one field.
    bool hasEnroll = false;
    // The gate of the last reply ("need_login", "no_rights"), or empty.
    std::string errorLevel;
    // The text beside a gate.
    std::string errorString;

    // A good reply also replaces `url` with the topic's web address ("url"), for sharing; the
    // page sets the request address again before every request.
    void handleResult(const std::string& body) override;
    void handleReply(const std::string& body, std::optional<nlohmann::json> reply) override;
    bool readsReplyAside() const override { return true; }
    size_t replyLimit() const override;
};
