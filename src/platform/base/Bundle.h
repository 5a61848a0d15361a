#pragma once

#include <string>
#include <string_view>

namespace base {

// The program's information table (version and the like). Safe from any thread.
class Bundle {
public:
    // The "CFBundleShortVersionString" value: the program's version unless the process context's
    // environment gives another.
    static std::string shortVersion();
    // The value under key, or "" when there is none.
    static std::string infoValue(std::string_view key);
};

}
