#pragma once

#include "Model/Request/HttpBase.h"

#include <cstdint>
#include <string>

// The reply to posting a comment ("news.php?m=comment&act=add"). Succeeds when "status" is
// "success"; otherwise fails with the server's "msg". The fields are filled either way.
class HttpSubmitComment : public HttpBase {
public:
    std::string status;
    std::string msg;
    std::string msgcode;
    int32_t add_integral = 0;
    // The id of the new comment.
    std::string comment_data_id;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
