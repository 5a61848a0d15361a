#pragma once

#include <memory>
#include <vector>

class LoginUnit;

// The account screens' names for the account service's storing of the logged-in users and its
// logout (AccountService::resetLoginMeassge, AccountService::logOut).
class StoredLogin {
public:
    [[nodiscard]] static bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    static void logOut();
};
