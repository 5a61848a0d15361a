#pragma once

#include <string>

// The account screens' text notice: on the top-most window, letting touches through, for 2.0 s.
// An unseen screen shows its notices too.
class AccountNotice {
public:
    static void show(const std::string& text);
    // A reply of the portal: true for a JSON object whose "status" is "success"; an object with
    // another status shows its "msg"; anything else is ignored.
    static bool succeeded(const std::string& body);
};
