#pragma once

#include "Model/Entity/ActiveUser.h"
#include "Model/Request/HttpBase.h"

#include <memory>
#include <string>
#include <vector>

class LoginUnit;

// The login request ("user.php?m=login" with "username" and "password"), and the class-level
// operations on the stored user list (ActiveUser): the settings key "LOGIN_MEASSGE" holds a keyed
// archive of a list of LoginUnit whose LAST record is the user who is logged in.
//
// The reply is a portal envelope; it logs in when "Message"."messageval" contains "succeed",
// and then `data` holds the user read from "variable". Parsing never touches the stored list:
// the login screen stores the user.
class LoginHttp : public HttpBase {
public:
    static constexpr const char* kStoredUsersKey = ActiveUser::kStoredUsersKey;
    // The city of the last location fix, taken when the reply names no city.
    static constexpr const char* kLocalCityKey = "KCURRENTLOCALCITY";

    // The user of the last successful reply; a failure leaves it as it was.
    std::shared_ptr<LoginUnit> data;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;

    // The logged-in user: the last record of the stored list, or nullptr when nobody is.
    static std::shared_ptr<LoginUnit> getActiveUser();
    // A fresh copy of the stored list, safe to change; empty when nothing is stored.
    static std::vector<std::shared_ptr<LoginUnit>> getAllUser();
    // Stores a non-empty list (without writing the settings file) and answers true; an empty
    // list answers false and leaves the stored list as it was.
    [[nodiscard]] static bool resetActiveUser(const std::vector<std::shared_ptr<LoginUnit>>& list);
};
