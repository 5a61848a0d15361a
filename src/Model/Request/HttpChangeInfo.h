#pragma once

#include "Model/Request/HttpBase.h"

#include <string>

// The reply to changing the profile ("user.php?m=profile&act=editnickname"). Succeeds when
// "status" contains "success" anywhere in its text; otherwise fails with the server's "msg".
class HttpChangeInfo : public HttpBase {
public:
    // The reply's "msg", kept either way.
    std::string message;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
