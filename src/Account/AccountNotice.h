#pragma once

#include <string>

// The account screens' text notice: on the top-most window, letting touches through, for 2.0 s.
// An unseen screen shows its notices too.
class AccountNotice {
public:
    static void show(const std::string& text);
};
