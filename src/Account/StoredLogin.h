#pragma once

#include <memory>
#include <vector>

class LoginUnit;

// The account screens' one way to store the logged-in users: the list goes to the settings
// through the active-user store (so the model's idea of who is logged in follows at once) and the
// settings file is written. False, storing nothing, for an empty list.
class StoredLogin {
public:
    [[nodiscard]] static bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Forgets the logged-in reader: the stored list goes, the app counts as logged out and no
    // longer logs in by itself; a VIP reader's channel list is fetched again.
    static void logOut();
};
