#pragma once

#include "Model/Request/HttpBase.h"
#include "Model/Request/NewAccountUnit.h"

#include <cstdint>
#include <memory>
#include <string>

// The reply to a registration ("user.php?m=regmobile&act=chkcode"). Every JSON object is a
// success: the screen decides by the `status` of the new `registrationUnit`. A reply that cannot
// be read fails with -1 and leaves `errorMsg` as it was.
class HttpSubmitRegistration : public HttpBase {
public:
    // Made afresh by every readable reply; nullptr before the first.
    std::shared_ptr<NewAccountUnit> registrationUnit;
    int32_t add_integral = 0;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
