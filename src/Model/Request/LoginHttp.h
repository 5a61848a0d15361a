#pragma once

#include "Model/Request/HttpBase.h"

#include <memory>
#include <vector>

class LoginUnit;

// The login request, and the class-level operations on the stored user list: the settings key
// "LOGIN_MEASSGE" holds a keyed archive of a list of LoginUnit whose LAST record is the user
// who is logged in.
class LoginHttp : public HttpBase {
public:
    static constexpr const char* kStoredUsersKey = "LOGIN_MEASSGE";

    // The logged-in user: the last record of the stored list, or nullptr when nobody is.
    static std::shared_ptr<LoginUnit> getActiveUser();
    // A fresh copy of the stored list, safe to change; empty when nothing is stored.
    static std::vector<std::shared_ptr<LoginUnit>> getAllUser();
    // Stores a non-empty list (without writing the settings file) and answers true; an empty
    // list answers false and leaves the stored list as it was.
    [[nodiscard]] static bool resetActiveUser(const std::vector<std::shared_ptr<LoginUnit>>& list);
};
