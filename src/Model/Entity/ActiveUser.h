#pragma once

#include <memory>
#include <vector>

class LoginUnit;

// The reader who is logged in, for every part of the model that asks (the database facade, the
// common request parameters, the stores): the LAST record of the stored user list, the keyed
// archive under the settings key "LOGIN_MEASSGE".
//
// The list is read from the settings once per process and kept; it changes only through `store`
// (the login and the stored-user writes) and `clear` (the logout), which write the settings and
// the kept list together. Every read hands out fresh copies, so a caller may change what it got
// without touching the stored user. A stored value that cannot be read whole is kept aside
// (UserDefaults::keepAside): one that is no list of users leaves nobody logged in; a list some
// of whose entries are no users is stored again without them, unless its last entry is one of
// those, which leaves nobody logged in rather than an earlier user. Main thread only.
class ActiveUser {
public:
    static constexpr const char* kStoredUsersKey = "LOGIN_MEASSGE";

    // The logged-in user, or nullptr when nobody is.
    static std::shared_ptr<LoginUnit> get();
    // The stored list, oldest first; empty when nothing is stored.
    static std::vector<std::shared_ptr<LoginUnit>> all();
    // Stores a non-empty list in the settings (without writing the settings file) and answers
    // true; an empty list answers false and leaves the stored list as it was.
    [[nodiscard]] static bool store(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Nobody is logged in any more: the stored list goes.
    static void clear();
};
