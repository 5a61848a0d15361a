#pragma once

#include "Model/Request/HttpBase.h"
#include "Model/Request/Registration.h"

#include <memory>
#include <string>

// The reply to asking for a registration code ("user.php?m=gencode"). Every JSON object is a
// success: the screen decides by the `status` of the new `registrationUnit`.
class HttpRegistration : public HttpBase {
public:
    // Text of a reply that cannot be read.
    static constexpr const char* kUnreadableText = "获取验证码失败";

    // Made afresh by every readable reply; nullptr before the first.
    std::shared_ptr<Registration> registrationUnit;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
