#pragma once

#include "Model/Request/HttpBase.h"

#include <string>

// The reply to casting a vote ("news.php?m=vote&act=save"). Succeeds only when "status" is
// "success" and "msgcode" is "vote_success"; otherwise fails with the server's "msg", or with
// kRequestFailedText when the reply gives none.
class HttpVote : public HttpBase {
public:
    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
